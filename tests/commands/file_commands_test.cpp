// Open, save and save as with a recording file dialog.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "commands/file_commands.h"
#include "document/drawing_file.h"
#include "document/kdb_file.h"
#include "document/safe_write.h"
#include "support/fake_workbench_ports.h"

namespace kandrel {
namespace {

class FakeFileDialog : public FileDialogPort {
public:
    std::optional<std::string> answer;  // nullopt: the user cancels
    std::vector<FileDialogRequest> requests;
    std::optional<std::string> Show(const FileDialogRequest& request) override {
        requests.push_back(request);
        return answer;
    }
};

struct Fixture {
    QTemporaryDir dir;
    EntityTable table;
    DrawingState state;
    FakeFileDialog dialog;
    ImageCanvas canvas{400, 300};
    test::FakeCommandBox commandBox;
    test::FakeCommandLog commandLog;
    test::FakeStatusBar statusBar;
    test::FakeTimer timer;
    test::FakeMessages messages;
    test::FakePanel panel;
    Workbench bench{table, state, canvas,
                    Ports{commandBox, commandLog, statusBar, timer, messages, dialog}};

    Fixture() {
        table.AppendEntity(EntityType::Frame, 0, 0, 1000, 500, 1);
        state.drawingPath = "/earlier/drawing.kdb";
        bench.SetPanel(&panel);
        canvas.Clear();
    }
    std::string Path(const char* name) const { return (dir.path() + "/" + name).toStdString(); }
    // Whether anything but background shows in the canvas's top-left corner.
    bool CornerDrawn() const {
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 80; ++x)
                if (canvas.ReadPixel(x, y) != 0xFFFFFF) return true;
        return false;
    }
};

bool Exists(const std::string& path) { return QFile::exists(QString::fromStdString(path)); }

std::string ReadBytes(const std::string& path) {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

TEST(FileCommands, SaveAsAsksWithTheDrawingDialogAndKeepsThePath) {
    Fixture f;
    f.dialog.answer = f.Path("门窗.kdb");
    EXPECT_TRUE(SaveDrawingAs(f.table, f.state, f.dialog));
    ASSERT_EQ(f.dialog.requests.size(), 1u);
    const FileDialogRequest& r = f.dialog.requests[0];
    EXPECT_EQ(r.mode, FileDialogRequest::Save);
    EXPECT_EQ(r.filter, "图形（*.kdb）|*.kdb");
    EXPECT_EQ(r.defaultExtension, "kdb");
    EXPECT_EQ(r.fileName, "Drawing_kd");
    EXPECT_EQ(f.state.drawingPath, f.Path("门窗.kdb"));
    EntityTable loaded;
    ViewTransform view;
    ASSERT_EQ(LoadDrawing(loaded, view, f.state.drawingPath), 1);
    EXPECT_TRUE(loaded.table() == f.table.table());
    EXPECT_EQ(view, f.state.view);
}

TEST(FileCommands, CancellingSaveAsWritesNothing) {
    Fixture f;
    f.state.drawingPath.clear();
    EXPECT_FALSE(SaveDrawing(f.table, f.state, f.dialog));  // no path: save asks
    EXPECT_EQ(f.dialog.requests.size(), 1u);
    EXPECT_EQ(f.state.drawingPath, "");
    EXPECT_TRUE(QDir(f.dir.path()).isEmpty());
}

TEST(FileCommands, SaveWritesToTheDrawingPathWithoutAsking) {
    Fixture f;
    f.state.drawingPath = f.Path("a.kdb");
    EXPECT_TRUE(SaveDrawing(f.table, f.state, f.dialog));
    EXPECT_TRUE(f.dialog.requests.empty());
    EXPECT_TRUE(Exists(f.Path("a.kdb")));
}

// The path becomes the drawing's only once a file is written there; until then the user hears
// which file failed and why, and the next save still goes to the file that works.
TEST(FileCommands, AFailedSaveSaysWhyAndKeepsTheDrawingPath) {
    Fixture f;
    f.state.drawingPath = f.Path("good.kdb");
    test::FakeMessages messages;
    const std::string bad = f.Path("missing/dir.kdb");
    f.dialog.answer = bad;
    EXPECT_FALSE(SaveDrawingAs(f.table, f.state, f.dialog, {}, &messages));
    EXPECT_EQ(f.state.drawingPath, f.Path("good.kdb"));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].text.find(bad), std::string::npos);
    EXPECT_NE(messages.shown[0].text.find(WriteFailureReason(ENOENT)), std::string::npos);
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Warning);

    EXPECT_TRUE(SaveDrawing(f.table, f.state, f.dialog, {}, &messages));
    EXPECT_TRUE(Exists(f.Path("good.kdb")));

    // A drawing path that stopped working: said every time, never silently.
    f.state.drawingPath = f.Path("good.kdb/inside.kdb");
    EXPECT_FALSE(SaveDrawing(f.table, f.state, f.dialog, {}, &messages));
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_NE(messages.shown[1].text.find(f.state.drawingPath), std::string::npos);
    EXPECT_NE(messages.shown[1].text.find(WriteFailureReason(ENOTDIR)), std::string::npos);
}

