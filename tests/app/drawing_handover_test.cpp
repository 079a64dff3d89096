// Drawings from outside: the command-line path, files dropped on the main window, the close
// prompt, and where the shell steps run in the start-up sequence.
#include "app/drawing_handover.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include "app/main_window.h"
#include "document/drawing_file.h"
#include "support/fake_ports.h"

namespace kandrel {
namespace {

class Handover : public ::testing::Test {
  protected:
    // A drawing of one frame (two rows), stored with the given number of columns.
    std::string SaveFrame(const QString& name, int columns = kEntityColumns) {
        EntityTable table;
        table.FillReferenceRowIfEmpty(100, 1100);
        table.AppendEntity(EntityType::Frame, 100, 100, 1100, 600, 1);
        table.table().SetColumnCount(columns);
        const std::string path = dir_.filePath(name).toStdString();
        EXPECT_TRUE(WriteDrawingFile(table, ViewTransform{}, path).written);
        return path;
    }
    static bool CanvasBlank(MainWindow& w) {
        const QImage& image = w.Canvas().Image();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255)) return false;
        return true;
    }
    QTemporaryDir dir_;
};

TEST_F(Handover, CommandLinePathSplitAtOneBlankIsJoinedAndOpens) {
    const std::string path = SaveFrame("door a.kdb");
    const QString split = dir_.filePath("door");
    const std::string joined = JoinDrawingPath({"kandrel-cad", split, "a.kdb"});
    EXPECT_EQ(joined, path);
    MainWindow w(joined);
    EXPECT_EQ(w.State().drawingPath, path);
    EXPECT_EQ(w.Table().RowCount(), 2);
    EXPECT_FALSE(CanvasBlank(w));
}

TEST_F(Handover, CommandLinePathWithTwoBlanksArrivesWithOneAndDoesNotOpen) {
    SaveFrame("door  b.kdb");
    // The shell drops the second blank when it splits the unquoted path.
    const std::string joined = JoinDrawingPath({"kandrel-cad", dir_.filePath("door"), "b.kdb"});
    EXPECT_EQ(joined, dir_.filePath("door b.kdb").toStdString());
    MainWindow w(joined);
    EXPECT_EQ(w.Table().RowCount(), 1);
    EXPECT_EQ(w.Table().ColumnCount(), kEntityColumns);
    EXPECT_EQ(w.State().drawingPath, joined);  // a later save writes there
    EXPECT_TRUE(CanvasBlank(w));
    EXPECT_EQ(JoinDrawingPath({"kandrel-cad"}), "");
}

TEST_F(Handover, NarrowFilesAreWidenedAtStartUp) {
    const struct { int stored, opened; } cases[] = {{9, 11}, {10, 10}, {11, 11}};
    for (const auto& c : cases) {
        MainWindow w(SaveFrame(QString("cols%1.kdb").arg(c.stored), c.stored));
        EXPECT_EQ(w.Table().RowCount(), 2) << c.stored;
        EXPECT_EQ(w.Table().ColumnCount(), c.opened) << c.stored;
    }
}

// A drop as the platform delivers it, to the window or to one of its children.
bool Drop(QWidget* target, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    data.setText(urls.isEmpty() ? QString() : urls.first().toString());
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

TEST_F(Handover, DroppedFileOpensAndBecomesTheDrawingPath) {
    const std::string door = SaveFrame("door.kdb");
    const std::string narrow = SaveFrame("narrow.kdb", 9);
    MainWindow w("");
    ASSERT_TRUE(Drop(&w, {QUrl::fromLocalFile(QString::fromStdString(door))}));
    EXPECT_EQ(w.State().drawingPath, door);
    EXPECT_EQ(w.Table().RowCount(), 2);
    EXPECT_FALSE(CanvasBlank(w));

    // Over the command box too, which would otherwise take the name as text; padded as at
    // start-up.
    const QString before = w.CommandInput()->text();
    ASSERT_TRUE(Drop(w.CommandInput(), {QUrl::fromLocalFile(QString::fromStdString(narrow))}));
    EXPECT_EQ(w.State().drawingPath, narrow);
    EXPECT_EQ(w.Table().ColumnCount(), kEntityColumns);
    EXPECT_EQ(w.CommandInput()->text(), before);
}

TEST_F(Handover, DroppedFileThatIsNoDrawingChangesNothing) {
    const std::string door = SaveFrame("door.kdb");
    const QString photo = dir_.filePath("photo.kdb");
    {
        QFile f(photo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("JFIF not a drawing");
    }
    MainWindow w(door);
    test::FakeMessages messages;
    w.SetMessagePort(&messages);
    ASSERT_EQ(w.Table().RowCount(), 2);
    Drop(&w, {QUrl::fromLocalFile(photo)});
    // The user hears why nothing opened.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].text.find(photo.toStdString()), std::string::npos);
    // A later save still goes to the drawing's own file and leaves the photo alone.
    EXPECT_EQ(w.State().drawingPath, door);
    EXPECT_EQ(w.Table().RowCount(), 2);
    // Remote addresses are not files to open.
    EXPECT_FALSE(Drop(&w, {QUrl("https://example.com/door.kdb")}));
    EXPECT_EQ(w.State().drawingPath, door);
}

// Started with a file that is there but no drawing this program reads (another format, or a
// later version): the user hears so, naming the file, and the first save cannot overwrite it.
// A path that names no file yet is kept for that save.
TEST_F(Handover, CommandLineFileThatIsNoDrawingIsReportedAndNotAdopted) {
    const std::string door = SaveFrame("door.kdb");
    std::string later;
    {
        QFile f(QString::fromStdString(door));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        later = f.readAll().toStdString();
        later[4] = 7;  // the version after the newest this program reads
    }
    const struct {
        const char* name;
        std::string bytes;  // empty: no such file
        bool reported;
    } cases[] = {
        {"photo.kdb", "JFIF not a drawing", true},
        {"later.kdb", later, true},
        {"new.kdb", "", false},
    };
    for (const auto& c : cases) {
        const QString path = dir_.filePath(c.name);
        if (!c.bytes.empty()) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes.data(), c.bytes.size());
        }
        test::BenchFixture f;
        f.state.drawingPath = path.toStdString();
        EXPECT_FALSE(OpenCommandLineDrawing(f.bench)) << c.name;
        EXPECT_EQ(f.table.RowCount(), 1) << c.name;
        ASSERT_EQ(f.messages.shown.size(), c.reported ? 1u : 0u) << c.name;
        if (c.reported) {
            EXPECT_NE(f.messages.shown[0].text.find(path.toStdString()), std::string::npos);
            EXPECT_EQ(f.state.drawingPath, "");
        } else {
            EXPECT_EQ(f.state.drawingPath, path.toStdString());
        }
    }
}

