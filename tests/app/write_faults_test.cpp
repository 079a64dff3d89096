// Every writer of the program against a failing disk, injected at the write seam: the disk full
// after a few bytes, an I/O error half way, short writes, a failing sync, close or rename. Each
// writer says that it failed (or, for short writes, writes the whole file); the older file of
// that name keeps every byte, a hard link stays a link, and nothing is left beside it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>

#include "app/autosave.h"
#include "batch/convert.h"
#include "batch/cut_command.h"
#include "batch/shop_command.h"
#include "commands/file_commands.h"
#include "cutting/cutting_window.h"
#include "cutting/cutting_fakes.h"
#include "cutting/docx_report.h"
#include "document/kdb_file.h"
#include "document/safe_write.h"
#include "engineering/check_report.h"
#include "output/bitmap_export.h"
#include "output/drawing_picture.h"
#include "output/dxf_cad_automation.h"
#include "output/export_commands.h"
#include "shop/profile_library.h"
#include "shop/sample_job.h"
#include "shop/takeoff_window.h"
#include "support/fake_workbench_ports.h"

namespace kandrel {
namespace {

// Each value selects one failure that FaultyDisk injects at the write seam.
enum class Fault { FullDisk, IoError, ShortWrites, SyncFails, CloseFails, RenameFails };

// The final return only covers a value outside the enumeration.
const char* NameOf(Fault f) {
    switch (f) {
        case Fault::FullDisk: return "full disk";
        case Fault::IoError: return "I/O error";
        case Fault::ShortWrites: return "short writes";
        case Fault::SyncFails: return "fsync fails";
        case Fault::CloseFails: return "close fails";
        case Fault::RenameFails: return "rename fails";
    }
    return "";
}

// The disk as the fault makes it: a full one takes a few bytes and then no more (the last write
// short), and refuses to reserve more than that.
class FaultyDisk : public WriteCalls {
public:
    explicit FaultyDisk(Fault fault) : fault_(fault) {}
    // Short writes pass on half of each request, at least one byte: 10 bytes become 5, and 1 stays
    // 1. A writer must therefore loop. Full-disk and I/O-error disks share a 16-byte budget over
    // all calls. Writes of 10 then 10 go through as 10, then a short 6, and the third write fails
    // with ENOSPC or EIO.
    ssize_t Write(int fd, const void* data, size_t size) override {
        ++calls;
        if (fault_ == Fault::ShortWrites) return ::write(fd, data, size > 1 ? size / 2 : size);
        if (fault_ != Fault::FullDisk && fault_ != Fault::IoError) return ::write(fd, data, size);
        if (written_ >= kRoom) {
            errno = fault_ == Fault::FullDisk ? ENOSPC : EIO;
            return -1;
        }
        const ssize_t n = ::write(fd, data, std::min(size, kRoom - written_));
        if (n > 0) written_ += static_cast<size_t>(n);
        return n;
    }
    // posix_fallocate reports its error as the return value, not through errno. The full disk does
    // the same, refusing any reservation over 16 bytes.
    int Reserve(int fd, off_t length) override {
        ++calls;
        if (fault_ == Fault::FullDisk && static_cast<size_t>(length) > kRoom) return ENOSPC;
        return ::posix_fallocate(fd, 0, length);
    }
    int Sync(int fd) override { return Fail(Fault::SyncFails) ? -1 : ::fsync(fd); }
    // The real close always runs first, so the descriptor is released even when a failure is
    // reported.
    int Close(int fd) override {
        const int result = ::close(fd);
        return Fail(Fault::CloseFails) ? -1 : result;
    }
    int Rename(const char* from, const char* to) override {
        return Fail(Fault::RenameFails) ? -1 : ::rename(from, to);
    }
    // Counts every call into the seam, including sync, close and rename. A count above zero shows
    // that the writer went through the seam.
    int calls = 0;

private:
    // Each writer's unfaulted file is checked to exceed these 16 bytes, so the full-disk and I/O
    // faults are sure to interrupt it.
    static constexpr size_t kRoom = 16;
    // Only the selected fault fails, with errno set to EIO; the other calls pass through to the
    // real system call.
    bool Fail(Fault f) {
        ++calls;
        if (fault_ != f) return false;
        errno = EIO;
        return true;
    }
    Fault fault_;
    size_t written_ = 0;
};

std::string Read(const QString& path) {
    QFile f(path);
    // A placeholder instead of an empty string means a missing file never equals expected content.
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : "<unreadable>";
}

// Hidden and system entries are included, so a leftover dot-named temporary file changes the
// listing.
QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// A writer of the program: writes `path` as the user or the command line asks, and returns the
// failure it reported ("" when it reported none).
struct Writer {
    const char* name;
    const char* extension;
    std::function<std::string(const std::string& path)> write;
};

// Everything the writers need, around a small job drawing.
// A wind/thermal report with a table, enough to go through both of its writers.
CheckReport CheckReportOfTests() {
    CheckReport report{"风压计算书", {}};
    report.blocks.push_back({ReportBlock::Kind::Heading, "结论", {}, {}});
    report.blocks.push_back(
        {ReportBlock::Kind::Table, "", {{"杆件", "结论"}, {"竖梃1", "满足"}}, {}});
    return report;
}

struct Desk : test::WiredBench {
    QTemporaryDir inputs;
    ProfileLibrary library{inputs.filePath("profiles.sqlite").toStdString()};
    ImageCanvas picture{kPictureCanvasInitialSize, kPictureCanvasInitialSize};
    testing::FakeMessages cuttingMessages;
    testing::RecordingBackend reports;
    std::string drawing = inputs.filePath("job.kdb").toStdString();
    std::string cutList = inputs.filePath("list.csv").toStdString();

