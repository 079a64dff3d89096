// Undo, redo and the element clipboard through the real window: keys, menu, toolbar buttons
// that follow the history, and copy and paste between two windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolBar>

#include "app/main_window.h"
#include "commands/action_registry.h"
#include "commands/element_clipboard.h"
#include "ui/canvas_widget.h"
#include "support/command_typing.h"

namespace kandrel {
namespace {

using test::Type;

// Searches every QAction below the owner, not just its direct actions, for one whose data() string
// equals the key, and returns null when none matches.
QAction* ActionOf(QWidget* owner, const char* key) {
    for (QAction* a : owner->findChildren<QAction*>())
        if (a->data().toString() == QLatin1String(key)) return a;
    return nullptr;
}

// Both texts must match exactly, mnemonic ampersand included; null comes back if either the
// top-level menu or the entry is missing, so callers check the result before using it.
QAction* MenuEntry(MainWindow& w, const QString& menu, const QString& entry) {
    for (QAction* top : w.menuBar()->actions())
        if (top->text() == menu)
            for (QAction* a : top->menu()->actions())
                if (a->text() == entry) return a;
    return nullptr;
}

TEST(EditKeys, ButtonsMenuAndKeysFollowTheHistory) {
    MainWindow w("");
    w.show();
    // QTest key clicks reach window-level shortcuts only when the window is active, so the key
    // checks further down depend on this call.
    QApplication::setActiveWindow(&w);
    const QList<QAction*> buttons = w.FileToolbar()->actions();
    // Buttons 13 and 14 are the undo and redo buttons; this size check keeps that indexing in
    // range, and inserting a button ahead of them shifts both.
    ASSERT_GT(buttons.size(), 14);
    EXPECT_EQ(buttons[13]->toolTip(), "撤销");
    EXPECT_EQ(buttons[14]->toolTip(), "重做");
    EXPECT_FALSE(buttons[13]->icon().isNull());
    QAction* undoEntry = MenuEntry(w, "绘图(&E)", "撤销");
    QAction* redoEntry = MenuEntry(w, "绘图(&E)", "重做");
    ASSERT_TRUE(undoEntry && redoEntry);
    EXPECT_EQ(undoEntry->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    EXPECT_EQ(redoEntry->shortcuts(),
              (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Y")),
                                   QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}));
    // A fresh window has an empty history, so the undo button and the undo menu entry both start
    // disabled.
    EXPECT_FALSE(buttons[13]->isEnabled());
    EXPECT_FALSE(undoEntry->isEnabled());

    // The "w" command takes a corner and then an opposite corner relative to it, adding one frame
    // row to the single row a fresh table holds.
    Type(w, "w");
    Type(w, "0,0");
    Type(w, "@1500,1200");
    ASSERT_EQ(w.Table().RowCount(), 2);
    EXPECT_TRUE(buttons[13]->isEnabled());
    EXPECT_FALSE(buttons[14]->isEnabled());

    // The keys work from the command line too, not as the line's own text undo.
    w.CommandInput()->setFocus();
    // The shortcut has to win over QLineEdit's own Ctrl+Z; the log line names the undone step by
    // its label.
    QTest::keyClick(w.CommandInput(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w.Table().RowCount(), 1);
    EXPECT_TRUE(w.CommandLog()->toPlainText().contains("撤销: 外框"));
    EXPECT_FALSE(buttons[13]->isEnabled());
    EXPECT_TRUE(redoEntry->isEnabled());
    // Ctrl+Shift+Z is the second redo shortcut; the Ctrl+Z then Ctrl+Y pair after it undoes and
    // redoes, so the count ends back at 2.
    QTest::keyClick(w.CanvasView(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(w.Table().RowCount(), 2);
    QTest::keyClick(w.CanvasView(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(w.CanvasView(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(w.Table().RowCount(), 2);

    // Typed commands go through the same history as the keys and log their names between
    // box-drawing bars.
    Type(w, "u");
    EXPECT_EQ(w.Table().RowCount(), 1);
    EXPECT_TRUE(w.CommandLog()->toPlainText().contains("│撤销│"));
    Type(w, "redo");
    EXPECT_EQ(w.Table().RowCount(), 2);
    EXPECT_TRUE(w.CommandLog()->toPlainText().contains("│重做│"));
}

// Both windows use the one application clipboard, so a copy in a is visible to b.
TEST(ElementClipboard, CopyInOneWindowPastesAsNewUnitsInAnother) {
    MainWindow a(""), b("");
    Type(a, "w");
    Type(a, "0,0");
    Type(a, "@1500,1200");
    Type(a, "w");
    Type(a, "2000,0");
    Type(a, "@900,1200");
    ASSERT_EQ(a.Table().RowCount(), 3);
    // Only the second frame is selected; its unit comes along, the first does not.
    a.State().selectionMarks = {0, 1};
    a.Bench().actions.Trigger(action::kCopyToClipboard);
    // The copy puts the program's own format and a readable text summary, which includes the
    // frame's size, on the clipboard.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data->hasFormat(QString::fromLatin1(kElementMimeType)));
    EXPECT_TRUE(data->text().contains("外框 900×1200毫米"));

    // b already holds a unit 1 of its own: the pasted one becomes unit 2.
    Type(b, "w");
    Type(b, "0,0");
    Type(b, "@500,500");
    // With the pointer off the canvas the paste uses the fixed offset placement checked below
    // rather than the pointer position.
    b.State().pointerOnCanvas = false;
    b.Bench().actions.Trigger(action::kPaste);
    ASSERT_EQ(b.Table().RowCount(), 3);
    EXPECT_EQ(b.Table().Read(2, kUnitNo), "2");
    // Off the canvas the paste lands 20 pixels of b's view down and right.
    const double offset = b.State().view.ModelLength(20);
    // Exact floating-point equality holds because each pasted coordinate is expected to be the
    // source value plus the same offset.
    EXPECT_EQ(b.Table().ReadReal(2, kX1), a.Table().ReadReal(2, kX1) + offset);
    EXPECT_EQ(b.Table().ReadReal(2, kY2), a.Table().ReadReal(2, kY2) + offset);
    // After the paste b's selection marks are the same values a used for the copy.
    EXPECT_EQ(b.State().selectionMarks, (std::vector<int>{0, 1}));
    // The paste is undone as a single history step, taking b back to its own two rows.
    b.Bench().History().Undo();
    EXPECT_EQ(b.Table().RowCount(), 2);

    // Cut takes the rows out as one step and puts them on the clipboard.
    a.Bench().actions.Trigger(action::kCut);
    EXPECT_EQ(a.Table().RowCount(), 2);
    EXPECT_EQ(a.Bench().History().UndoLabel(), "剪切");
    b.Bench().actions.Trigger(action::kPaste);
    EXPECT_EQ(b.Table().RowCount(), 3);
}

TEST(ElementClipboard, ForeignOrDamagedContentPastesNothingAndSaysSo) {
    MainWindow w("");
    // Plain text shaped like the clipboard summary is not accepted; only the program's own format
    // is.
    QGuiApplication::clipboard()->setText(QStringLiteral("外框 0,0 1500,1200"));
    w.Bench().actions.Trigger(action::kPaste);
    EXPECT_EQ(w.Table().RowCount(), 1);
    EXPECT_TRUE(w.CommandLog()->toPlainText().contains("剪切板里没有本程序的图元"));

    // setMimeData hands ownership to the clipboard, which is why the object is allocated with new
    // and never deleted here.
    auto* damaged = new QMimeData;
    // The explicit length of 12 takes every byte of the literal; the payload carries the right
    // format name but cannot be read.
    damaged->setData(QString::fromLatin1(kElementMimeType), QByteArray("EGRD\x06garbage", 12));
    QGuiApplication::clipboard()->setMimeData(damaged);
    w.Bench().actions.Trigger(action::kPaste);
    EXPECT_EQ(w.Table().RowCount(), 1);
    // A paste that fails records no history step.
    EXPECT_FALSE(w.Bench().History().CanUndo());
    EXPECT_TRUE(w.CommandLog()->toPlainText().contains("剪切板里的图元无法读取"));

    // The fresh window has nothing selected, so copy only logs a message.
    w.Bench().actions.Trigger(action::kCopyToClipboard);
    EXPECT_TRUE(w.CommandLog()->toPlainText().contains("没有选中的图元"));
}

}  // namespace
}  // namespace kandrel
