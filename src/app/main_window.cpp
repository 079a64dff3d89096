/*
 * Builds the main window's widgets, the ports that wrap them and the Workbench over the window's
 * table, state and canvas. It then fills the menus and toolbars from tables and connects canvas,
 * command-box and timer events to the Workbench's handlers. Menu and toolbar actions carry their
 * action key, and each trigger runs through RunAction and then AfterCommand, which refreshes the
 * recent files, the file pane and the snap overlay. Layout rectangles live in window coordinates
 * and PlaceControls shifts them into the central widget. The construction order and the teardown
 * order in the destructor both matter, because many lambdas hold the Workbench by reference.
 */
#include "app/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <algorithm>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/autosave.h"
#include "app/command_box_keys.h"
#include "app/config.h"
#include "app/middle_button_watch.h"
#include "app/drawing_handover.h"
#include "app/file_drop_target.h"
#include "app/output_actions.h"
#include "app/check_windows.h"
#include "app/shop_windows.h"
#include "app/snap_panes.h"
#include "commands/canvas_tools.h"
#include "commands/command_line.h"
#include "commands/drag_timer.h"
#include "commands/drawing_tools.h"
#include "commands/element_clipboard.h"
#include "commands/file_commands.h"
#include "commands/menu_table.h"
#include "commands/modal_windows.h"
#include "commands/pointer_snap.h"
#include "commands/toolbar_table.h"
#include "document/number_text.h"
#include "properties/property_panel_widget.h"
#include "render/dimensions.h"
#include "render/view.h"
#include "ui/canvas_widget.h"
#include "ui/qt_canvas_focus.h"
#include "ui/qt_ports.h"
#include "ui/splitter_bar.h"
#include "ui/tool_cursors.h"
#include "ui/toolbar_icons.h"

namespace kandrel {

namespace {
const char* const kDesignTitle = "Kandrel_CAD";
const char* const kSkinSaved = "设置成功，重新打开软件生效！";

// Keeps the table's order, so the first text becomes the action's primary shortcut.
QList<QKeySequence> KeySequences(const std::vector<std::string>& keys) {
    QList<QKeySequence> out;
    for (const std::string& k : keys) out.append(QKeySequence(QString::fromStdString(k)));
    return out;
}
const char* const kRecentFilesTitle = "最近打开的文件";
const char* const kUnnamedDrawing = "未命名";

// The QAction property that names the entry's action key.
const char* const kActionKey = "kandrelAction";
}  // namespace

// Rejoins a path that arrived split at its blanks. For example, {"kandrel", "C:/my", "door.kdb"}
// gives "C:/my door.kdb". With no arguments the result is empty, and OpenCommandLineDrawing then
// opens nothing.
std::string JoinDrawingPath(const QStringList& arguments) {
    return arguments.mid(1).join(QLatin1Char(' ')).toStdString();
}

// Appends a blank, the year and a fixed suffix. Start passes the current window title, which is
// still kDesignTitle then.
QString MainWindowTitle(const QString& designTitle, int year) {
    return designTitle + QLatin1Char(' ') + QString::number(year) +
           QStringLiteral("_Varlo出品  V2.01测试版");
}

// With empty ShellSteps the skin engine is not started and no file type is registered.
MainWindow::MainWindow(const std::string& drawingPath, QWidget* parent)
    : MainWindow(drawingPath, ShellSteps{}, parent) {}

MainWindow::MainWindow(const std::string& drawingPath, const ShellSteps& shell, QWidget* parent)
    : QMainWindow(parent), canvas_(592, 400) {
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QString::fromLatin1(kDesignTitle));
    setGeometry(50, 50, 800, 600);
    // BuildControls creates bench_, which the menus' own actions and WireCommands need.
    // EnableActionsWithHandlers must come after every registration and after both toolbars exist.
    BuildControls();
    BuildMenus();
    BuildToolbars();
    WireCommands();
    EnableActionsWithHandlers();
    // EnableActionsWithHandlers enables undo and redo whenever they have handlers; this call greys
    // them again while the history has no step.
    EnableUndoActions();
    Start(drawingPath, shell);
}

