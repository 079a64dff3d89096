// The material sheet of the sample job: bars, weight, cost, glass area, hardware totals; the
// .docx read back by python-docx and the CSV by Python's csv module.
#include "shop/material_sheet.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <tuple>

#include "shop/sample_job.h"

namespace kandrel {
namespace {

// ReadBack runs python3 on tests/shop/read_tables.py with the file path, finding the script
// through KANDREL_SOURCE_DIR. If that variable is unset, it records a non-fatal failure and
// returns no lines, so the later Has checks fail one by one instead of the test aborting.
std::vector<std::string> ReadBack(const QString& path) {
    const QByteArray source = qgetenv("KANDREL_SOURCE_DIR");
    if (source.isEmpty()) {
        ADD_FAILURE() << "KANDREL_SOURCE_DIR is not set (run through ctest)";
        return {};
    }
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"),
                 {QString::fromUtf8(source) + QStringLiteral("/tests/shop/read_tables.py"), path});
    // These checks are EXPECT rather than ASSERT, so whatever the script printed is still
    // collected and returned when it times out after 60 s or exits with an error. Its stderr
    // becomes the failure message.
    EXPECT_TRUE(reader.waitForFinished(60000));
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    std::vector<std::string> lines;
    for (const QByteArray& line : reader.readAllStandardOutput().split('\n'))
        if (!line.isEmpty()) lines.push_back(QString::fromUtf8(line).trimmed().toStdString());
    return lines;
}

// Matches a whole line exactly, so a cell that differs by one character fails the check.
bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The same Examples lookup serves both the take-off and the sheet, so both resolve the series'
// profiles from the same data.
MaterialSheet SampleSheet() {
    return BuildMaterialSheet(ComputeTakeoff(test::SampleJob(), {}, test::Examples()),
                              test::Examples());
}

TEST(MaterialSheet, TotalsOfTheSampleJob) {
    const MaterialSheet s = SampleSheet();
    ASSERT_EQ(s.profiles.size(), 6u);
    const ProfileLine& frame = s.profiles[0];
    EXPECT_EQ(frame.code, "K60");
    EXPECT_EQ(frame.pieces, "1500×8");
    EXPECT_EQ(frame.totalLength, 12000);
    // 1500 pieces with a 10 mm kerf each fit a 6000 bar only three at a time: 8 → 3 bars,
    // and the 18 m bought are paid for.
    EXPECT_EQ(frame.bars, 3);
    EXPECT_DOUBLE_EQ(frame.weight, 18 * 1.2);
    EXPECT_DOUBLE_EQ(frame.cost, 18 * 30);
    // The second line lists two lengths: 1380 × 2 + 900 × 2 = 4560 mm, the total the CSV row
    // shows, cut from one 6000 bar.
    EXPECT_EQ(s.profiles[1].pieces, "1380×2,900×2");
    EXPECT_EQ(s.profiles[1].bars, 1);
    EXPECT_EQ(s.profiles[2].code, "Y60");  // the top light's beads come before the sashes
    // Glass: 1.37 × 0.39 × 2 + 0.556 × 0.806 × 4 + 0.56 × 1.825.
    EXPECT_NEAR(s.glassArea, 1.37 * 0.39 * 2 + 0.556 * 0.806 * 4 + 0.56 * 1.825, 1e-9);
    ASSERT_EQ(s.glass.size(), 3u);
    EXPECT_EQ(s.glass[1].quantity, 4);  // the two sash panes of C1 are one line
    EXPECT_EQ(s.glass[1].position, "格2、格3");
    // Each tuple is item, quantity and hand. A quantity of 0 means the count is not compared,
    // because the loop below checks quantity only when the expected value is above zero.
    const std::vector<std::tuple<std::string, double, std::string>> hardware = {
        {"密封胶条", 0, ""}, {"执手", 3, "左"}, {"合页", 7, "左"}, {"扇密封条", 0, ""},
        {"执手", 2, "右"},   {"合页", 4, "右"}, {"门锁", 1, "左"}};
    ASSERT_EQ(s.hardware.size(), hardware.size());
    for (std::size_t i = 0; i < hardware.size(); ++i) {
        EXPECT_EQ(s.hardware[i].item, std::get<0>(hardware[i]));
        EXPECT_EQ(s.hardware[i].hand, std::get<2>(hardware[i]));
        if (std::get<1>(hardware[i]) > 0) EXPECT_EQ(s.hardware[i].quantity, std::get<1>(hardware[i]));
    }
    EXPECT_EQ(s.hardware[0].measure, "m");
    EXPECT_TRUE(s.notes.empty());
}

TEST(MaterialSheet, PieceLongerThanTheStockSaysSoInsteadOfACount) {
    // With stock 1000, the 1500 frame pieces cannot come from any bar. The sheet marks this with
    // bars = -1, and the CSV prints 料长不足 in place of a count.
    ProfileSeries s = ExampleSeries()[0];
    s.profiles[0].stockLength = 1000;
    // Both lambdas capture s by reference and return it for every name, so the take-off and the
    // sheet both see the shortened stock.
    Takeoff t = ComputeTakeoff(test::SampleJob(), {1}, [&s](const std::string&) { return s; });
    const MaterialSheet sheet = BuildMaterialSheet(t, [&s](const std::string&) { return s; });
    EXPECT_EQ(sheet.profiles[0].bars, -1);
    EXPECT_NE(MaterialSheetCsv(sheet).find("料长不足"), std::string::npos);
}

TEST(MaterialSheet, WordAndCsvFilesReadBackByOtherReaders) {
    QTemporaryDir dir;
    MaterialSheet s = SampleSheet();
    s.notes.push_back("第3樘 没有指定系列，未计入");
    // The fields are customer, order number, delivery date and two empty ones. The check on 地址
    // below shows that an empty field produces no row.
    s.order = {"华南门窗", "2026-018", "2026-12-31", "", ""};
    const QString docx = dir.filePath(QStringLiteral("材料汇总.docx"));
    ASSERT_TRUE(WriteMaterialSheetDocx(s, docx.toStdString()));
    const std::vector<std::string> lines = ReadBack(docx);
    // read_tables marks paragraphs with "P|", joins table cells with "|", and prints "TABLE" once
    // per table, which the count of five checks.
    EXPECT_TRUE(Has(lines, "P|材料汇总"));
    EXPECT_TRUE(Has(lines, "P|订单号：2026-018"));
    EXPECT_TRUE(Has(lines, "P|客户：华南门窗"));
    EXPECT_TRUE(Has(lines, "系列|型材|名称|料长|下料|支数|总长(mm)|原料(支)|重量(kg)|金额"));
    EXPECT_TRUE(Has(lines, "示例60平开窗|K60|示例外框|6000|1500×8|8|12000|3|21.60|540.00"));
    EXPECT_TRUE(Has(lines, "示例60平开窗|K60|示例外框|1500|45°/45°|8|C1 上下框、C1 左右框"));
    // 0.556 × 0.806 × 4 = 1.7925 m², printed as 1.79. The two sash panes share this one row.
    EXPECT_TRUE(Has(lines, "C1|格2、格3|5+12A+5|556|806|4|1.79"));
    EXPECT_TRUE(Has(lines, "合页|7|个|左"));
    EXPECT_TRUE(Has(lines, "第3樘 没有指定系列，未计入"));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "TABLE"), 5);

    const QString csv = dir.filePath(QStringLiteral("材料汇总.csv"));
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // MaterialSheetCsv returns the text, so the test writes the file itself before reading it
    // back.
    f.write(QByteArray::fromStdString(MaterialSheetCsv(s)));
    f.close();
    const std::vector<std::string> rows = ReadBack(csv);
    EXPECT_TRUE(Has(rows, "示例60平开窗|T60|示例中梃|6000|1380×2,900×2|4|4560|1|8.40|210.00"));
    // 0.56 × 1.825 = 1.022 m², printed as 1.02. The position cell is empty.
    EXPECT_TRUE(Has(rows, "M1||5+9A+5|560|1825|1|1.02"));
    EXPECT_TRUE(Has(rows, "交货日期|2026-12-31"));
    EXPECT_FALSE(Has(rows, "地址|"));

    // A path through folders that do not exist makes the writer return false; it does not create
    // them.
    EXPECT_FALSE(WriteMaterialSheetDocx(s, dir.filePath("no/such/dir/a.docx").toStdString()));
}

}  // namespace
}  // namespace kandrel