// The question names the drawing's own file; yes saves it there (a new drawing asks where)
// and then lets the window close. A save that fails or is cancelled keeps the window open.
TEST_F(Handover, ClosePromptNamesTheFileAndYesSavesThenCloses) {
    const std::string door = SaveFrame("door.kdb");
    const std::string chosen = dir_.filePath("chosen.kdb").toStdString();
    const struct {
        std::string path;
        MessageAnswer answer;
        std::optional<std::string> dialogAnswer;
        const char* asked;
        bool closes;
        int dialogs;
        std::string savedTo;
    } cases[] = {
        {door, MessageAnswer::Yes, {}, "是否将改动保存为 door.kdb？", true, 0, door},
        {"", MessageAnswer::Yes, chosen, "是否将改动保存为 Drawing1？", true, 1, chosen},
        {"", MessageAnswer::Yes, std::nullopt, "是否将改动保存为 Drawing1？", false, 1, ""},
        {door, MessageAnswer::No, {}, "是否将改动保存为 door.kdb？", true, 0, ""},
        {door, MessageAnswer::Cancel, {}, "是否将改动保存为 door.kdb？", false, 0, ""},
    };
    for (const auto& c : cases) {
        QFile::remove(QString::fromStdString(chosen));
        MainWindow w(c.path);
        w.Bench().Edit("外框", [&] { w.Table().AppendEntity(EntityType::Frame, 200, 200, 800, 600, 2); });
        test::FakeMessages messages;
        test::FakeFileDialog dialog;
        messages.answers = {c.answer};
        dialog.answers = {c.dialogAnswer};
        w.SetMessagePort(&messages);
        w.SetFileDialogPort(&dialog);
        w.show();
        EXPECT_EQ(w.close(), c.closes) << c.asked << int(c.answer);
        ASSERT_GE(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].title, "Kandrel_CAD");
        EXPECT_EQ(messages.shown[0].text, c.asked);
        EXPECT_EQ(messages.shown[0].buttons, MessageButtons::YesNoCancel);
        EXPECT_EQ(messages.shown[0].icon, MessageIcon::Warning);
        EXPECT_EQ(dialog.requests.size(), size_t(c.dialogs)) << c.asked;
        if (!c.savedTo.empty()) {
            EntityTable saved;
            ASSERT_EQ(LoadDrawing(saved, c.savedTo), 1);
            EXPECT_TRUE(saved.table() == w.Table().table()) << c.savedTo;
            EXPECT_EQ(w.State().drawingPath, c.savedTo);
        }
        if (!c.closes) {
            EXPECT_TRUE(w.isVisible());
            messages.answers = {MessageAnswer::No};
            EXPECT_TRUE(w.close());
        }
        w.SetMessagePort(nullptr);
        w.SetFileDialogPort(nullptr);
    }
}

// A drawing with no change since it was opened, saved or started closes without a question;
// so does one whose every change was undone.
TEST_F(Handover, AnUnchangedDrawingClosesWithoutAsking) {
    const std::string door = SaveFrame("door.kdb");
    for (const bool editThenUndo : {false, true}) {
        MainWindow w(door);
        test::FakeMessages messages;
        w.SetMessagePort(&messages);
        if (editThenUndo) {
            w.Bench().Edit("外框", [&] { w.Table().AppendEntity(EntityType::Frame, 200, 200, 800, 600, 2); });
            ASSERT_TRUE(w.Bench().History().Undo());
        }
        w.show();
        EXPECT_TRUE(w.close()) << editThenUndo;
        EXPECT_TRUE(messages.shown.empty()) << editThenUndo;
        w.SetMessagePort(nullptr);
    }
}

TEST(ShellSteps, SkinStartsBeforeTheTitleIsSetAndRegistrationAfter) {
    // Each step notes the title of the window under construction at that moment.
    auto title = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "MainWindow") return w->windowTitle();
        return QString("no window");
    };
    std::vector<QString> seen;
    ShellSteps shell;
    shell.startSkin = [&] { seen.push_back("skin " + title()); };
    shell.registerFileType = [&] { seen.push_back("register " + title()); };
    MainWindow w("", shell);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "skin Kandrel_CAD");
    EXPECT_EQ(seen[1], "register " + w.windowTitle());
}

}  // namespace
}  // namespace kandrel