MainWindow::~MainWindow() {
    // Qt deletes the child widgets only after the members below are gone, and a focused
    // canvas still hears that it lost the focus then: nothing may call back into the
    // workbench from here on.
    canvasView_->Handlers() = {};
    // The watch was installed as an application-wide filter on the Workbench. Deleting it now,
    // while bench_ still exists, ends its callbacks; Qt drops a destroyed filter.
    delete middleButtonWatch_;
    // A tick arriving during teardown would call DragTimerTick on a Workbench that is going away.
    dragTimer_->stop();
    // Autosave was built on the Workbench, so it is released before bench_.
    autosave_.reset();
    // The panel's widgets go while the workbench they report to still exists.
    bench_->SetPanel(nullptr);
    bench_->SetWindows(nullptr);
    delete panelWidget_;
    // The canvas outlives the widget that shows it only by a moment; stop it calling back.
    canvas_.SetChangedCallback({});
}

// Widgets get provisional geometry here; PlaceControls sets the real geometry on the first resize.
// The ports come next, then the Workbench over them, and last the parts that need the Workbench.
void MainWindow::BuildControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);

    tabs_ = new QTabWidget(central);
    tabs_->setObjectName(QStringLiteral("高级选择夹1"));

    canvasView_ = new CanvasWidget(canvas_, central);
    // The wheel zooms about the pointer's last position over the canvas.
    canvasView_->Handlers().wheel = [this](int angleDelta, int, int) {
        // The event's own coordinates are ignored. Zoom centres on the pointer position that the
        // last move stored in state_. The overlay follows, because zoom moves the grid and the
        // marker on screen.
        WheelZoom(table_, state_, canvas_, WheelNotches(angleDelta), state_.pointerX,
                  state_.pointerY);
        ShowSnapOverlay();
    };

    splitter_ = new SplitterBar(central);
    // The bar reports its top in central-widget coordinates; adding the central widget's y gives
    // window coordinates. For example, 300 with the central widget at y 60 gives 360.
    splitter_->onMoved = [this](int top) { MoveSplitter(top + centralWidget()->y()); };

    commandLog_ = new QPlainTextEdit(central);
    commandLog_->setObjectName(QStringLiteral("编辑框_显示"));
    commandLog_->setReadOnly(true);
    commandInput_ = new QLineEdit(QStringLiteral("命令:"), central);
    commandInput_->setObjectName(QStringLiteral("编辑框_输入"));
    scrollBar_ = new QScrollBar(Qt::Horizontal, central);
    scrollBar_->setObjectName(QStringLiteral("横向滚动条1"));
    link_ = new QLabel(QStringLiteral("n"), central);
    link_->setObjectName(QStringLiteral("简单超文本框1"));
    // Its place overlaps the log's top edge; the log stays readable above it.
    link_->lower();

    dragTimer_ = new QTimer(this);
    dragTimer_->setObjectName(QStringLiteral("时钟1"));

    // This width holds until PlaceControls applies layout_.statusPaneWidth.
    for (QLabel*& pane : statusPanes_) {
        pane = new QLabel(this);
        pane->setFixedWidth(150);
    }
    pointerPane_ = new QLabel(this);
    pointerPane_->setObjectName(QStringLiteral("pointerMillimetres"));
    filePane_ = new QLabel(this);
    filePane_->setObjectName(QStringLiteral("drawingFile"));

    commandBoxPort_ = std::make_unique<LineEditCommandBox>(*commandInput_);
    commandLogPort_ = std::make_unique<TextEditCommandLog>(*commandLog_);
    // Only these two panes go through the port; Start writes the dimension mode to pane 1. The
    // pointer and file panes are set by the window directly.
    statusBarPort_ =
        std::make_unique<LabelStatusBar>(std::vector<QLabel*>{statusPanes_[0], statusPanes_[1]});
    timerPort_ = std::make_unique<QtTimerPort>(*dragTimer_);
    // The Workbench keeps references to these wrappers, so an override set later through
    // SetMessagePort or SetFileDialogPort reaches it without rebuilding.
    messagePort_ = std::make_unique<Overridable<MessagePort, QtMessagePort>>(this);
    fileDialogPort_ = std::make_unique<Overridable<FileDialogPort, QtFileDialogPort>>(this);
    // The lambda asks for the drawing path each time a dialog opens, so a path that changed since
    // construction is seen.
    rememberingDialog_ = std::make_unique<RememberingFileDialog>(
        *fileDialogPort_, settings_, [this] { return state_.drawingPath; });
    // Ports holds references, so each port object must outlive bench_; the destructor order
    // depends on this.
    bench_ = std::make_unique<Workbench>(
        table_, state_, canvas_,
        Ports{*commandBoxPort_, *commandLogPort_, *statusBarPort_, *timerPort_, *messagePort_,
              *rememberingDialog_});

    // The page has no parent until addTab hands it to tabs_.
    auto* propertyPage = new QWidget;
    auto* pageLayout = new QVBoxLayout(propertyPage);
    pageLayout->setContentsMargins(2, 2, 2, 2);
    panelWidget_ = new PropertyPanelWidget(*bench_, propertyPage);
    entityList_ = panelWidget_->EntityList();
    propertyTable_ = panelWidget_->Grid();
    pageLayout->addWidget(panelWidget_);
    tabs_->addTab(propertyPage, QStringLiteral("属性"));
    // The destructor clears these two pointers before panelWidget_ is deleted.
    bench_->SetPanel(&panelWidget_->Panel());
    windowsPort_ = std::make_unique<DialogWindows>(*bench_, this);
    bench_->SetWindows(windowsPort_.get());
}

