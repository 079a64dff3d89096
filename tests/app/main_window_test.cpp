// The main window's start-up state, title, configuration and layout.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>

#include "app/config.h"
#include "app/main_window.h"
#include "support/fake_ports.h"
#include "ui/canvas_widget.h"

namespace kandrel {
namespace {

TEST(MainWindow, StartsIdleWithTheTitleAndTheDigitMode) {
    MainWindow w("");
    // The expected title is built from today's year, so the check holds whatever the date is.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Kandrel_CAD ") +
                                   QString::number(QDate::currentDate().year()) +
                                   QStringLiteral("_Varlo出品  V2.01测试版"));
    EXPECT_EQ(w.State().pendingCommand, pending::kIdle);
    EXPECT_EQ(w.State().view, ViewTransform{});
    EXPECT_TRUE(w.State().drawingPath.empty());
    // Status pane 1 shows the digit annotation mode from start-up.
    EXPECT_EQ(w.Bench().ports.statusBar.Pane(1), "数字标注");
    EXPECT_EQ(w.CommandInput()->text(), QStringLiteral("命令:"));
    EXPECT_EQ(w.Table().RowCount(), 1);
    EXPECT_EQ(w.Table().ColumnCount(), 11);
    // Blank until something repaints: no notice yet.
    const QImage& image = w.Canvas().Image();
    // Every seventh pixel in each direction is sampled rather than the whole image.
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7) ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255));
}

TEST(MainWindow, MenusFollowTheMenuTable) {
    MainWindow w("");
    QStringList titles;
    for (QAction* a : w.menuBar()->actions()) titles << a->text();
    EXPECT_EQ(titles, (QStringList{"文件(&F)", "绘图(&E)", "工具(&T)", "风格(&S)", "帮助(&H)"}));
    QStringList skins;
    // Menu index 3 is the style menu; its last entry is the no-skin choice.
    for (QAction* a : w.menuBar()->actions()[3]->menu()->actions()) skins << a->text();
    EXPECT_EQ(skins, (QStringList{"Skin_Black", "Skin_Telvo_Blax", "Skin_Telvo_NewLuna",
                                  "Skin_MSN", "Skin_QQ2009", "Skin_QQ粉红", "No Skin"}));
    // This count covers the same toolbar whose buttons 13 and 14 the edit-key test treats as undo
    // and redo.
    EXPECT_EQ(w.FileToolbar()->actions().size(), 25);
}

TEST(Config, ReadsTheSkinNumberWithItsDefault) {
    QTemporaryDir dir;
    // A missing file gives the default 1; so does a file without the [skin] section or without its
    // n key.
    EXPECT_EQ(ReadSkinNumber(dir.filePath("missing.ini")), 1);
    const struct {
        const char* content;
        int skin;
    } cases[] = {
        {"[skin]\nn=-1\n", -1}, {"[other]\nn=4\n", 1}, {"[skin]\nm=4\n", 1},
        {"[skin]\nn=5abc\n", 5}, {"[skin]\nn=\n", 0},
        // Section and key in any case, as people type them.
        {"[Skin]\nN=3\n", 3}, {"[SKIN]\nn=2\n", 2}, {"[skin]\nN=4\n", 4},
    };
    int i = 0;
    for (const auto& c : cases) {
        // One file per case: the settings cache keys on the path.
        const QString path = dir.filePath(QString("veroda%1.ini").arg(i++));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
        f.close();
        EXPECT_EQ(ReadSkinNumber(path), c.skin) << c.content;
    }
    const QString path = dir.filePath("written.ini");
    // Writing then reading back the same path must round-trip the number.
    ASSERT_TRUE(WriteSkinNumber(path, 6));
    EXPECT_EQ(ReadSkinNumber(path), 6);
    // Writing keeps the file's own spelling instead of adding a second section.
    const QString mixed = dir.filePath("mixed.ini");
    {
        QFile f(mixed);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Skin]\nN=3\n");
    }
    ASSERT_TRUE(WriteSkinNumber(mixed, 5));
    EXPECT_EQ(ReadSkinNumber(mixed), 5);
    QFile f(mixed);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // "kin]" matches "[Skin]" as well as "[skin]", so a count of exactly one shows no second
    // section was added.
    EXPECT_EQ(f.readAll().count("kin]"), 1);
}

