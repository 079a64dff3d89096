// "请输入文本": the content of a text entity, edited or imported, written unchanged.
#include "commands/text_content_window.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "commands/text_import.h"
#include "document/text_codec.h"
#include "properties/property_panel.h"
#include "support/fake_ports.h"

namespace kandrel {
namespace {

// Puts a text entity holding "old text" in the table, refreshes the panel and moves the grid
// cursor to the content row, so a window opened on the panel starts from that text.
struct ContentFixture : test::BenchFixture {
    PropertyPanel panel{bench};
    int row = 0;
    ContentFixture() {
        row = table.AppendText(100, 100, "old text", 0, 12);
        panel.CanvasLostFocus();
        panel.GridCursorMoved(0, 1);  // the content row
    }
};

// Writes the bytes exactly as given, with no encoding applied, so each case sets its own byte
// order mark, line ends and encoding; returns the file's path.
std::string WriteFile(const QTemporaryDir& dir, const char* name, const std::string& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path.toStdString();
}

TEST(TextContentWindow, ShowsTheContentAndWritesItUnchangedOnOk) {
    ContentFixture f;
    TextContentWindow window(f.panel, f.bench);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("请输入文本"));
    EXPECT_EQ(window.size(), QSize(380, 389));
    EXPECT_EQ(window.TextBox()->toPlainText(), QStringLiteral("old text"));
    EXPECT_EQ(window.ImportButton()->text(), QStringLiteral("导入文本"));

    window.TextBox()->setPlainText(QStringLiteral("Hello: World"));
    // Cancel rejects the dialog and leaves the stored text as it was; text rows keep their words
    // in the UnitNo column.
    window.CancelButton()->click();
    EXPECT_EQ(f.table.Read(f.row, kUnitNo), "old text");
    EXPECT_EQ(window.result(), QDialog::Rejected);

    TextContentWindow again(f.panel, f.bench);
    again.TextBox()->setPlainText(QStringLiteral("Hello: World"));
    // A fresh window's OK writes the edited text unchanged, capitals and colon included, and the
    // panel's first row shows it at once.
    again.OkButton()->click();
    EXPECT_EQ(again.result(), QDialog::Accepted);
    EXPECT_EQ(f.table.Read(f.row, kUnitNo), "Hello: World");
    EXPECT_EQ(f.panel.Grid()[0].value, "Hello: World");
}

TEST(TextContentWindow, ImportTakesTextFilesAndRefusesTheRestWithAMessage) {
    QTemporaryDir dir;
    // A UTF-8 file with a byte order mark and CRLF line ends; its case expects the mark dropped
    // and each CRLF turned into one newline.
    const std::string utf8 = WriteFile(dir, "a.txt", "\xEF\xBB\xBF门窗 A:1\r\nB");
    const std::string gbk = WriteFile(dir, "b.txt", EncodeGbk("外框 W"));
    const std::string binary = WriteFile(dir, "c.txt", std::string("PNG\0\x01\x02", 6));
    // One byte over the import limit is refused, while the file of exactly the limit is taken
    // whole.
    const std::string huge = WriteFile(dir, "d.txt", std::string(kTextImportLimit + 1, 'x'));
    const std::string exact = WriteFile(dir, "e.txt", std::string(kTextImportLimit, 'y'));
    const std::string missing = dir.filePath("none.txt").toStdString();
    const std::string folder = dir.path().toStdString();

    const struct {
        std::string path;
        QString expected;  // the text box afterwards
        // A null message stands for the unreadable-file message naming the path, which covers the
        // missing file and the folder.
        const char* message;
    } cases[] = {
        {utf8, QStringLiteral("门窗 A:1\nB"), nullptr},
        {gbk, QStringLiteral("外框 W"), nullptr},
        {exact, QString(kTextImportLimit, 'y'), nullptr},
        {binary, QStringLiteral("old text"), "所选文件不是文本文件，不能导入。"},
        {huge, QStringLiteral("old text"), "文件太大，不能导入（文本文件最大 64 KB）。"},
        {missing, QStringLiteral("old text"), nullptr},
        {folder, QStringLiteral("old text"), nullptr},
    };
    for (const auto& c : cases) {
        ContentFixture f;
        // Each case queues one answer for the fake file dialog and expects exactly one open
        // request, using the text-file filter.
        f.fileDialog.answers.push_back(c.path);
        TextContentWindow window(f.panel, f.bench);
        window.ImportButton()->click();
        ASSERT_EQ(f.fileDialog.requests.size(), 1u);
        EXPECT_EQ(f.fileDialog.requests[0].filter, "文本（*.txt）|*.txt");
        EXPECT_EQ(f.fileDialog.requests[0].mode, FileDialogRequest::Open);
        EXPECT_EQ(window.TextBox()->toPlainText(), c.expected) << c.path;
        // A case counts as refused when the box still shows the old text, and then exactly one
        // message must have been shown.
        const bool refused = c.expected == QStringLiteral("old text");
        ASSERT_EQ(f.messages.shown.size(), refused ? 1u : 0u) << c.path;
        if (refused) {
            const std::string text = f.messages.shown[0].text;
            EXPECT_EQ(text, c.message ? c.message : "无法读取文件：" + c.path);
        }
        // Nothing reaches the drawing before 确定.
        EXPECT_EQ(f.table.Read(f.row, kUnitNo), "old text");
    }

    // With no answer queued, the import acts as cancelled: the box keeps the old text and no
    // message appears.
    ContentFixture f;  // a cancelled dialog changes nothing
    TextContentWindow window(f.panel, f.bench);
    window.ImportButton()->click();
    EXPECT_EQ(window.TextBox()->toPlainText(), QStringLiteral("old text"));
    EXPECT_TRUE(f.messages.shown.empty());
}

}  // namespace
}  // namespace kandrel