// The command line, the canvas tools and the drag timer.
void MainWindow::WireCommands() {
    canvasFocusPort_ = std::make_unique<WidgetCanvasFocus>(*canvasView_);
    bench_->SetCanvasFocus(canvasFocusPort_.get());
    // After each command entered in the box, AfterCommand brings the panes and recent files up to
    // date.
    commandInput_->installEventFilter(
        new CommandBoxKeys(*bench_, commandInput_, [this] { AfterCommand(); }));
    // One filter serves both boxes. For a QPlainTextEdit, mouse events arrive at its viewport, not
    // at the edit itself.
    auto* noPaste = new NoMiddleButtonPaste(this);
    commandInput_->installEventFilter(noPaste);
    commandLog_->viewport()->installEventFilter(noPaste);
    // These registrations must happen before EnableActionsWithHandlers asks which keys have
    // handlers.
    RegisterCommandLineActions(*bench_);
    RegisterDrawingToolActions(*bench_);
    RegisterClipboardActions(*bench_);

    // The lambdas below capture the Workbench by reference, which is why the destructor empties
    // the canvas handlers first.
    Workbench& b = *bench_;
    CanvasHandlers& canvas = canvasView_->Handlers();
    canvas.press = [this, &b](Qt::MouseButton button, int x, int y) {
        // Only left and right presses reach the tools. The overlay is redrawn for any press, since
        // a click can change what lies under the pointer.
        if (button == Qt::LeftButton) CanvasLeftPress(b, x, y);
        if (button == Qt::RightButton) CanvasRightPress(b);
        ShowSnapOverlay();
    };
    canvas.move = [this, &b](Qt::MouseButtons, int x, int y) {
        CanvasPointerMove(b, x, y);
        pointerOverCanvas_ = true;
        ShowSnapOverlay();
    };
    canvas.release = [this, &b](Qt::MouseButton button, int x, int y) {
        if (button == Qt::LeftButton) CanvasLeftRelease(b, x, y);
        ShowSnapOverlay();
    };
    canvas.key = [this, &b](int qtKey, const QString& text) {
        // A negative code means the key gives no character, and returning false reports it as
        // unhandled.
        const int code = CommandBoxKeys::CharacterCode(qtKey, text);
        if (code < 0) return false;
        CanvasCharacter(b, static_cast<char32_t>(code));
        AfterCommand();
        return true;
    };
    // A larger canvas shows the whole drawing again, not a white strip beside the old picture.
    canvas.grew = [this, &b] {
        if (table_.RowCount() > 1) b.Repaint();
    };
    canvas.lostFocus = [&b] { CanvasLostFocus(b); };
    // Both the Workbench's flag and the window's own copy change. ShowSnapOverlay reads the
    // window's copy to decide whether to snap at all.
    canvas.hover = [this, &b](bool over) {
        b.state.pointerOnCanvas = over;
        pointerOverCanvas_ = over;
        ShowSnapOverlay();
    };
    canvasView_->SetCursorProvider(ToolCursor);
    connect(dragTimer_, &QTimer::timeout, this, [this, &b] {
        DragTimerTick(b);
        ShowSnapOverlay();
    });
    // Each history change updates undo and redo and the " *" mark in the file pane.
    b.History().Watch([this] {
        EnableUndoActions();
        ShowDrawingFile();
    });
    EnableUndoActions();
    autosave_ = std::make_unique<Autosave>(b, Autosave::DefaultFolder(),
                                           Autosave::DefaultIntervalMs());
}

