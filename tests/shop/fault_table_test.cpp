// The faults found when a workshop engineer tried the take-off, one case each: a damaged or
// partial library refused by name, bad series rows refused or listed, formulas that are not
// lengths, bars counted with kerf and trim and paid for whole, fractional lengths in the quick
// plan, an import over a typed list, and .docx entries readable once unpacked.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <quazip/quazip.h>
#include <quazip/quazipfileinfo.h>

#include "../cutting/cutting_fakes.h"
#include "batch/shop_command.h"
#include "commands/workbench.h"
#include "cutting/cutting_window.h"
#include "cutting/docx_report.h"
#include "document/kdb_file.h"
#include "shop/data_centre_window.h"
#include "shop/length_formula.h"
#include "shop/material_sheet.h"
#include "shop/sample_job.h"
#include "shop/takeoff_window.h"
#include "support/fake_ports.h"
#include "support/fake_workbench_ports.h"

namespace kandrel {
namespace {

struct Job : test::WiredBench {
    QTemporaryDir dir;
    std::string Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)).toStdString(); }
    Job() { table = test::SampleJob(); }
};

void Sql(const std::string& path, const char* statement) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fault-edit");
        db.setDatabaseName(QString::fromStdString(path));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(QString::fromUtf8(statement))) << statement;
        db.close();
    }
    QSqlDatabase::removeDatabase("fault-edit");
}

// Row 1: a library missing its rules or with a damaged page gives no list at all, and says
// which file and what to do; xl shows only that message, kandrel-shop exits with bad input.
TEST(FaultTable, DamagedOrPartialLibraryIsRefusedByName) {
    Job f;
    const std::string dropped = f.Path("dropped.sqlite"), torn = f.Path("torn.sqlite");
    { ProfileLibrary make(dropped); }
    Sql(dropped, "DROP TABLE rules");
    {
        ProfileLibrary make(torn);
        // Enough rows that the series spill over several pages.
        for (int i = 0; i < 40; ++i) {
            ProfileSeries s = ExampleSeries()[0];
            s.name = "系列" + std::to_string(i);
            ASSERT_TRUE(make.Save(s));
        }
    }
    {
        QFile file(QString::fromStdString(torn));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_GT(file.size(), 4 * 4096);
        file.seek(3 * 4096);
        file.write(QByteArray(4096, '\x5a'));
    }
    for (const std::string& path : {dropped, torn}) {
        ProfileLibrary library(path);
        EXPECT_FALSE(library.Ok()) << path;
        EXPECT_NE(library.LastError().find(path), std::string::npos) << library.LastError();
        EXPECT_NE(library.LastError().find("备份"), std::string::npos);
        EXPECT_EQ(library.Load("示例60平开窗"), std::nullopt);

        ShopRequest request{f.Path("job.kdb"), f.Path("cut.csv"), {}, {}, {}, path};
        ASSERT_EQ(SaveTable(f.table.table(), request.drawing), 1);
        std::string log;
        EXPECT_EQ(RunShop(request, &log), kShopBadInput);
        EXPECT_NE(log.find(path), std::string::npos);
        EXPECT_FALSE(QFile::exists(QString::fromStdString(request.cutList)));
    }
    EXPECT_NE(ProfileLibrary(dropped).LastError().find("rules"), std::string::npos);
}

// Row 2: garbage over the first bytes: one message naming the file, and 数据中心 says the
// library is unreadable instead of looking empty.
TEST(FaultTable, GarbageLibraryGivesOneMessageAndAnUnreadableDataCentre) {
    Job f;
    const std::string path = f.Path("garbage.sqlite");
    { ProfileLibrary make(path); }
    {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.write(QByteArray(100, 'x'));
    }
    ProfileLibrary library(path);
    ASSERT_FALSE(library.Ok());
    test::FakeMessages messages;
    test::FakeFileDialog files;
    DataCentreWindow window(library, messages, files);
    EXPECT_TRUE(messages.shown.empty());  // the opener says it, once
    auto* label = window.findChild<QLabel*>(QStringLiteral("型材库无法读取"));
    ASSERT_NE(label, nullptr);
    EXPECT_NE(label->text().toStdString().find(path), std::string::npos);
    EXPECT_FALSE(window.findChild<QPushButton*>(QStringLiteral("新建系列"))->isEnabled());
    // The take-off window refuses rather than blaming every series.
    TakeoffWindow takeoff(f.bench, library);
    EXPECT_TRUE(takeoff.Failed());
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_NE(f.messages.shown[0].text.find(path), std::string::npos);
    EXPECT_TRUE(takeoff.Sheet().profiles.empty());
    EXPECT_TRUE(f.commandLog.Text().empty());
}