    // The sample job is saved as the drawing the converter and shop commands read. The cut list,
    // with CRLF lines of 1500×4 and 900×3, is written before any seam is in place.
    Desk() {
        table = test::SampleJob();
        bench.Repaint();
        EXPECT_EQ(SaveTable(table.table(), drawing), 1);
        EXPECT_TRUE(WriteFileSafely(cutList, std::string("长度,根数\r\n1500,4\r\n900,3\r\n")).written);
    }

    // The last message shown since `before`, or "".
    std::string NewMessage(size_t before) const {
        return messages.shown.size() > before ? messages.shown.back().text : std::string();
    }
    // The file dialog answers with `path`, and a writer's failure is the message it showed while
    // `act` ran.
    std::string Through(const std::string& path, const std::function<void()>& act) {
        const size_t before = messages.shown.size();
        fileDialog.answers = {path};
        act();
        return NewMessage(before);
    }
    std::string Convert(const std::string& path, ConvertFormat format) {
        ConvertRequest request{drawing, path, format, {}};
        std::string error;
        return RunConvert(request, error) == kConvertOk ? std::string() : error;
    }
    // The four kandrel-cut writers all call this and differ only in the extension of the output
    // path.
    std::string Cut(const std::string& path) {
        CutCommand command;
        std::string log;
        if (!ParseCutArguments({cutList, "--stock", "6000", "--time", "1", "-o", path}, &command,
                               &log))
            return "arguments: " + log;
        return RunCutCommand(command, &log) == 0 ? std::string() : log;
    }
    // kandrel-shop writing one of its papers (labels, saw list) to `path`.
    std::string ShopPaper(std::string ShopRequest::*paper, const std::string& path) {
        ShopRequest request{drawing, {}, {}, {}, {}, inputs.filePath("shop.sqlite").toStdString()};
        // The pointer to member sets the single paper field the caller names; the other outputs
        // stay empty.
        request.*paper = path;
        std::string log;
        return RunShop(request, &log) == kShopOk ? std::string() : log;
    }
    std::string CuttingWindowSave(const std::string& path) {
        test::FakeFileDialog files;
        files.answers = {path};
        CuttingWindow window(nullptr, &cuttingMessages, &reports, &files);
        window.ImportPieces({"6000", {{"1500", "4"}, {"900", "3"}}});
        const size_t before = cuttingMessages.shown.size();
        // Only a button named 保存下料单 is clicked. If none matches, nothing is written, and the size
        // check in the test fails.
        for (QPushButton* button : window.findChildren<QPushButton*>())
            if (button->objectName() == QStringLiteral("保存下料单")) button->click();
        return cuttingMessages.shown.size() > before ? cuttingMessages.shown.back().text : "";
    }

