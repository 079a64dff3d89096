// The main window: canvas, command area, property tab, toolbars, menus, status bar; it owns
// the drawing and the shared state and builds the Workbench the handlers work on.
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>

#include "app/user_settings.h"
#include "app/window_layout.h"
#include "commands/workbench.h"
#include "document/snap.h"
#include "document/drawing_state.h"
#include "document/entity_table.h"
#include "render/image_canvas.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QScrollBar;
class QTabWidget;
class QTableWidget;
class QTimer;
class QToolBar;

namespace kandrel {

class CanvasWidget;
class DialogWindows;
class PropertyPanelWidget;
class SplitterBar;
class LineEditCommandBox;
class MiddleButtonWatch;
class TextEditCommandLog;
class LabelStatusBar;
class QtTimerPort;
class QtMessagePort;
class QtFileDialogPort;
class WidgetCanvasFocus;
class OutputActions;
class Autosave;
class SnapPanes;
template <class Port, class Impl>
class Overridable;

// The program's arguments (without its name) joined with single blanks.
std::string JoinDrawingPath(const QStringList& arguments);

// "Kandrel_CAD 2026_Varlo出品  V2.01测试版"
QString MainWindowTitle(const QString& designTitle, int year);

// Start-up steps that reach beyond the window (the application's look, the desktop's file
// types); the program supplies them, tests leave them out.
struct ShellSteps {
    std::function<void()> startSkin;
    std::function<void()> registerFileType;
};

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(const std::string& drawingPath, QWidget* parent = nullptr);
    MainWindow(const std::string& drawingPath, const ShellSteps& shell, QWidget* parent = nullptr);
    ~MainWindow() override;

    Workbench& Bench() { return *bench_; }
    EntityTable& Table() { return table_; }
    DrawingState& State() { return state_; }
    ImageCanvas& Canvas() { return canvas_; }
    CanvasWidget* CanvasView() const { return canvasView_; }
    QLineEdit* CommandInput() const { return commandInput_; }
    QPlainTextEdit* CommandLog() const { return commandLog_; }
    QToolBar* FileToolbar() const { return fileToolbar_; }
    QToolBar* DrawingToolbar() const { return drawingToolbar_; }
    QTimer* DragTimer() const { return dragTimer_; }
    QComboBox* EntityList() const { return entityList_; }
    QTableWidget* PropertyTable() const { return propertyTable_; }
    PropertyPanelWidget* PanelWidget() const { return panelWidget_; }
    const WindowLayout& Layout() const { return layout_; }
    // "最近打开的文件" in the 文件 menu; the panes beside the specified two: the pointer in
    // millimetres and the drawing's file name.
    QMenu* RecentFilesMenu() const { return recentMenu_; }
    QLabel* PointerPane() const { return pointerPane_; }
    QLabel* FilePane() const { return filePane_; }
    // 对象捕捉, 正交 and 栅格 at the status bar's right end, with F3, F8 and F9.
    SnapPanes& Snaps() { return *snapPanes_; }
    // Replace the message box and the file dialog (tests answer them); nullptr restores.
    void SetMessagePort(MessagePort* port);
    void SetFileDialogPort(FileDialogPort* port);
    // The picture, printing and export entries (tests reach the print dialog through it).
    OutputActions& Output() { return *output_; }
    // Unsaved drawings are written to the state folder every few minutes.
    Autosave& AutosaveCopy() { return *autosave_; }

    // The window's rectangles and the splitter, in window coordinates.
    void ApplyResizeLayout();
    void MoveSplitter(int top);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void BuildMenus();
    void BuildToolbars();
    void EnableUndoActions();
    void RegisterOwnActions();
    void EnableActionsWithHandlers();
    // Runs an entry's action, then brings the panes and the recent files up to date.
    void RunAction(const std::string& key);
    void AfterCommand();
    void RebuildRecentFilesMenu();
    void OpenRecentFile(const QString& path);
    void ShowPointerMillimetres(const std::optional<SnappedPoint>& snapped);
    void ShowDrawingFile();
    // The snap marker under the pointer and the grid's dots, over the canvas's picture.
    void ShowSnapOverlay();
    void WireCommands();
    void Start(const std::string& drawingPath, const ShellSteps& shell);
    void PlaceControls();
    LayoutMetrics Metrics() const;
    int OuterWidth() const;
    int OuterHeight() const;

    EntityTable table_;
    DrawingState state_;
    ImageCanvas canvas_;

    CanvasWidget* canvasView_ = nullptr;
    QLineEdit* commandInput_ = nullptr;
    QPlainTextEdit* commandLog_ = nullptr;
    QScrollBar* scrollBar_ = nullptr;
    QLabel* link_ = nullptr;
    SplitterBar* splitter_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QComboBox* entityList_ = nullptr;
    QTableWidget* propertyTable_ = nullptr;
    PropertyPanelWidget* panelWidget_ = nullptr;
    QToolBar* fileToolbar_ = nullptr;
    QToolBar* drawingToolbar_ = nullptr;
    QTimer* dragTimer_ = nullptr;
    MiddleButtonWatch* middleButtonWatch_ = nullptr;
    QLabel* statusPanes_[2] = {nullptr, nullptr};
    QLabel* pointerPane_ = nullptr;
    QLabel* filePane_ = nullptr;
    QMenu* recentMenu_ = nullptr;

    std::unique_ptr<LineEditCommandBox> commandBoxPort_;
    std::unique_ptr<TextEditCommandLog> commandLogPort_;
    std::unique_ptr<LabelStatusBar> statusBarPort_;
    std::unique_ptr<QtTimerPort> timerPort_;
    std::unique_ptr<Overridable<MessagePort, QtMessagePort>> messagePort_;
    std::unique_ptr<Overridable<FileDialogPort, QtFileDialogPort>> fileDialogPort_;
    UserSettings settings_;
    std::unique_ptr<RememberingFileDialog> rememberingDialog_;
    std::string seenDrawingPath_;
    std::unique_ptr<WidgetCanvasFocus> canvasFocusPort_;
    std::unique_ptr<Workbench> bench_;
    std::unique_ptr<DialogWindows> windowsPort_;
    std::unique_ptr<OutputActions> output_;
    std::unique_ptr<Autosave> autosave_;
    SnapPanes* snapPanes_ = nullptr;
    bool pointerOverCanvas_ = false;

    WindowLayout layout_;
    bool laidOut_ = false;
};

}  // namespace kandrel