// Row 3: rows the window's own check refuses are refused on import with the row and the
// reason, and listed under 未计入 when they reach the database another way.
TEST(FaultTable, BadSeriesRowsAreRefusedOrListedNeverCut) {
    struct Case {
        const char* what;
        std::function<void(ProfileSeries&)> spoil;
        const char* reason;
    } cases[] = {
        {"pieces -2", [](ProfileSeries& s) { s.rules[0].pieces = -2; }, "下料规则第1行：支数"},
        {"pieces 0", [](ProfileSeries& s) { s.rules[1].pieces = 0; }, "下料规则第2行：支数"},
        {"angle 999", [](ProfileSeries& s) { s.rules[0].angle = 999; }, "下料规则第1行：角度"},
        {"hardware -1", [](ProfileSeries& s) { s.hardware[0].quantity = -1; }, "五金第1行：数量"},
        {"unknown element", [](ProfileSeries& s) { s.rules[2].element = "门槛"; }, "未知的构件“门槛”"},
        {"stock 0", [](ProfileSeries& s) { s.profiles[0].stockLength = 0; }, "型材第1行：料长"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProfileSeries bad = ExampleSeries()[0];
        c.spoil(bad);
        ProfileSeries out;
        std::string error;
        EXPECT_FALSE(SeriesFromJson(SeriesToJson(bad), out, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;

        const Takeoff t = ComputeTakeoff(test::SampleJob(), {1}, [&bad](const std::string&) {
            return std::optional<ProfileSeries>(bad);
        });
        for (const CutPiece& p : t.pieces) {
            EXPECT_GT(p.quantity, 0);
            EXPECT_GT(p.length, 0);
            EXPECT_TRUE(p.angle == 45 || p.angle == 90);
        }
        for (const HardwareItem& h : t.hardware) EXPECT_GT(h.quantity, 0);
        bool listed = false;
        for (const std::string& p : t.problems) listed |= p.find(c.reason) != std::string::npos;
        EXPECT_TRUE(listed) << (t.problems.empty() ? "" : t.problems.front());
    }
    // A JSON number where an integer belongs is refused too, not rounded.
    std::string json = SeriesToJson(ExampleSeries()[0]);
    json.replace(json.find("\"pieces\": 2"), 11, "\"pieces\": 2.5");
    ProfileSeries out;
    std::string error;
    EXPECT_FALSE(SeriesFromJson(json, out, error));
    EXPECT_NE(error.find("pieces"), std::string::npos) << error;
}

// Row 4: what the evaluator cannot read as a finite length is "无法计算" or names the fault.
TEST(FaultTable, FormulasThatAreNotLengthsAreRefused) {
    const FormulaValues v{{"W", 1500}, {"H", 1500}, {"压线宽", 20}};
    for (const char* formula : {"H-2*压线宽-1e999", "W-0x10", "W-1_000", "W-1e308*10", "W>1",
                                "W=1", "W<>1", "W&&1", "1e3"}) {
        const FormulaResult r = EvaluateLengthFormula(formula, v);
        EXPECT_FALSE(r.ok) << formula << " gave " << r.value;
        EXPECT_FALSE(r.error.empty()) << formula;
    }
    for (const auto& [formula, value] : std::vector<std::pair<const char*, double>>{
             {"W-10.5", 1489.5}, {"(W-2*压线宽)/2", 730}, {"0.5*H", 750}}) {
        const FormulaResult r = EvaluateLengthFormula(formula, v);
        EXPECT_TRUE(r.ok) << formula << " " << r.error;
        EXPECT_DOUBLE_EQ(r.value, value) << formula;
    }
    // The library window marks such a rule instead of 正确.
    PieceRule rule = ExampleSeries()[0].rules[0];
    rule.formula = "W-0x10";
    EXPECT_FALSE(RuleProblem(ExampleSeries()[0], rule).empty());
}

// Row 5: the sheet counts bars with the kerf and trim it shows, and pays for the bars bought.
TEST(FaultTable, SheetShowsKerfAndTrimAndPaysForWholeBars) {
    ProfileSeries s{"整料", "", false, {{"P", "料", "外框料", 50, 1.0, 30, 6000}}, {}, {}, {}};
    s.rules = {{kElementFrame, "", "P", 3, "W", 90}};
    s.glass = {{"", "W", "H"}};
    EntityTable t;
    t.AppendEntity(EntityType::Frame, 0, 0, 2000, 1000, 1);  // 2000 wide: three 2000s per unit
    WriteUnitProperties(t, 1, {"C1", "", "整料", 1, "", "", ""});
    const SeriesLookup lookup = [&s](const std::string&) { return std::optional<ProfileSeries>(s); };
    const Takeoff takeoff = ComputeTakeoff(t, {}, lookup);
    // Three 2000s fill one 6000 bar exactly with no kerf and no trim…
    MaterialSheet exact = BuildMaterialSheet(takeoff, lookup, {0, 0});
    ASSERT_EQ(exact.profiles.size(), 1u);
    EXPECT_EQ(exact.profiles[0].bars, 1);
    EXPECT_DOUBLE_EQ(exact.profiles[0].cost, 6 * 30);
    // …but not with a 5 mm trim: two bars bought, paid whole, the net 6 m beside them.
    MaterialSheet trimmed = BuildMaterialSheet(takeoff, lookup, {0, 5});
    EXPECT_EQ(trimmed.profiles[0].bars, 2);
    EXPECT_DOUBLE_EQ(trimmed.profiles[0].totalLength, 6000);
    EXPECT_DOUBLE_EQ(trimmed.profiles[0].cost, 12 * 30);
    EXPECT_DOUBLE_EQ(trimmed.profiles[0].weight, 12 * 1.0);
    const std::string csv = MaterialSheetCsv(trimmed);
    EXPECT_NE(csv.find("锯口 0 mm，端头切除 5 mm"), std::string::npos);
    EXPECT_NE(csv.find(",6000,2,12.00,360.00"), std::string::npos) << csv;

    // The window recounts when the user changes them.
    Job f;
    f.table = t;
    ProfileLibrary library(f.Path("lib.sqlite"));
    ASSERT_TRUE(library.Save(s));
    TakeoffWindow w(f.bench, library, {0, 0});
    EXPECT_EQ(w.Sheet().profiles[0].bars, 1);
    w.SetBarSettings({0, 5});
    EXPECT_EQ(w.Sheet().profiles[0].bars, 2);
}

// Row 6: the quick plan keeps its whole millimetres but says so for a fractional list.
TEST(FaultTable, QuickPlanTellsAboutFractionalLengths) {
    for (const char* length : {"572.5", "572.0", "572"}) {
        test::FakeMessages messages;
        testing::RecordingBackend reports;
        CuttingWindow window(nullptr, &messages, &reports);
        window.ImportPieces({"6000", {{length, "16"}}});
        window.findChild<QPushButton*>(QStringLiteral("按钮4"))->click();
        const bool told = std::any_of(messages.shown.begin(), messages.shown.end(),
                                      [](const auto& m) { return m.text == kWholeMillimetresNotice; });
        EXPECT_EQ(told, std::string(length) == "572.5") << length;
        EXPECT_EQ(reports.documents, 1) << length;  // the plan is still made
    }
}

// Row 7: 从图形导入 over a typed list asks: replace, append or keep.
TEST(FaultTable, ImportOverATypedListAsks) {
    struct Case {
        MessageAnswer answer;
        std::vector<std::string> lengths;
    } cases[] = {
        {MessageAnswer::Yes, {"1380"}},
        {MessageAnswer::No, {"500", "1380"}},
        {MessageAnswer::Cancel, {"500"}},
    };
    for (const Case& c : cases) {
        test::FakeMessages messages;
        messages.answers = {c.answer};
        CuttingWindow window(nullptr, &messages);
        window.ImportPieces({"6000", {{"500", "3"}}});
        window.SetImporter([](QWidget*) { return std::optional<CutImport>({"6000", {{"1380", "2"}}}); });
        window.ImportFromDrawing();
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].buttons, MessageButtons::YesNoCancel);
        std::vector<std::string> lengths;
        for (int r = 1; r < window.List().RowCount(); ++r)
            lengths.push_back(window.List().Cell(r, kLengthColumn));
        EXPECT_EQ(lengths, c.lengths);
    }
    // An empty list is filled without a question.
    test::FakeMessages messages;
    CuttingWindow window(nullptr, &messages);
    window.SetImporter([](QWidget*) { return std::optional<CutImport>({"6000", {{"1380", "2"}}}); });
    window.ImportFromDrawing();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(window.List().RowCount(), 2);
}

// Row 8: every .docx entry the program writes unpacks as a readable file (0644).
TEST(FaultTable, DocxEntriesAreReadableOnceUnpacked) {
    QTemporaryDir dir;
    const std::string sheet = dir.filePath("sheet.docx").toStdString();
    ASSERT_TRUE(WriteMaterialSheetDocx(BuildMaterialSheet({}, test::Examples()), sheet));
    const std::string report = dir.filePath("report.docx").toStdString();
    DocxReport document(report, nullptr);
    document.TypeText("下料");
    ASSERT_TRUE(document.Save(report));
    for (const std::string& path : {sheet, report}) {
        QuaZip zip(QString::fromStdString(path));
        ASSERT_TRUE(zip.open(QuaZip::mdUnzip));
        int entries = 0;
        for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile(), ++entries) {
            QuaZipFileInfo64 info;
            ASSERT_TRUE(zip.getCurrentFileInfo(&info));
            EXPECT_EQ((info.externalAttr >> 16) & 0777, 0644u) << info.name.toStdString();
        }
        EXPECT_GE(entries, 3);
    }
}

}  // namespace
}  // namespace kandrel