// Another program replaced the drawing's file after it was opened or last saved: the save
// asks before writing over it, and only the user's yes overwrites.
TEST(FileCommands, SaveAsksBeforeOverwritingAFileChangedOnDisk) {
    Fixture f;
    const std::string path = f.Path("shared.kdb");
    EntityTable theirs;
    theirs.AppendText(5, 5, "他们的", 0, 9);  // a file holds pixels
    ASSERT_EQ(SaveTable(theirs.table(), path), 1);
    f.dialog.answer = path;
    ASSERT_TRUE(OpenDrawing(f.bench));
    test::FakeMessages messages;
    EXPECT_TRUE(SaveDrawing(f.table, f.state, f.dialog, {}, &messages));  // unchanged: no question
    EXPECT_TRUE(SaveDrawing(f.table, f.state, f.dialog, {}, &messages));  // our own save
    EXPECT_TRUE(messages.shown.empty());

    f.table.AppendEntity(EntityType::Frame, 0, 0, 1000, 500, 1);
    const auto replaceOnDisk = [&] {
        EntityTable other;
        other.AppendText(1, 1, "另一个程序", 0, 9);
        ASSERT_EQ(SaveTable(other.table(), path), 1);  // a new file under the old name
    };
    replaceOnDisk();
    const std::string onDisk = ReadBytes(path);
    messages.answers = {MessageAnswer::No};
    EXPECT_FALSE(SaveDrawing(f.table, f.state, f.dialog, {}, &messages));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].text.find(path), std::string::npos);
    EXPECT_EQ(messages.shown[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(ReadBytes(path), onDisk);

    messages.answers = {MessageAnswer::Yes};
    EXPECT_TRUE(SaveDrawing(f.table, f.state, f.dialog, {}, &messages));
    EXPECT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(ReadBytes(path), DrawingToBytes(f.table, f.state.view));
    EXPECT_TRUE(SaveDrawing(f.table, f.state, f.dialog, {}, &messages));  // ours again
    EXPECT_EQ(messages.shown.size(), 2u);

    // A file deleted meanwhile is simply written again.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(path)));
    EXPECT_TRUE(SaveDrawing(f.table, f.state, f.dialog, {}, &messages));
    EXPECT_EQ(messages.shown.size(), 2u);
}

TEST(FileCommands, OpenReplacesTheDrawingAndRepaints) {
    Fixture f;
    EntityTable other;
    other.AppendText(5, 5, "文字内容", 0, 9);  // pixels in the file
    ASSERT_EQ(SaveTable(other.table(), f.Path("other.kdb")), 1);
    f.dialog.answer = f.Path("other.kdb");
    // A selection of the replaced drawing must not fall on the new drawing's rows.
    f.state.selectionMarks = {1};
    EXPECT_TRUE(OpenDrawing(f.bench));
    EXPECT_TRUE(f.state.selectionMarks.empty());
    ASSERT_EQ(f.dialog.requests.size(), 1u);
    EXPECT_EQ(f.dialog.requests[0].mode, FileDialogRequest::Open);
    EXPECT_EQ(f.dialog.requests[0].filter, "图形（*.kdb）|*.kdb");
    EXPECT_EQ(f.dialog.requests[0].fileName, "");
    EXPECT_EQ(f.state.drawingPath, f.Path("other.kdb"));
    EXPECT_TRUE(f.CornerDrawn());
    EXPECT_EQ(f.panel.cleared, 1);
    // The file's pixels at scale 1 are the drawing's millimetres / 10.
    EXPECT_EQ(f.table.Read(1, kX1), "50");
    EXPECT_EQ(f.table.Read(1, kUnitNo), "文字内容");
}

TEST(FileCommands, OpenWidensNarrowTables) {
    for (auto [stored, opened] : {std::pair{9, 11}, {10, 10}, {12, 12}}) {
        Fixture f;
        EntityTable narrow;
        narrow.table().SetColumnCount(stored);
        ASSERT_EQ(SaveTable(narrow.table(), f.Path("n.kdb")), 1);
        f.dialog.answer = f.Path("n.kdb");
        ASSERT_TRUE(OpenDrawing(f.bench));
        EXPECT_EQ(f.table.ColumnCount(), opened) << stored;
    }
}

TEST(FileCommands, ADrawingWithoutRowsOpensWithRowZeroAsANewDrawingHasIt) {
    Fixture f;
    Table empty;
    empty.SetColumnCount(16);  // 540 bytes: the smallest file there is
    empty.SetRowCount(0);
    ASSERT_EQ(SaveTable(empty, f.Path("empty.kdb")), 1);
    f.dialog.answer = f.Path("empty.kdb");
    ASSERT_TRUE(OpenDrawing(f.bench));
    ASSERT_EQ(f.table.RowCount(), 1);
    EXPECT_EQ(f.table.table().RowHeight(0), EntityTable().table().RowHeight(0));
    // The first frame becomes row 1 and fills the reference row, as in a new drawing.
    EXPECT_EQ(f.table.AppendEntity(EntityType::Frame, 0, 0, 1500, 1200, 1), 1);
    f.table.FillReferenceRowIfEmpty(0, 1500);
    EXPECT_EQ(f.table.Read(0, kRefWidth), "150");
}

TEST(FileCommands, CancelledOrFailedOpenChangesNoDrawing) {
    Fixture f;
    const EntityTable before = f.table;
    EXPECT_FALSE(OpenDrawing(f.bench));  // cancelled
    EXPECT_EQ(f.state.drawingPath, "/earlier/drawing.kdb");

    QFile bad(QString::fromStdString(f.Path("bad.kdb")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(QByteArray(600, 'x'));
    bad.close();
    f.dialog.answer = f.Path("bad.kdb");
    test::FakeMessages& messages = f.messages;
    f.state.selectionMarks = {1};
    EXPECT_FALSE(OpenDrawing(f.bench));
    // The path stays: a following save must not write over the file that failed to open.
    EXPECT_EQ(f.state.drawingPath, "/earlier/drawing.kdb");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].text.find(f.Path("bad.kdb")), std::string::npos);
    EXPECT_EQ(f.state.selectionMarks, std::vector<int>{1});
    EXPECT_FALSE(f.CornerDrawn());
    EXPECT_EQ(f.panel.cleared, 0);
    EXPECT_TRUE(f.table.table() == before.table());
}

}  // namespace
}  // namespace kandrel