    std::vector<Writer> Writers() {
        const ExportOptions page;
        return {
            {"drawing save", "kdb",
             [this](const std::string& p) {
                 return Through(p, [&] {
                     SaveDrawingAs(table, state, fileDialog, nullptr, &messages);
                 });
             }},
            {"PDF export", "pdf",
             [this, page](const std::string& p) {
                 return Through(p, [&] { ExportPdf(bench, page); });
             }},
            {"DXF export", "dxf",
             [this](const std::string& p) { return Through(p, [&] { ExportDxf(bench); }); }},
            {"PNG export", "png",
             [this, page](const std::string& p) {
                 return Through(p, [&] { ExportPng(bench, page); });
             }},
            {"BMP export", "bmp",
             [this](const std::string& p) {
                 return Through(p, [&] { ExportBitmap(bench, picture); });
             }},
            {"CAD test figure", "dxf",
             [this](const std::string& p) {
                 return Through(p, [&] { ExportCadDrawing(bench); });
             }},
            {"kandrel-convert PDF", "pdf",
             [this](const std::string& p) { return Convert(p, ConvertFormat::Pdf); }},
            {"kandrel-convert DXF", "dxf",
             [this](const std::string& p) { return Convert(p, ConvertFormat::Dxf); }},
            {"kandrel-convert PNG", "png",
             [this](const std::string& p) { return Convert(p, ConvertFormat::Png); }},
            {"kandrel-convert SVG", "svg",
             [this](const std::string& p) { return Convert(p, ConvertFormat::Svg); }},
            {"kandrel-cut JSON", "json", [this](const std::string& p) { return Cut(p); }},
            {"kandrel-cut CSV", "csv", [this](const std::string& p) { return Cut(p); }},
            {"kandrel-cut PDF", "pdf", [this](const std::string& p) { return Cut(p); }},
            {"kandrel-cut Word", "docx", [this](const std::string& p) { return Cut(p); }},
            {"kandrel-shop cut list", "csv",
             [this](const std::string& p) {
                 const ShopRequest request{
                     drawing, p, {}, {}, {}, inputs.filePath("shop.sqlite").toStdString()};
                 std::string log;
                 return RunShop(request, &log) == kShopOk ? std::string() : log;
             }},
            {"kandrel-shop labels", "pdf",
             [this](const std::string& p) { return ShopPaper(&ShopRequest::labels, p); }},
            {"kandrel-shop saw list", "csv",
             [this](const std::string& p) { return ShopPaper(&ShopRequest::sawList, p); }},
            {"kandrel-shop saw list PDF", "pdf",
             [this](const std::string& p) { return ShopPaper(&ShopRequest::sawList, p); }},
            {"cutting window 保存下料单", "csv",
             [this](const std::string& p) { return CuttingWindowSave(p); }},
            {"cutting report", "docx",
             [](const std::string& p) {
                 // The callback always answers true, and Finish returns the failure text or an
                 // empty string.
                 DocxReport report(p, [](const std::string&) { return true; });
                 report.TypeText("型材优化切割下料表");
                 report.NewParagraph();
                 return report.Finish();
             }},
            {"check report Word", "docx",
             [](const std::string& p) { return SaveCheckReport(CheckReportOfTests(), p); }},
            {"check report PDF", "pdf",
             [](const std::string& p) { return SaveCheckReport(CheckReportOfTests(), p); }},
            {"take-off CSV", "csv",
             [this](const std::string& p) {
                 // A new take-off window is built for each write.
                 TakeoffWindow window(bench, library);
                 return Through(p, [&] { window.ExportCsv(); });
             }},
            {"take-off Word", "docx",
             [this](const std::string& p) {
                 TakeoffWindow window(bench, library);
                 return Through(p, [&] { window.ExportDocx(); });
             }},
        };
    }
};

TEST(WriteFaults, EveryWriterKeepsTheOlderFileAndSaysWhy) {
    Desk desk;
    const std::string older = "an older file of that name, which must survive\n";
    for (const Writer& writer : desk.Writers()) {
        // Without a fault each writer writes its file.
        {
            QTemporaryDir out;
            const QString path = out.filePath(QStringLiteral("输出.") + writer.extension);
            const std::string failure = writer.write(path.toStdString());
            ASSERT_EQ(failure, "") << writer.name;
            // More than 16 bytes ensures the full-disk and I/O faults really cut this file short.
            ASSERT_GT(QFile(path).size(), 16) << writer.name;
        }
        for (Fault fault : {Fault::FullDisk, Fault::IoError, Fault::ShortWrites, Fault::SyncFails,
                            Fault::CloseFails, Fault::RenameFails}) {
            // Replaced by rename, or (a hard link) rewritten in place.
            for (bool linked : {false, true}) {
                SCOPED_TRACE(std::string(writer.name) + ", " + NameOf(fault) +
                             (linked ? ", hard-linked file" : ", plain file"));
                QTemporaryDir out;
                const QString path = out.filePath(QStringLiteral("输出.") + writer.extension);
                // The older file is written with the real system calls, before any seam is in
                // place.
                ASSERT_TRUE(WriteFileSafely(path.toStdString(), older).written);
                const QString link = out.filePath("link");
                if (linked) {
                    // The link shares the inode with path. The inode check below shows the writer
                    // rewrote it in place instead of renaming a new file over it.
                    ASSERT_EQ(::link(QFile::encodeName(path), QFile::encodeName(link)), 0);
                }
                // The listing before the write must equal the one after, so no temporary file may
                // stay behind and none may vanish.
                const QStringList before = Entries(out.path());
                struct stat old {};
                ASSERT_EQ(::stat(QFile::encodeName(path), &old), 0);

                FaultyDisk disk(fault);
                std::string failure;
                {
                    // Only the writer runs while the faulty disk is in place; the checks below
                    // read through Qt and plain system calls.
                    ScopedWriteCalls seam(disk);
                    failure = writer.write(path.toStdString());
                }
                EXPECT_GT(disk.calls, 0) << "the writer went round the safe writer";
                // Short writes must be completed by looping. A failed rename cannot touch a
                // hard-linked file, which is rewritten in place. Every other fault must be
                // reported, and the older bytes kept.
                const bool written = fault == Fault::ShortWrites ||
                                     (fault == Fault::RenameFails && linked);
                if (written) {
                    EXPECT_EQ(failure, "");
                    EXPECT_NE(Read(path), older);
                    EXPECT_GT(Read(path).size(), 16u);
                } else {
                    EXPECT_NE(failure, "") << "a failure reported as success";
                    // Full disk maps to ENOSPC. Every other reported fault set errno to EIO.
                    const std::string reason = WriteFailureReason(
                        fault == Fault::FullDisk ? ENOSPC : EIO);
                    EXPECT_NE(failure.find(reason), std::string::npos) << failure;
                    EXPECT_EQ(Read(path), older);
                }
                EXPECT_EQ(Entries(out.path()), before);
                if (linked) {
                    struct stat now {};
                    ASSERT_EQ(::stat(QFile::encodeName(path), &now), 0);
                    EXPECT_EQ(now.st_ino, old.st_ino);
                    EXPECT_EQ(Read(link), Read(path));
                }
            }
        }
    }
}

// The autosave says nothing, but a failed write must not cost the copy it already has.
TEST(WriteFaults, AutosaveKeepsItsLastGoodCopy) {
    Desk desk;
    QTemporaryDir state;
    Autosave saver(desk.bench, state.filePath("autosave"), 60000);
    desk.state.drawingPath = desk.drawing;
    // Each edit appends a frame, so every WriteNow has a changed drawing to write.
    auto edit = [&] {
        desk.bench.Edit("外框", [&] {
            desk.table.AppendEntity(EntityType::Frame, 10, 10, 60, 60, desk.table.NextUnitNo());
        });
    };
    edit();
    // This first write, on the real disk, gives the good copy and its .info file.
    saver.WriteNow();
    const QString copy = saver.WrittenFile();
    ASSERT_FALSE(copy.isEmpty());
    const std::string good = Read(copy), info = Read(copy + ".info");
    const QStringList before = Entries(state.filePath("autosave"));
    // Short writes are left out because they complete the file and would replace the good copy.
    for (Fault fault : {Fault::FullDisk, Fault::IoError, Fault::SyncFails, Fault::CloseFails,
                        Fault::RenameFails}) {
        SCOPED_TRACE(NameOf(fault));
        edit();
        FaultyDisk disk(fault);
        {
            ScopedWriteCalls seam(disk);
            saver.WriteNow();
        }
        EXPECT_EQ(Read(copy), good);
        EXPECT_EQ(Read(copy + ".info"), info);
        EXPECT_EQ(Entries(state.filePath("autosave")), before);
    }
    // Back on the real disk the copy changes. This shows the saver still writes, so the unchanged
    // copy above came from the faults.
    saver.WriteNow();
    EXPECT_NE(Read(copy), good);
}

}  // namespace
}  // namespace kandrel
