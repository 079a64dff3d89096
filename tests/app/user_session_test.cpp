// A user's session through the real main window: typed drawing, save and reopen, damaged
// files, and every menu entry and toolbar button once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "app/main_window.h"
#include "commands/action_registry.h"
#include "document/kdb_file.h"
#include "support/fake_ports.h"
#include "support/command_typing.h"

namespace kandrel {
namespace {

using test::Type;

// A window with a typed, centred frame.
void DrawSample(MainWindow& w) {
    // The @ form gives the second corner relative to the first.
    Type(w, "w");
    Type(w, "0,0");
    Type(w, "@1500,1200");
    Type(w, "j");
}

// The main window with its dialogs and message boxes answered by fakes, holding the sample.
struct Session {
    // The fakes are declared before the window, so they are built first and destroyed last; the
    // window never points to a destroyed port.
    test::FakeFileDialog dialog;
    test::FakeMessages messages;
    MainWindow w{""};
    // Tests that trigger toolbars or exports pass true to show the window; the others keep it
    // hidden.
    explicit Session(bool shown) {
        w.SetFileDialogPort(&dialog);
        w.SetMessagePort(&messages);
        if (shown) w.show();
        DrawSample(w);
    }
};

// A failed open returns only from this helper; the test continues and is marked failed.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The Chinese file name makes the save and open paths carry non-ASCII characters.
TEST(UserSession, TypedFrameSavesAndReopensCellForCell) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("窗.kdb").toStdString();
    MainWindow w("");
    test::FakeFileDialog dialog;
    w.SetFileDialogPort(&dialog);
    DrawSample(w);
    ASSERT_EQ(w.Table().RowCount(), 2);
    dialog.answers.push_back(path);
    w.Bench().actions.Trigger(action::kSaveDrawingAs);
    // Comparing the serialised tables checks every cell, not only the row count.
    const std::string saved = TableToBytes(w.Table().table());

    MainWindow other("");
    other.SetFileDialogPort(&dialog);
    dialog.answers.push_back(path);
    other.Bench().actions.Trigger(action::kOpenDrawing);
    EXPECT_EQ(TableToBytes(other.Table().table()), saved);
}

TEST(UserSession, DamagedFilesChangeNothing) {
    QTemporaryDir dir;
    Session session(false);
    auto& [dialog, messages, w] = session;
    const std::string good = dir.filePath("good.kdb").toStdString();
    // SaveTable reports success as 1.
    ASSERT_EQ(SaveTable(w.Table().table(), good), 1);
    QFile gf(QString::fromStdString(good));
    ASSERT_TRUE(gf.open(QIODevice::ReadOnly));
    const QByteArray bytes = gf.readAll();

    QByteArray random(4096, '\0');
    // The bytes are deterministic, so a failure repeats exactly: i=0 gives 13 and i=1 gives 7932 %
    // 251 = 151. No value reaches 251.
    for (int i = 0; i < random.size(); ++i) random[i] = char((i * 7919 + 13) % 251);
    QByteArray magicRandom = random;
    // With the magic in front, the reader cannot reject the file by its signature and must reject
    // the body.
    magicRandom.replace(0, 4, "EGRD");
    const struct {
        const char* name;
        QByteArray content;
    } files[] = {
        {"truncated.kdb", bytes.left(bytes.size() - 7)},
        {"half.kdb", bytes.left(bytes.size() / 2)},
        {"random.kdb", random},
        {"magic.kdb", magicRandom},
        {"empty.kdb", QByteArray()},
    };
    std::vector<std::string> paths;
    for (const auto& f : files) {
        WriteFile(dir.filePath(f.name), f.content);
        paths.push_back(dir.filePath(f.name).toStdString());
    }
    // A directory named like a drawing, and a path never created, join the five damaged files.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.kdb"));
    paths.push_back(dir.filePath("folder.kdb").toStdString());
    paths.push_back(dir.filePath("missing.kdb").toStdString());

    // The window now holds a drawing at path good, which each failed open must leave in place.
    w.State().drawingPath = good;
    w.Bench().History().MarkSaved();  // the drawing is the file just written
    const std::string before = TableToBytes(w.Table().table());
    const QImage picture = w.Canvas().Image();
    for (const std::string& p : paths) {
        dialog.answers.push_back(p);
        // Clearing per path means the one message counted below belongs to this path, and it must
        // name the path.
        messages.shown.clear();
        w.Bench().actions.Trigger(action::kOpenDrawing);
        EXPECT_EQ(TableToBytes(w.Table().table()), before) << p;
        EXPECT_EQ(w.Canvas().Image(), picture) << p;
        // Saving next must not overwrite the file that failed to open.
        EXPECT_EQ(w.State().drawingPath, good);
        ASSERT_EQ(messages.shown.size(), 1u) << p;
        EXPECT_NE(messages.shown[0].text.find(p), std::string::npos);
    }
}

// Closes whatever modal window a handler opened, so that each entry can be tried in turn.
void CloseModalsSoon() {
    // The timer re-arms itself, so every 50 ms, for as long as an event loop runs, any open modal
    // is closed. A dialog's own nested loop runs these timers, so each trigger returns.
    QTimer::singleShot(50, [] {
        if (QWidget* m = QApplication::activeModalWidget()) m->close();
        CloseModalsSoon();
    });
}

TEST(UserSession, EveryMenuEntryAndToolbarButtonOnce) {
    Session session(true);
    MainWindow& w = session.w;
    CloseModalsSoon();
    std::vector<QAction*> actions;
    // Each top-level menu-bar action carries a menu, whose entries are collected alongside both
    // toolbars.
    for (QAction* menu : w.menuBar()->actions())
        for (QAction* a : menu->menu()->actions()) actions.push_back(a);
    for (QToolBar* bar : {w.FileToolbar(), w.DrawingToolbar()})
        for (QAction* a : bar->actions()) actions.push_back(a);
    for (QAction* a : actions) {
        if (a->isSeparator()) continue;
        SCOPED_TRACE(a->text().toStdString());
        a->trigger();
        // Escape in the command input ends any command the action started, so the next entry
        // starts from idle.
        QTest::keyClick(w.CommandInput(), Qt::Key_Escape);
    }
}

TEST(UserSession, BitmapAndCadExportOfATypedDrawing) {
    QTemporaryDir dir;
    Session session(true);
    auto& [dialog, messages, w] = session;
    const QString bmp = dir.filePath("窗.bmp"), dxf = dir.filePath("窗.dxf");
    dialog.answers.push_back(bmp.toStdString());
    w.Bench().actions.Trigger(action::kSaveBitmap);
    QImage picture(bmp);
    EXPECT_FALSE(picture.isNull());
    EXPECT_GT(picture.width(), 100);
    dialog.answers.push_back(dxf.toStdString());
    w.Bench().actions.Trigger(action::kExportCad);
    EXPECT_TRUE(QFile::exists(dxf));
    // Successful exports show no message.
    EXPECT_TRUE(messages.shown.empty());
    // A path that cannot be written: a message or nothing, never a crash.
    dialog.answers.push_back(dir.filePath("no/such/dir/a.bmp").toStdString());
    w.Bench().actions.Trigger(action::kSaveBitmap);
    dialog.answers.push_back(dir.filePath("no/such/dir/a.dxf").toStdString());
    w.Bench().actions.Trigger(action::kExportCad);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_NE(messages.shown[0].text.find("a.bmp"), std::string::npos);
    EXPECT_NE(messages.shown[1].text.find("a.dxf"), std::string::npos);
}

}  // namespace
}  // namespace kandrel
