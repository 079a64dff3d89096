// Piece labels: the stocks' geometry, what a label says, and the sheet read back by
// independent readers: every barcode decoded by zbarimg from a 300 dpi rendering of the PDF
// is its piece's id, once, and the texts are there for the eye.
#include "shop/label_sheet.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>

#include "shop/sample_job.h"

namespace kandrel {
namespace {

// Sets order data so the planned pieces carry an order number, then plans the sample job's
// take-off with the example series.
ShopPlan SamplePlan() {
    EntityTable table = test::SampleJob();
    WriteOrderData(table, {"华南门窗", "2026-018", "2026-12-31", "", ""});
    return PlanPieces(table, ComputeTakeoff(table, {}, test::Examples()), test::Examples(),
                      BarSettings{3, 0});
}

// Returns only the tool's standard output. Rendering and decoding several pages may take a while,
// hence the four-minute wait.
QString RunTool(const QString& program, const QStringList& arguments, int* exitCode = nullptr) {
    QProcess p;
    p.start(program, arguments);
    EXPECT_TRUE(p.waitForFinished(240000)) << program.toStdString();
    if (exitCode) *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(LabelStocks, LabelsLieOnTheirPageSideBySideWithoutOverlap) {
    const std::tuple<const char*, int, double, double> stocks[] = {
        {"a4-3x8", 24, 70, 37}, {"a4-2x7", 14, 99, 38}, {"roll-100x50", 1, 100, 50}};
    // Two pages' worth of labels are placed so the page break is crossed once. Each label must lie
    // inside its page.
    for (const auto& [key, perPage, width, height] : stocks) {
        const LabelStock* stock = FindLabelStock(key);
        ASSERT_TRUE(stock) << key;
        EXPECT_EQ(stock->PerPage(), perPage);
        EXPECT_EQ(stock->width, width);
        EXPECT_EQ(stock->height, height);
        for (int i = 0; i < 2 * perPage; ++i) {
            const LabelPlace at = PlaceOfLabel(*stock, i);
            EXPECT_EQ(at.page, i / perPage) << key << i;
            EXPECT_GE(at.x, 0);
            EXPECT_GE(at.y, 0);
            EXPECT_LE(at.x + width, stock->pageWidth + 1e-9) << key << i;
            EXPECT_LE(at.y + height, stock->pageHeight + 1e-9) << key << i;
            // Only labels of the same page can overlap. The inner loop starts at the page's first
            // index: with 24 per page, label 30 is checked against 24 to 29. Touching edges count
            // as apart within 1e-9.
            for (int j = i - i % perPage; j < i; ++j) {  // earlier labels of the same page
                const LabelPlace other = PlaceOfLabel(*stock, j);
                const bool apart = other.x + width <= at.x + 1e-9 || at.x + width <= other.x + 1e-9 ||
                                   other.y + height <= at.y + 1e-9 || at.y + height <= other.y + 1e-9;
                EXPECT_TRUE(apart) << key << " " << i << " " << j;
            }
        }
        // Pages round up: no labels need no page, and one label past a full page needs a second
        // one.
        EXPECT_EQ(PagesOfLabels(*stock, 0), 0);
        EXPECT_EQ(PagesOfLabels(*stock, perPage), 1);
        EXPECT_EQ(PagesOfLabels(*stock, perPage + 1), 2);
    }
    EXPECT_EQ(FindLabelStock("a4-4x10"), nullptr);
    // The first stock listed is a4-3x8.
    EXPECT_EQ(LabelStocks().front().key, "a4-3x8");
}

TEST(LabelContent, SaysWhereThePieceGoesAndHowToCutIt) {
    PlannedPiece p;
    p.number = 12;
    p.id = "2026-018-0012";
    p.profile = "K60";
    p.profileName = "示例外框";
    p.color = "白";
    p.unit = "C1";
    p.position = "左框";
    p.length = 1500.25;
    p.angle = 45;
    p.angle2 = 90;
    p.bar = 3;
    p.pattern = 2;
    // The length is shown to one decimal place, so 1500.25 reads 1500.3. The count is the piece
    // number over the total given. The bar line names the bar and the pattern, preceded by the
    // order number when one is set.
    const LabelContent c = ContentOfLabel(p, 96, {"", "2026-018", "", "", ""});
    EXPECT_EQ(c.place, "C1 左框");
    EXPECT_EQ(c.count, "12/96");
    EXPECT_EQ(c.cut, "1500.3 mm  45°/90°");
    EXPECT_EQ(c.profile, "K60 示例外框  白");
    EXPECT_EQ(c.bar, "订单 2026-018  第3根  2#");
    EXPECT_EQ(c.barcode, "2026-018-0012");
    // Empty position, name and colour are left out together with their separators. With no order
    // data the order part of the bar line is dropped.
    p.position.clear();
    p.profileName.clear();
    p.color.clear();
    const LabelContent bare = ContentOfLabel(p, 96, {});
    EXPECT_EQ(bare.place, "C1");
    EXPECT_EQ(bare.profile, "K60");
    EXPECT_EQ(bare.bar, "第3根  2#");
}

TEST(Code128, ZintGivesBarsOfWholeModules) {
    const std::optional<Code128Bars> code = EncodeCode128("2026-018-0007");
    ASSERT_TRUE(code);
    // Start, data, check and stop symbols: 11 modules each, the stop 13.
    EXPECT_EQ(static_cast<int>(code->modules - 13) % 11, 0) << code->modules;
    for (const auto& [x, w] : code->bars) {
        // Bars start on whole modules and are 1 to 4 modules wide. Empty text cannot be encoded
        // and gives an error message.
        EXPECT_NEAR(x, std::round(x), 1e-6);
        EXPECT_GE(w, 1 - 1e-6);
        EXPECT_LE(w, 4 + 1e-6);
    }
    std::string error;
    EXPECT_FALSE(EncodeCode128("", &error));
    EXPECT_FALSE(error.empty());
}

// Every barcode of every page is read back and is one of the plan's ids, each once.
TEST(LabelSheet, EveryBarcodeReadsBackAsItsPiece) {
    for (const char* tool : {"pdftoppm", "zbarimg", "pdftotext"})
        if (QStandardPaths::findExecutable(QString::fromUtf8(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed (poppler-utils, zbar-tools)";
    const ShopPlan plan = SamplePlan();
    // More than 24 pieces make the a4-3x8 sheet span several pages, so the page loop of the sheet
    // is exercised.
    ASSERT_GT(plan.pieces.size(), 24u);  // more than one A4 page
    std::vector<std::string> ids;
    for (const PlannedPiece& p : plan.pieces) ids.push_back(p.id);

    for (const LabelStock& stock : LabelStocks()) {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("labels.pdf"));
        ASSERT_EQ(WriteLabelSheet(plan, stock, pdf.toStdString()), "");
        const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
        EXPECT_TRUE(info.contains(QStringLiteral("Pages:           %1")
                                      .arg(PagesOfLabels(stock, static_cast<int>(ids.size())))))
            << stock.key << info.toStdString();
        int code = 0;
        RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"),
                                         QStringLiteral("-gray"), QStringLiteral("-png"), pdf,
                                         dir.filePath(QStringLiteral("page"))},
            &code);
        ASSERT_EQ(code, 0);
        QStringList pages = QDir(dir.path()).entryList({QStringLiteral("page*.png")}, QDir::Files,
                                                       QDir::Name);
        for (QString& page : pages) page = dir.filePath(page);
        // Only Code 128 is enabled, so no other symbology can add lines. --raw prints each decoded
        // text alone on its line.
        const QString read = RunTool(QStringLiteral("zbarimg"),
                                 QStringList{QStringLiteral("--quiet"), QStringLiteral("--raw"),
                                             QStringLiteral("-Sdisable"),
                                             QStringLiteral("-Scode128.enable")} + pages);
        std::vector<std::string> decoded;
        for (const QString& line : read.split('\n', Qt::SkipEmptyParts))
            decoded.push_back(line.trimmed().toStdString());
        // Both lists are sorted and compared whole. A missing, extra or repeated id fails the
        // test.
        std::vector<std::string> expected = ids;
        std::sort(decoded.begin(), decoded.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(decoded, expected) << stock.key;

        // The texts follow the cutting order: the first label is piece 1 of the plan.
        const QString text = RunTool(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                  QStringLiteral("1"), pdf, QStringLiteral("-")});
        const PlannedPiece& first = plan.pieces.front();
        const LabelContent c = ContentOfLabel(first, static_cast<int>(ids.size()), plan.order);
        // Only the first page's text is read. It must carry the first planned piece's count, id
        // and unit.
        for (const std::string& words : {c.count, first.id, first.unit})
            EXPECT_TRUE(text.contains(QString::fromStdString(words))) << stock.key << " " << words;
    }
}

TEST(LabelSheet, NothingToLabelOrNowhereToWriteIsSaid) {
    QTemporaryDir dir;
    const std::string empty = WriteLabelSheet(ShopPlan{}, LabelStocks().front(),
                                              dir.filePath(QStringLiteral("a.pdf")).toStdString());
    // An empty plan gives a message and creates no file.
    EXPECT_NE(empty.find("没有可打印标签的下料"), std::string::npos) << empty;
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("a.pdf"))));
    const std::string path = dir.filePath(QStringLiteral("no/such/a.pdf")).toStdString();
    // When the PDF cannot be written, the returned message contains the path.
    const std::string failed = WriteLabelSheet(SamplePlan(), LabelStocks().front(), path);
    EXPECT_NE(failed.find(path), std::string::npos) << failed;
}

}  // namespace
}  // namespace kandrel