// Undo and redo, in the menu and on the toolbar, are offered only when there is a step.
void MainWindow::EnableUndoActions() {
    // Matching by data() catches both the menu entry and the toolbar button. findChildren searches
    // recursively, which reaches actions owned by menus and toolbars.
    const QString undo = QString::fromLatin1(action::kUndo);
    const QString redo = QString::fromLatin1(action::kRedo);
    for (QAction* a : findChildren<QAction*>()) {
        if (a->data() == undo) a->setEnabled(bench_->History().CanUndo());
        if (a->data() == redo) a->setEnabled(bench_->History().CanRedo());
    }
}

void MainWindow::SetMessagePort(MessagePort* port) { messagePort_->SetOverride(port); }
void MainWindow::SetFileDialogPort(FileDialogPort* port) { fileDialogPort_->SetOverride(port); }

void MainWindow::BuildMenus() {
    for (const MenuRow& menu : MainMenuTable()) {
        QMenu* m = menuBar()->addMenu(QString::fromStdString(menu.title));
        for (const MenuItemRow& item : menu.items) {
            // A row whose text is "-" stands for a separator, not an entry.
            if (item.text == "-") {
                m->addSeparator();
                continue;
            }
            QAction* a = m->addAction(QString::fromStdString(item.text));
            a->setShortcuts(KeySequences(item.shortcuts));
            // data() serves EnableUndoActions; the kActionKey property serves
            // EnableActionsWithHandlers.
            a->setData(QString::fromStdString(item.action));
            const std::string key = item.action;
            a->setProperty(kActionKey, QString::fromStdString(key));
            connect(a, &QAction::triggered, this, [this, key] { RunAction(key); });
        }
        // The 文件 menu ends with the recently used drawings.
        if (&menu == &MainMenuTable().front()) {
            m->addSeparator();
            recentMenu_ = m->addMenu(QString::fromUtf8(kRecentFilesTitle));
            RebuildRecentFilesMenu();
        }
    }
    // These actions are registered after the menus exist and before EnableActionsWithHandlers
    // runs.
    RegisterOwnActions();
}

// Entries and buttons whose job is still to come stay in place, greyed.
void MainWindow::EnableActionsWithHandlers() {
    QList<QAction*> all = fileToolbar_->actions() + drawingToolbar_->actions();
    // Only each menu's first level is collected. The recent-files submenu and its entries carry no
    // kActionKey and stay untouched.
    for (QAction* menu : menuBar()->actions()) all += menu->menu()->actions();
    for (QAction* a : all) {
        const QVariant key = a->property(kActionKey);
        // An entry whose key has no registered handler is greyed.
        if (key.isValid()) a->setEnabled(bench_->actions.Has(key.toString().toStdString()));
    }
}

void MainWindow::RunAction(const std::string& key) {
    bench_->actions.Trigger(key);
    AfterCommand();
}

// A drawing that now has another file (opened, saved as, dropped) joins the recent files.
void MainWindow::AfterCommand() {
    const std::string& path = state_.drawingPath;
    // seenDrawingPath_ holds the last path handled here, so each new path is added to the recent
    // files only once.
    if (path != seenDrawingPath_) {
        seenDrawingPath_ = path;
        const QFileInfo file(QString::fromStdString(path));
        // A path that names no file yet, such as a name kept for a first save, is not added.
        if (file.isFile()) {
            settings_.AddRecentFile(file.absoluteFilePath());
            RebuildRecentFilesMenu();
        }
    }
    ShowDrawingFile();
    ShowSnapOverlay();
}

