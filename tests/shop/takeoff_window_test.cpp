// The 下料单 window over the real library: units left out are logged, the selection limits
// the lists, the exports answer a bad path with a message, and one profile's pieces reach the
// cutting window.
#include "shop/takeoff_window.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>

#include "commands/workbench.h"
#include "shop/sample_job.h"
#include "support/fake_workbench_ports.h"

namespace kandrel {
namespace {

struct Job : test::WiredBench {
    QTemporaryDir dir;
    ProfileLibrary library{dir.filePath("profiles.sqlite").toStdString()};
    Job() {
        table = test::SampleJob();
        table.AppendEntity(EntityType::Frame, 4500, 500, 5000, 1000, 3);  // no properties
    }
};

TEST(TakeoffWindow, LogsUnitsLeftOutAndFollowsTheSelection) {
    Job f;
    {
        TakeoffWindow w(f.bench, f.library);
        EXPECT_EQ(w.Sheet().profiles.size(), 6u);
        EXPECT_EQ(w.Tabs()->count(), 5);
        EXPECT_EQ(f.commandLog.Text(), "第3樘 没有指定系列，未计入\r\n");
    }
    // Only the door selected (its frame is row 6).
    f.state.selectionMarks = {0, 0, 0, 0, 0, 1, 0, 0};
    TakeoffWindow door(f.bench, f.library);
    ASSERT_EQ(door.Sheet().profiles.size(), 2u);
    EXPECT_EQ(door.Sheet().profiles[0].code, "M70");
    ASSERT_EQ(door.Sheet().glass.size(), 1u);
    EXPECT_EQ(door.Sheet().glass[0].unit, "M1");
}

TEST(TakeoffWindow, ExportsWriteTheFileOrSayWhichCouldNotBeWritten) {
    Job f;
    TakeoffWindow w(f.bench, f.library);
    const QString docx = f.dir.filePath("汇总.docx"), csv = f.dir.filePath("汇总.csv");
    f.fileDialog.answers = {docx.toStdString(), csv.toStdString(),
                            f.dir.filePath("no/such/a.csv").toStdString()};
    w.ExportDocx();
    w.ExportCsv();
    EXPECT_TRUE(QFile::exists(docx));
    QFile written(csv);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("1500×8"));
    EXPECT_TRUE(f.messages.shown.empty());
    w.ExportCsv();
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_NE(f.messages.shown[0].text.find("no/such/a.csv"), std::string::npos);
    EXPECT_EQ(f.fileDialog.requests[0].defaultExtension, "docx");
}

TEST(TakeoffWindow, OneProfileReachesTheCuttingWindow) {
    Job f;
    TakeoffWindow w(f.bench, f.library);
    const CutImport pieces = CutImportOf(w.Lists(), w.Sheet().profiles[1]);  // T60
    EXPECT_EQ(pieces.stockLength, "6000");
    EXPECT_EQ(pieces.rows, (std::vector<std::pair<std::string, std::string>>{
                               {"1380", "2"}, {"900", "2"}}));
    test::FakeMessages messages;
    CuttingWindow cutting(nullptr, &messages);
    cutting.ImportPieces(pieces);
    ASSERT_EQ(cutting.List().RowCount(), 3);
    EXPECT_EQ(cutting.List().Cell(1, kLengthColumn), "1380");
    EXPECT_EQ(cutting.List().Cell(2, kQuantityColumn), "2");
    EXPECT_TRUE(messages.shown.empty());
    // The drawing's order names the job of the cutting report.
    CutImport named = pieces;
    named.jobName = OrderTitle({"华南门窗", "2026-018", "", "", ""});
    cutting.ImportPieces(named);
    EXPECT_EQ(cutting.findChild<QLineEdit*>(QStringLiteral("工程名称"))->text(),
              QStringLiteral("2026-018 华南门窗"));
    // A piece longer than the stock is refused with the window's own message.
    cutting.ImportPieces({"1000", {{"1380", "2"}, {"880", "2"}}});
    EXPECT_EQ(cutting.List().RowCount(), 2);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, kPieceTooLongMessage);
}

}  // namespace
}  // namespace kandrel
