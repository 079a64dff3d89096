// The habits a desktop CAD user brings, driven in the real main window: shortcuts and menu
// mnemonics (from the command box too), menu entries that act or are greyed, recent files and
// dialog folders that survive a restart, the status panes, the splitter's bounds, a growing
// canvas, zoom to fit and the middle button over the command area.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include "app/main_window.h"
#include "app/output_actions.h"
#include "app/drawing_handover.h"
#include "app/user_settings.h"
#include "commands/action_registry.h"
#include "commands/command_line.h"
#include "commands/help_box.h"
#include "commands/toolbar_table.h"
#include "document/kdb_file.h"
#include "render/repaint.h"
#include "render/view.h"
#include "support/fake_ports.h"
#include "ui/canvas_widget.h"
#include "ui/qt_ports.h"
#include "support/command_typing.h"
#include "support/user_config.h"

namespace kandrel {
namespace {

// Each test remembers into a configuration folder of its own, as a new user would.
using test::UserConfig;

using test::Type;

// A shown, active window with its dialogs answered by fakes and a typed 1500 x 1200 frame.
struct Desk {
    UserConfig config;
    test::FakeFileDialog dialog;
    test::FakeMessages messages;
    std::vector<std::string> modals;  // object names of the modal windows that were opened
    MainWindow w{""};
    Desk() {
        w.SetFileDialogPort(&dialog);
        w.SetMessagePort(&messages);
        w.Output().SetModalRunner([this](QDialog& d) { modals.push_back(d.objectName().toStdString()); });
        w.resize(900, 650);
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        Type(w, "w");
        Type(w, "0,0");
        Type(w, "@1500,1200");
        Type(w, "j");
    }
    QAction* Entry(int menu, const QString& text) {
        for (QAction* a : w.menuBar()->actions()[menu]->menu()->actions())
            if (a->text() == text) return a;
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }
};

TEST(DesktopKeys, ShortcutsWorkFromTheCommandBoxAndShowInTheMenus) {
    Desk d;
    struct Case {
        QKeySequence keys;
        int menu;
        const char* entry;
    } cases[] = {
        {QKeySequence("Ctrl+O"), 0, "打开(&O)"},
        {QKeySequence("Ctrl+S"), 0, "保存(&S)"},
        {QKeySequence("Ctrl+Shift+S"), 0, "另存为(&A)"},
        {QKeySequence("Ctrl+P"), 0, "打印预览"},
        {QKeySequence("Delete"), 1, "删除"},
        {QKeySequence("Ctrl+N"), 0, "新窗型(&N)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(d.Entry(c.menu, QString::fromUtf8(c.entry))->shortcut(), c.keys) << c.entry;

    d.w.CommandInput()->setFocus();
    d.messages.answers = {MessageAnswer::No};  // leave the typed frame unsaved
    QTest::keySequence(d.w.CommandInput(), QKeySequence("Ctrl+O"));
    ASSERT_EQ(d.dialog.requests.size(), 1u);
    EXPECT_EQ(d.dialog.requests[0].mode, FileDialogRequest::Open);
    // No path yet: save asks for one, as save as does.
    QTest::keySequence(d.w.CommandInput(), QKeySequence("Ctrl+S"));
    QTest::keySequence(d.w.CommandInput(), QKeySequence("Ctrl+Shift+S"));
    ASSERT_EQ(d.dialog.requests.size(), 3u);
    EXPECT_EQ(d.dialog.requests[2].mode, FileDialogRequest::Save);
    QTest::keySequence(d.w.CommandInput(), QKeySequence("Ctrl+P"));
    EXPECT_EQ(d.modals.size(), 1u);
    EXPECT_EQ(d.w.CommandInput()->text(), QStringLiteral("命令:"));

    // Delete in the box edits the line while there is something to delete, and deletes the
    // selection once the caret has nothing after it.
    d.w.State().selectionMarks = {1};
    d.w.CommandInput()->setText(QStringLiteral("命令:ab"));
    d.w.CommandInput()->setCursorPosition(4);
    QTest::keyClick(d.w.CommandInput(), Qt::Key_Delete);
    EXPECT_EQ(d.w.CommandInput()->text(), QStringLiteral("命令:a"));
    QTest::keyClick(d.w.CommandInput(), Qt::Key_Delete);
    EXPECT_EQ(d.w.CommandInput()->text().toStdString(), std::string(kDeleteConfirmQuestion) + " ");
    QTest::keyClick(d.w.CommandInput(), Qt::Key_Return);
    EXPECT_EQ(d.w.Table().RowCount(), 1);

    Type(d.w, "w");
    Type(d.w, "0,0");
    Type(d.w, "@100,100");
    d.messages.answers = {MessageAnswer::No};
    QTest::keySequence(d.w.CommandInput(), QKeySequence("Ctrl+N"));
    EXPECT_EQ(d.w.Table().RowCount(), 1);
}

TEST(DesktopKeys, AltLetterOpensItsMenuAndTypesNothing) {
    Desk d;
    d.w.CommandInput()->setFocus();
    QTest::keyClick(d.w.CommandInput(), Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
    EXPECT_EQ(QApplication::activePopupWidget(), d.w.menuBar()->actions()[0]->menu());
    QApplication::activePopupWidget()->close();
    EXPECT_EQ(d.w.CommandInput()->text(), QStringLiteral("命令:"));
    // A letter no menu claims is no character for the command line either.
    QTest::keyClick(d.w.CommandInput(), Qt::Key_Q, Qt::AltModifier);
    EXPECT_EQ(d.w.CommandInput()->text(), QStringLiteral("命令:"));
}

TEST(DesktopKeys, MiddleButtonOverTheCommandAreaPastesNothing) {
    Desk d;
    QLineEdit* box = d.w.CommandInput();
    box->setFocus();
    box->end(false);
    // A press would also move the caret to the pointer before the paste; neither happens.
    QTest::mouseClick(box, Qt::MiddleButton, Qt::NoModifier, QPoint(3, box->height() / 2));
    EXPECT_EQ(box->cursorPosition(), box->text().size());
    QPlainTextEdit* log = d.w.CommandLog();
    QTextCursor end = log->textCursor();
    end.movePosition(QTextCursor::End);
    log->setTextCursor(end);
    QTest::mouseClick(log->viewport(), Qt::MiddleButton, Qt::NoModifier, QPoint(3, 3));
    EXPECT_EQ(log->textCursor().position(), end.position());
}

TEST(DesktopMenus, DrawingEntriesActAndEntriesWithoutAJobAreGreyed) {
    Desk d;
    const struct {
        const char* entry;
        int pending;
    } acting[] = {
        {"水平拼接", pending::kHorizontalSplice},
        {"垂直拼接", pending::kVerticalSplice},
        {"横梃", pending::kTransom},
        {"竖梃", pending::kMullion},
        {"删除", pending::kDelete},
    };
    for (const auto& a : acting) {
        QAction* entry = d.Entry(1, QString::fromUtf8(a.entry));
        EXPECT_TRUE(entry->isEnabled()) << a.entry;
        entry->trigger();
        EXPECT_EQ(d.w.State().pendingCommand, a.pending) << a.entry;
        QTest::keyClick(d.w.CommandInput(), Qt::Key_Escape);
    }
    for (const char* tool : {"风压计算", "热工计算", "型材优化"})
        EXPECT_TRUE(d.Entry(2, QString::fromUtf8(tool))->isEnabled()) << tool;

    // File toolbar: a button is live exactly when its action has a handler; undo and redo
    // (13, 14) also need a step: the frame drawn can be undone, nothing redone.
    const QList<QAction*> file = d.w.FileToolbar()->actions();
    const std::vector<ToolbarRow>& rows = FileToolbarTable();
    for (int i = 0; i < file.size(); ++i)
        if (!rows[i].separator && i != 13 && i != 14)
            EXPECT_EQ(file[i]->isEnabled(), d.w.Bench().actions.Has(rows[i].action)) << i;
    for (int i : {14, 24}) EXPECT_FALSE(file[i]->isEnabled()) << i;
    for (int i : {0, 1, 2, 4, 5, 8, 9, 10, 13, 16, 17, 18, 21}) EXPECT_TRUE(file[i]->isEnabled()) << i;

    // The symbol buttons are named by what their pictures show.
    QStringList tips;
    const QList<QAction*> tools = d.w.DrawingToolbar()->actions();
    for (int i = 20; i < tools.size(); ++i) tips << tools[i]->toolTip();
    EXPECT_EQ(tips, (QStringList{"固定玻璃", "左开", "右开", "上悬", "下悬", "推拉（两扇）",
                                 "推拉（四扇）", "对开"}));
}

TEST(DesktopView, ZoomToFitShowsTheWholeDrawingByWordAndByMenu) {
    Desk d;
    // Wheel far in: the drawing no longer fits.
    for (int i = 0; i < 6; ++i) WheelZoom(d.w.Table(), d.w.State(), d.w.Canvas(), 3, 300, 200);
    const ImageCanvas& canvas = d.w.Canvas();
    auto wholeOnCanvas = [&] {
        // The frame's corners and the overall dimension lines lie inside the canvas.
        const EntityTable& t = d.w.Table();
        const ViewTransform& v = d.w.State().view;
        const double x2 = v.ScreenX(t.ReadReal(1, kX2)), y2 = v.ScreenY(t.ReadReal(1, kY2));
        return v.ScreenX(t.ReadReal(1, kX1)) > 0 && v.ScreenY(t.ReadReal(1, kY1)) > 0 &&
               x2 + 60 < canvas.Width() && y2 + 60 < canvas.Height();
    };
    ASSERT_FALSE(wholeOnCanvas());
    Type(d.w, "z");
    EXPECT_TRUE(d.w.CommandLog()->toPlainText().endsWith(QStringLiteral("命令:z│全图│\n")));
    EXPECT_TRUE(wholeOnCanvas());
    const ViewTransform fitted = d.w.State().view;

    for (int i = 0; i < 3; ++i) WheelZoom(d.w.Table(), d.w.State(), d.w.Canvas(), -2, 0, 0);
    ASSERT_NE(d.w.State().view, fitted);
    d.Entry(1, QStringLiteral("全图"))->trigger();
    EXPECT_TRUE(wholeOnCanvas());
    // The 缩放 button keeps its message and changes nothing.
    d.w.FileToolbar()->actions()[17]->trigger();
    ASSERT_EQ(d.messages.shown.size(), 1u);
    EXPECT_EQ(d.messages.shown[0].text, "鼠标中键 滚动即可缩放");
}

TEST(DesktopView, PanesShowPointerMillimetresAndTheDrawingFile) {
    Desk d;
    // The pane reads millimetres from the drawing's origin: one point reads the same under any
    // zoom or pan (the pixel pane beside it tells where the pointer is on the canvas).
    d.w.State().view = {10, 37, 21};
    QTest::mouseMove(d.w.CanvasView(), QPoint(157, 66));
    EXPECT_EQ(d.w.PointerPane()->text(), QStringLiteral("毫米 X:1200  Y:450"));
    EXPECT_EQ(d.w.Bench().ports.statusBar.Pane(0), " X:157  Y:66");
    WheelZoom(d.w.Table(), d.w.State(), d.w.Canvas(), 2, 157, 66);
    QTest::mouseMove(d.w.CanvasView(), QPoint(158, 66));
    QTest::mouseMove(d.w.CanvasView(), QPoint(157, 66));
    EXPECT_EQ(d.w.PointerPane()->text(), QStringLiteral("毫米 X:1200  Y:450"));
    PanStep(d.w.Table(), d.w.State(), d.w.Canvas(), 0, 0, 13, -7);
    QTest::mouseMove(d.w.CanvasView(), QPoint(170, 59));
    EXPECT_EQ(d.w.PointerPane()->text(), QStringLiteral("毫米 X:1200  Y:450"));
    EXPECT_EQ(d.w.Bench().ports.statusBar.Pane(0), " X:170  Y:59");

    EXPECT_EQ(d.w.FilePane()->text(), QStringLiteral("未命名 *"));
    QTemporaryDir dir;
    d.dialog.answers.push_back(dir.filePath("厨房窗.kdb").toStdString());
    Type(d.w, "as");
    EXPECT_EQ(d.w.FilePane()->text(), QStringLiteral("厨房窗.kdb"));
    Type(d.w, "new");
    EXPECT_EQ(d.w.FilePane()->text(), QStringLiteral("未命名"));
}

TEST(DesktopFiles, RecentFilesAndDialogFoldersSurviveARestart) {
    UserConfig config;
    QTemporaryDir dir;
    const QString first = dir.filePath("甲.kdb"), second = dir.filePath("乙.kdb");
    test::FakeFileDialog dialog;
    test::FakeMessages messages;
    {
        MainWindow w("");
        w.SetFileDialogPort(&dialog);
        Type(w, "w");
        Type(w, "0,0");
        Type(w, "@1500,1200");
        // By the command word and by the menu: the list follows every road a user takes.
        dialog.answers.push_back(first.toStdString());
        Type(w, "as");
        dialog.answers.push_back(second.toStdString());
        for (QAction* a : w.menuBar()->actions()[0]->menu()->actions())
            if (a->text() == QStringLiteral("另存为(&A)")) a->trigger();
        ASSERT_EQ(w.RecentFilesMenu()->actions().size(), 2);
    }
    ASSERT_TRUE(QFile::remove(second));
    MainWindow w("");
    w.SetFileDialogPort(&dialog);
    w.SetMessagePort(&messages);
    QStringList listed;
    for (QAction* a : w.RecentFilesMenu()->actions()) listed << a->text();
    EXPECT_EQ(listed, (QStringList{"&1 " + second, "&2 " + first}));

    // A file that went away is dropped with a message; one that is there opens.
    w.RecentFilesMenu()->actions()[0]->trigger();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].text.find(second.toStdString()), std::string::npos);
    ASSERT_EQ(w.RecentFilesMenu()->actions().size(), 1);
    EXPECT_EQ(UserSettings().RecentFiles(), QStringList{first});
    w.RecentFilesMenu()->actions()[0]->trigger();
    EXPECT_EQ(w.State().drawingPath, first.toStdString());
    EXPECT_EQ(w.Table().RowCount(), 2);

    // The dialogs start in the folder last chosen and propose the drawing's name.
    dialog.requests.clear();
    w.Bench().actions.Trigger(action::kSaveBitmap);
    ASSERT_EQ(dialog.requests.size(), 1u);
    EXPECT_EQ(QDir(QString::fromStdString(dialog.requests[0].folder)), QDir(dir.path()));
    EXPECT_EQ(dialog.requests[0].fileName, "甲");

    // Eight at most, newest first.
    UserSettings settings;
    for (int i = 0; i < 10; ++i) settings.AddRecentFile(dir.filePath(QString("%1.kdb").arg(i)));
    const QStringList recent = settings.RecentFiles();
    ASSERT_EQ(recent.size(), kRecentFileCount);
    EXPECT_EQ(recent.front(), dir.filePath("9.kdb"));
    EXPECT_EQ(recent.back(), dir.filePath("2.kdb"));
}

// A changed drawing carries the mark; replacing it asks the close prompt's question first.
TEST(DesktopFiles, ChangedDrawingIsMarkedAndAskedAboutBeforeItIsReplaced) {
    Desk d;
    EXPECT_EQ(d.w.FilePane()->text(), QStringLiteral("未命名 *"));
    d.messages.answers = {MessageAnswer::Cancel};
    QTest::keySequence(d.w.CommandInput(), QKeySequence("Ctrl+N"));
    ASSERT_EQ(d.messages.shown.size(), 1u);
    EXPECT_EQ(d.messages.shown[0].text, ClosePromptText(d.w.State()));
    EXPECT_EQ(d.w.Table().RowCount(), 2);
    // The typed word asks as the keys do.
    d.messages.answers = {MessageAnswer::No};
    Type(d.w, "new");
    EXPECT_EQ(d.messages.shown.size(), 2u);
    EXPECT_EQ(d.w.Table().RowCount(), 1);

    // Saved, the mark goes; an unchanged drawing is replaced without a question.
    QTemporaryDir dir;
    Type(d.w, "w");
    Type(d.w, "0,0");
    Type(d.w, "@100,100");
    d.dialog.answers.push_back(dir.filePath("厨房窗.kdb").toStdString());
    Type(d.w, "as");
    EXPECT_EQ(d.w.FilePane()->text(), QStringLiteral("厨房窗.kdb"));
    d.messages.shown.clear();
    QTest::keySequence(d.w.CommandInput(), QKeySequence("Ctrl+N"));
    EXPECT_TRUE(d.messages.shown.empty());
    EXPECT_EQ(d.w.Table().RowCount(), 1);
}

TEST(DesktopView, SplitterStaysBetweenTheCanvasTopAndTheStatusBar) {
    Desk d;
    d.w.MoveSplitter(-500);
    EXPECT_GE(d.w.Layout().splitter.top(), d.w.centralWidget()->y());
    d.w.MoveSplitter(5000);
    EXPECT_LE(d.w.Layout().splitter.bottom(), d.w.height());
    d.w.MoveSplitter(400);
    EXPECT_EQ(d.w.Layout().splitter.top(), 400);
}

TEST(DesktopView, GrowingTheWindowShowsTheWholeDrawingAgain) {
    Desk d;
    d.w.resize(500, 400);
    QTest::qWait(20);
    d.w.resize(1000, 700);
    QTest::qWait(20);
    // What a repaint at the new size draws, not a white strip where the old canvas ended.
    ImageCanvas fresh(d.w.Canvas().Width(), d.w.Canvas().Height());
    DrawingState state = d.w.State();
    Repaint(d.w.Table(), state, fresh);
    EXPECT_EQ(d.w.Canvas().Image(), fresh.Image());
}

// F1's command table is lined up with blanks, a Chinese character counting as two letters: in
// the box's font the rows' columns start at the same place.
TEST(DesktopHelp, CommandTableColumnsLineUp) {
    QtMessagePort port(nullptr);
    QFont shown;
    QTimer::singleShot(0, [&shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->font();
        box->accept();
    });
    ShowHelpBox(port);
    const QFontMetrics m(shown);
    // "w   外框     p ..." and "as  另存为   save ...": the second column starts alike.
    EXPECT_EQ(m.horizontalAdvance(QStringLiteral("w   外框     ")),
              m.horizontalAdvance(QStringLiteral("as  另存为   ")));
    EXPECT_EQ(m.horizontalAdvance(QStringLiteral("h   横梃     re  刷新       ")),
              m.horizontalAdvance(QStringLiteral("w   外框     p   拖动 pan   ")));
}

}  // namespace
}  // namespace kandrel