// "厨房窗.kdb *" while the drawing has changes its file does not hold.
void MainWindow::ShowDrawingFile() {
    const std::string& path = state_.drawingPath;
    // An empty path shows kUnnamedDrawing, and the tooltip is then empty.
    QString name = path.empty() ? QString::fromUtf8(kUnnamedDrawing)
                                : QFileInfo(QString::fromStdString(path)).fileName();
    if (bench_->History().Changed()) name += QStringLiteral(" *");
    filePane_->setText(name);
    filePane_->setToolTip(QString::fromStdString(path));
}

void MainWindow::RebuildRecentFilesMenu() {
    recentMenu_->clear();
    const QStringList files = settings_.RecentFiles();
    int number = 0;
    for (const QString& path : files) {
        QString shown = path;
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));  // no mnemonic inside a name
        // Entries are numbered from 1 with a mnemonic, so "&1 …" is reached with the key 1.
        QAction* a = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(++number).arg(shown));
        // The stored path is captured, not the shown text with its doubled ampersands.
        connect(a, &QAction::triggered, this, [this, path] { OpenRecentFile(path); });
    }
    // With an empty list the submenu stays in place, greyed.
    recentMenu_->setEnabled(!files.isEmpty());
}

void MainWindow::OpenRecentFile(const QString& path) {
    // A vanished file leaves the list, and the user is told; the current drawing is not asked
    // about.
    if (!QFileInfo(path).isFile()) {
        settings_.RemoveRecentFile(path);
        RebuildRecentFilesMenu();
        bench_->ports.messages.Show("Kandrel_CAD",
                                    "找不到文件：\r\n" + path.toStdString() +
                                        "\r\n已从“最近打开的文件”中移除。",
                                    MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    // Cancelling the close keeps the current drawing and its recent-files entry as they are.
    if (!ConfirmClose(*bench_)) return;
    // OpenDroppedDrawing reports a failed load itself, so this just stops.
    if (!OpenDroppedDrawing(*bench_, path.toStdString())) return;
    settings_.AddRecentFile(path);
    RebuildRecentFilesMenu();
    AfterCommand();
}

// Where a snap moves the point, the pane shows what a click there gives.
void MainWindow::ShowPointerMillimetres(const std::optional<SnappedPoint>& snapped) {
    pointerPane_->setText(QString::fromStdString(
        snapped ? PointMillimetresText(snapped->at.x, snapped->at.y)
                : PointerMillimetresText(state_.view, state_.pointerX, state_.pointerY)));
}

void MainWindow::ShowSnapOverlay() {
    CanvasOverlay overlay;
    const ViewTransform& view = state_.view;
    // The spacing is in screen pixels and the grid is anchored at the screen position of the
    // drawing's origin, so the dots stay on drawing coordinates at any zoom.
    if (state_.snap.grid) {
        overlay.gridSpacing = view.ScreenLength(state_.snap.gridStep);
        overlay.gridX = view.ScreenX(0);
        overlay.gridY = view.ScreenY(0);
    }
    const std::optional<SnappedPoint> snapped =
        pointerOverCanvas_ ? SnapUnderPointer(*bench_) : std::nullopt;
    if (pointerOverCanvas_) ShowPointerMillimetres(snapped);
    // A snap of kind None draws no marker, just like no snap.
    if (snapped && snapped->kind != SnapKind::None) {
        using Mark = CanvasOverlay::Mark;
        switch (snapped->kind) {
            case SnapKind::Endpoint: overlay.mark = Mark::Square; break;
            case SnapKind::Midpoint: overlay.mark = Mark::Triangle; break;
            case SnapKind::Intersection: overlay.mark = Mark::Cross; break;
            case SnapKind::Centre: overlay.mark = Mark::Circle; break;
            case SnapKind::Grid: overlay.mark = Mark::Plus; break;
            case SnapKind::None: break;
        }
        overlay.markX = view.ScreenX(snapped->at.x);
        overlay.markY = view.ScreenY(snapped->at.y);
        overlay.label = QString::fromUtf8(SnapKindName(snapped->kind));
    }
    // A fresh overlay is set every time, so a marker or grid from the previous call is cleared.
    canvasView_->SetOverlay(overlay);
}

void MainWindow::RegisterOwnActions() {
    Workbench& b = *bench_;
    b.actions.Register(action::kCuttingWindow, [&b] { b.Windows().OpenCuttingWindow(); });
    RegisterShopWindows(b, this);
    RegisterCheckWindows(b, this);
    output_ = std::make_unique<OutputActions>(*bench_, this);
    output_->Register();
    // One action is registered for each skin row; the number is captured by value.
    for (const SkinMenuRow& skin : SkinMenuTable()) {
        const int number = skin.skinNumber;
        bench_->actions.Register(action::SkinAction(number), [this, number] {
            // The choice is only written to the config file and takes effect at the next start. A
            // failed write shows nothing.
            if (WriteSkinNumber(ConfigFilePath(), number))
                bench_->ports.messages.Show("", kSkinSaved, MessageButtons::Ok,
                                            MessageIcon::None);
        });
    }
}

void MainWindow::BuildToolbars() {
    // Each entry binds a reference to a member pointer, so assigning toolbar.bar fills
    // fileToolbar_ or drawingToolbar_.
    const struct {
        QToolBar*& bar;
        const char* name;
        const std::vector<ToolbarRow>& rows;
    } bars[] = {{fileToolbar_, "工具条1", FileToolbarTable()},
                {drawingToolbar_, "工具条2", DrawingToolbarTable()}};
    for (const auto& toolbar : bars) {
        // The drawing tools get a row of their own below the file toolbar.
        if (&toolbar.bar == &drawingToolbar_) addToolBarBreak();
        toolbar.bar = addToolBar(QString::fromUtf8(toolbar.name));
        toolbar.bar->setObjectName(QString::fromUtf8(toolbar.name));
        toolbar.bar->setMovable(false);
        toolbar.bar->setIconSize(QSize(20, 20));
        for (const ToolbarRow& row : toolbar.rows) {
            if (row.separator) {
                toolbar.bar->addSeparator();
                continue;
            }
            QAction* a = toolbar.bar->addAction(ToolbarIcon(row), QString::fromStdString(row.hint));
            // The tooltip falls back to the row's tip when it has no hint.
            a->setToolTip(QString::fromStdString(row.hint.empty() ? row.tip : row.hint));
            a->setData(QString::fromStdString(row.action));
            a->setShortcuts(KeySequences(row.shortcuts));
            const std::string key = row.action;
            a->setProperty(kActionKey, QString::fromStdString(key));
            // Wired as for menu entries, with the key in data() and kActionKey.
            connect(a, &QAction::triggered, this, [this, key] { RunAction(key); });
        }
    }
}

// The creation sequence, in the order the program has always run it.
void MainWindow::Start(const std::string& drawingPath, const ShellSteps& shell) {
    state_.view = ViewTransform{};
    state_.pendingCommand = pending::kIdle;
    state_.drawingPath = drawingPath;
    middleButtonWatch_ = new MiddleButtonWatch(*bench_, this);
    // The watch sees events application-wide; the destructor deletes it before the Workbench goes.
    qApp->installEventFilter(middleButtonWatch_);
    entityList_->setEditable(false);
    // Runs before the status bar is filled and the title is set.
    if (shell.startSkin) shell.startSkin();
    statusBar()->addWidget(statusPanes_[0]);
    statusBar()->addWidget(statusPanes_[1]);
    statusBar()->addWidget(pointerPane_);
    statusBar()->addWidget(filePane_, 1);
    snapPanes_ = new SnapPanes(*bench_, settings_, this, [this] { ShowSnapOverlay(); });
    // Start runs once, so the suffix is appended only once.
    setWindowTitle(MainWindowTitle(windowTitle(), QDate::currentDate().year()));
    if (shell.registerFileType) shell.registerFileType();
    // The target is parented to the window and lives as long as it does, so no pointer to it is
    // kept.
    new FileDropTarget(this, [this](const QString& path) {
        if (!ConfirmClose(*bench_)) return;
        // The result is not checked: AfterCommand adds the file to the recent files only if it
        // became DrawingPath.
        OpenDroppedDrawing(*bench_, path.toStdString());
        AfterCommand();
    });
    // A width of 0 hides the property table's third column.
    propertyTable_->setColumnWidth(2, 0);
    canvasView_->setFocus();
    state_.dimensionMode = kDigitDimensions;
    bench_->ports.statusBar.SetPane(1, state_.dimensionMode);
    // Only a drawing that opened counts as recently used; a path that did not stays the
    // drawing's name for a later save.
    if (!OpenCommandLineDrawing(*bench_)) seenDrawingPath_ = state_.drawingPath;
    // After a successful open, seenDrawingPath_ is still empty, so the file joins the recent
    // files. After a failed open, the path was already marked as seen and only the panes refresh.
    AfterCommand();
}

LayoutMetrics MainWindow::Metrics() const {
    LayoutMetrics m;
    m.splitterHeight = 4;
    m.statusBarHeight = statusBar()->sizeHint().height();
    // The drawing area starts below the menu and the toolbars; the layout reserves twice the
    // drawing toolbar's height there, so take half of that offset as the toolbar height.
    m.toolbarHeight = centralWidget()->y() / 2;
    m.comboHeight = entityList_->sizeHint().height();
    m.scrollBarWidth = 120;
    m.linkHeight = link_->sizeHint().height();
    return m;
}

void MainWindow::ApplyResizeLayout() {
    const LayoutMetrics m = Metrics();
    // The first call seeds layout_ with the starting rectangles: the tabs span x 3 to 179, where
    // the canvas begins. Every later call passes the previous layout to LayoutForSize.
    if (!laidOut_) {
        const int top = centralWidget()->y();
        layout_.tabs = QRect(3, top, 176, 400);
        layout_.canvas = QRect(179, top, 592, 400);
        layout_.commandLog = QRect(8, 0, 100, 60);
        layout_.commandInput = QRect(8, 0, 100, commandInput_->sizeHint().height());
        layout_.scrollBar = QRect(0, 0, m.scrollBarWidth, commandInput_->sizeHint().height());
        layout_.link = QRect(0, 0, link_->sizeHint().width(), m.linkHeight);
        laidOut_ = true;
    }
    layout_ = LayoutForSize(layout_, OuterWidth(), OuterHeight(), m);
    PlaceControls();
}

void MainWindow::MoveSplitter(int top) {
    // Seeds layout_ if no resize has happened yet.
    if (!laidOut_) ApplyResizeLayout();
    // Between the canvas's top and the status bar, so that it can always be grabbed again.
    const int lowest = height() - statusBar()->sizeHint().height() - splitter_->height();
    // std::max keeps the upper bound at least the lower one, as std::clamp requires. For example,
    // with the central widget at y 60, a height of 70, a status bar of 20 and a splitter of 4,
    // lowest is 46, so top is held at 60.
    top = std::clamp(top, centralWidget()->y(), std::max(centralWidget()->y(), lowest));
    layout_ = LayoutForSplitter(layout_, top, OuterWidth(), OuterHeight(), Metrics());
    PlaceControls();
}

// The layout is defined on the window's outer size, frame included.
int MainWindow::OuterWidth() const { return std::max(frameGeometry().width(), width()); }
// std::max keeps the client size when frameGeometry reports less than it.
int MainWindow::OuterHeight() const { return std::max(frameGeometry().height(), height()); }

void MainWindow::PlaceControls() {
    // The children sit in the central widget, so window coordinates are shifted by its position.
    // For example, the central widget at (0, 60) moves a canvas top of 60 to 0.
    const QPoint offset = -centralWidget()->pos();
    splitter_->setGeometry(layout_.splitter.translated(offset));
    commandLog_->setGeometry(layout_.commandLog.translated(offset));
    commandInput_->setGeometry(layout_.commandInput.translated(offset));
    scrollBar_->setGeometry(layout_.scrollBar.translated(offset));
    link_->setGeometry(layout_.link.translated(offset));
    tabs_->setGeometry(layout_.tabs.translated(offset));
    canvasView_->setGeometry(layout_.canvas.translated(offset));
    for (QLabel* pane : statusPanes_) pane->setFixedWidth(layout_.statusPaneWidth);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    // The base class runs first, so the central widget's position is current when the layout reads
    // it.
    QMainWindow::resizeEvent(event);
    ApplyResizeLayout();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open when the user cancels.
    if (ConfirmClose(*bench_))
        event->accept();
    else
        event->ignore();
}

}  // namespace kandrel