TEST(MainWindow, SkinMenuWritesTheNumberAndSaysSo) {
    QTemporaryDir dir;
    MainWindow w("");
    test::FakeMessages messages;
    w.SetMessagePort(&messages);
    // The executable's directory is the build tree; point the check at the file it uses.
    const QString path = ConfigFilePath();
    // The file is removed before and after, so the read checks only this write and the test leaves
    // no file behind.
    QFile::remove(path);
    w.Bench().actions.Trigger(action::SkinAction(-1));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "设置成功，重新打开软件生效！");
    EXPECT_EQ(ReadSkinNumber(path), -1);
    QFile::remove(path);
}

TEST(MainWindow, SplitterDragMovesTheCommandAreaOnly) {
    MainWindow w("");
    w.resize(1000, 700);
    w.ApplyResizeLayout();
    const WindowLayout before = w.Layout();
    // At 700 pixels high the splitter sits 180 above the bottom, at 520, and the canvas stops 15
    // pixels short of the right edge.
    EXPECT_EQ(before.splitter.top(), 700 - 180);
    EXPECT_EQ(before.splitter.width(), 1000);
    EXPECT_EQ(before.canvas.width(), 1000 - before.canvas.left() - 15);
    w.MoveSplitter(400);
    const WindowLayout after = w.Layout();
    EXPECT_EQ(after.splitter.top(), 400);
    EXPECT_EQ(after.splitter.width(), before.splitter.width());
    EXPECT_EQ(after.statusPaneWidth, 150);
    // The command log starts two splitter heights below the new top, the input sits directly under
    // the log, and the canvas shrinks to match the tabs' height while keeping its left edge.
    EXPECT_EQ(after.commandLog.top(), 400 + 2 * after.splitter.height());
    EXPECT_EQ(after.commandInput.top(), after.commandLog.top() + after.commandLog.height());
    EXPECT_LT(after.canvas.height(), before.canvas.height());
    EXPECT_EQ(after.canvas.height(), after.tabs.height());
    EXPECT_EQ(after.canvas.left(), before.canvas.left());
}

}  // namespace
}  // namespace kandrel

namespace kandrel {
namespace {

TEST(MainWindow, FileMenuSavesAndOpensThroughTheDialog) {
    QTemporaryDir dir;
    // The name holds a non-ASCII character and a space, so the dialog's path must pass through
    // unchanged.
    const std::string path = dir.filePath("窗 1.kdb").toStdString();
    MainWindow w("");
    test::FakeFileDialog dialog;
    w.SetFileDialogPort(&dialog);
    w.Table().AppendEntity(EntityType::Frame, 10, 10, 200, 150, 1);
    w.Table().FillReferenceRowIfEmpty(10, 200);
    // Each dialog request takes the next queued answer, so one answer is pushed before each of the
    // two requests.
    dialog.answers.push_back(path);
    w.Bench().actions.Trigger(action::kSaveDrawingAs);
    ASSERT_EQ(dialog.requests.size(), 1u);
    EXPECT_EQ(dialog.requests[0].mode, FileDialogRequest::Save);
    EXPECT_EQ(w.State().drawingPath, path);

    MainWindow other("");
    other.SetFileDialogPort(&dialog);
    dialog.answers.push_back(path);
    other.Bench().actions.Trigger(action::kOpenDrawing);
    EXPECT_EQ(other.State().drawingPath, path);
    // The opened table holds the reference row plus the frame, whose right edge reads back as the
    // text "200".
    ASSERT_EQ(other.Table().RowCount(), 2);
    EXPECT_EQ(other.Table().Read(1, kKindName), "外框");
    EXPECT_EQ(other.Table().Read(1, kX2), "200");
}

}  // namespace
}  // namespace kandrel
