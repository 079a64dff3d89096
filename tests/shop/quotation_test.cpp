// 报价单 for a two-unit order worked out by hand, and the same lines in the CSV, the PDF (read
// back with pdftotext) and the Word file (read back with python-docx where installed).
#include "shop/quotation.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include "batch/shop_command.h"
#include "document/kdb_file.h"
#include "document/unit_properties.h"
#include "shop/sample_job.h"
#include "shop/takeoff_window.h"
#include "support/fake_ports.h"

namespace kandrel {
namespace {

// One frame profile K: 1.2 kg/m, 6000 mm bars; square ends; glass 100 smaller than the pane.
ProfileSeries QuoteSeries() {
    ProfileSeries s{"报价系列", "", false, {}, {}, {}, {}};
    s.profiles = {{"K", "框", "外框料", 50, 1.2, 30, 6000}};
    // The two frame rules take K twice along W and twice along H with 90 ends, so each frame gives
    // four pieces: for A1 that is 2×1200 + 2×800 = 4000 mm per unit.
    s.rules = {{kElementFrame, "", "K", 2, "W", 90}, {kElementFrame, "", "K", 2, "H", 90}};
    // Both glass rules give W-100 by H-100, so A2's hinged leaf gets 900 × 900 through the row
    // with the empty opening key just as A1 gets 1100 × 700 through the fixed one.
    s.glass = {{kOpeningFixed, "W-100", "H-100"}, {"", "W-100", "H-100"}};
    // Only a 平开 opening draws hardware: one 执手 and two 合页, which is where A2's 35 + 2 × 12 = 59.00
    // comes from.
    s.hardware = {{"平开", "执手", 1}, {"平开", "合页", 2}};
    return s;
}

// A1: fixed, 1200 × 800, two of them, 5+12A+5. A2: one hinged leaf, 1000 × 1000, glass 5.
EntityTable TwoUnits() {
    EntityTable t;
    t.FillReferenceRowIfEmpty(1000, 2500);
    // The last argument ties each entity to the unit properties written below under the same
    // number, so the frame and the ApexLeft entity that share 2 and A2's 1000 × 1000 rectangle
    // both belong to A2.
    t.AppendEntity(EntityType::Frame, 0, 0, 1200, 800, 1);
    t.AppendEntity(EntityType::Frame, 1500, 0, 2500, 1000, 2);
    t.AppendEntity(EntityType::ApexLeft, 1500, 0, 2500, 1000, 2);
    // A1's quantity 2 doubles its line total, and its glass 5+12A+5 has its own price row; A2's
    // glass 5 has none and falls to the glass row with the empty name.
    WriteUnitProperties(t, 1, {"A1", "固定窗", "报价系列", 2, "5+12A+5", "白", ""});
    WriteUnitProperties(t, 2, {"A2", "平开窗", "报价系列", 1, "5", "白", ""});
    return t;
}

PriceList Prices() {
    PriceList p;
    p.items = {{kPriceProfile, "K", kPricePerKilogram, 10},
               {kPriceGlass, "", kPricePerSquareMetre, 120},
               {kPriceGlass, "5+12A+5", kPricePerSquareMetre, 180},
               {kPriceHardware, "执手", kPricePerPiece, 35},
               {kPriceHardware, "合页", kPricePerPiece, 12},
               {kPriceAccessory, "胶条", kPricePerSquareMetre, 20},
               {kPriceLabour, "安装", kPricePerUnit, 50},
               {kPriceLabour, "制作", kPricePerSquareMetre, 80}};
    // Margin and tax are percentages applied one after the other: 10 % of net, then 13 % of net
    // plus margin.
    p.margin = 10;
    p.tax = 13;
    p.currency = "元";
    return p;
}

Quotation HandOrder() {
    // The empty second argument quotes every unit, while the second test's {2} keeps only A2; the
    // lookup returns no series for any name but 报价系列.
    return ComputeQuotation(TwoUnits(), {}, [](const std::string& name) {
        return name == "报价系列" ? std::optional(QuoteSeries()) : std::nullopt;
    }, Prices());
}

TEST(Quotation, TwoUnitOrderMatchesTheHandComputedLines) {
    const Quotation q = HandOrder();
    ASSERT_EQ(q.lines.size(), 2u);
    const QuoteLine& a1 = q.lines[0];
    const QuoteLine& a2 = q.lines[1];
    // Profile K: A1 2 × (2×1200 + 2×800) = 8000 mm, A2 2×1000 + 2×1000 = 4000 mm, 12 pieces.
    // With a 10 kerf the pieces take 4×1210 + 4×810 + 4×1010 = 12120 > 2 bars (2 × 6010): three
    // 6000 bars are bought, 18 m × 1.2 kg/m × 10 元/kg = 216.00. A1 has 2/3 of the net length:
    // 144.00 for two, 72.00 each; A2 1/3: 72.00.
    EXPECT_EQ(a1.profiles, 72.00);
    // EXPECT_EQ compares doubles exactly, so these pass only if the amounts come out exactly equal
    // to the two-decimal literals.
    EXPECT_EQ(a2.profiles, 72.00);
    // Glass: A1 (1200−100) × (800−100) = 0.77 m² × 180 = 138.60; A2 900 × 900 = 0.81 m² of
    // glass 5, which has no price of its own: 120 → 97.20.
    EXPECT_EQ(a1.glassCost, 138.60);
    EXPECT_EQ(a2.glassCost, 97.20);
    // Hardware: A2's leaf takes a handle (35) and two hinges (2 × 12) = 59.00; A1 none.
    EXPECT_EQ(a1.hardware, 0);
    EXPECT_EQ(a2.hardware, 59.00);
    // Accessories 20 元/m²: A1 0.96 m² → 19.20, A2 1.00 m² → 20.00.
    EXPECT_EQ(a1.accessories, 19.20);
    EXPECT_EQ(a2.accessories, 20.00);
    // Labour 50 per unit + 80 元/m²: A1 50 + 76.80 = 126.80, A2 50 + 80 = 130.00.
    EXPECT_EQ(a1.labour, 126.80);
    EXPECT_EQ(a2.labour, 130.00);
    // A1 72 + 138.60 + 0 + 19.20 + 126.80 = 356.60, × 2 = 713.20.
    // A2 72 + 97.20 + 59 + 20 + 130 = 378.20, × 1.
    EXPECT_EQ(a1.unitPrice, 356.60);
    EXPECT_EQ(a1.total, 713.20);
    EXPECT_EQ(a2.unitPrice, 378.20);
    EXPECT_EQ(a2.total, 378.20);
    // Width and height are read from the frame rectangle 0..1200 by 0..800.
    EXPECT_EQ(a1.width, 1200);
    EXPECT_EQ(a1.height, 800);
    EXPECT_EQ(a1.quantity, 2);
    // Net 1091.40; margin 10 % = 109.14; tax 13 % of 1200.54 = 156.07; gross 1356.61.
    EXPECT_EQ(q.net, 1091.40);
    EXPECT_EQ(q.margin, 109.14);
    EXPECT_EQ(q.tax, 156.07);
    EXPECT_EQ(q.gross, 1356.61);
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(q.notes.empty()) << q.notes.front();

    // The CSV carries the same lines and totals, with a byte-order mark.
    const std::string csv = QuotationCsv(q);
    // rfind from position 0 returning 0 means the header, led by the UTF-8 byte order mark, is at
    // the very start of the text.
    EXPECT_EQ(csv.rfind("\xEF\xBB\xBF编号,名称,宽(mm),高(mm),系列,玻璃,颜色,数量,单价（元）,金额（元）\r\n", 0), 0u);
    EXPECT_NE(csv.find("\r\nA1,固定窗,1200,800,报价系列,5+12A+5,白,2,356.60,713.20\r\n"),
              std::string::npos) << csv;
    EXPECT_NE(csv.find("\r\nA2,平开窗,1000,1000,报价系列,5,白,1,378.20,378.20\r\n"),
              std::string::npos);
    EXPECT_NE(csv.find("\r\n总价,1356.61\r\n"), std::string::npos);
}

TEST(Quotation, MissingPricesAreNamedAndPerMetreUsesTheBarsBought) {
    PriceList p = Prices();
    // Index 3 is the 执手 row, so the handle has no price while the hinges keep theirs.
    p.items.erase(p.items.begin() + 3);  // no 执手
    // The K row now prices by the metre, so the profile cost follows the length of the bars bought
    // instead of their weight.
    p.items[0] = {kPriceProfile, "K", kPricePerMetre, 25};
    const Quotation q = ComputeQuotation(TwoUnits(), {2}, [](const std::string&) {
        return std::optional(QuoteSeries());
    }, p);
    ASSERT_EQ(q.lines.size(), 1u);
    // A2 alone: 4 × 1000 on one 6000 bar, 6 m × 25 = 150.00 (not the 4 m it nets).
    EXPECT_EQ(q.lines[0].profiles, 150.00);
    // Only the two 12.00 hinges are charged; the unpriced handle adds nothing to the line and is
    // reported in the notes instead.
    EXPECT_EQ(q.lines[0].hardware, 24.00);
    ASSERT_EQ(q.notes.size(), 1u);
    EXPECT_NE(q.notes[0].find("执手"), std::string::npos);
}

TEST(Quotation, PriceListRefusesWhatCannotBePriced) {
    EXPECT_EQ(CheckPriceList(Prices()), "");
    // In order: glass priced per piece, hardware without a name, a negative price, and a second
    // glass row with the empty name that already exists in Prices().
    const std::pair<PriceItem, const char*> cases[] = {
        {{kPriceGlass, "", kPricePerPiece, 1}, "计价单位"},
        {{kPriceHardware, "", kPricePerPiece, 1}, "需要名称"},
        {{kPriceGlass, "6", kPricePerSquareMetre, -1}, "负数"},
        {{kPriceGlass, "", kPricePerSquareMetre, 130}, "重复"},
    };
    for (const auto& [item, fragment] : cases) {
        // Each bad row goes into a fresh copy, so every check sees exactly one fault.
        PriceList bad = Prices();
        bad.items.push_back(item);
        EXPECT_NE(CheckPriceList(bad).find(fragment), std::string::npos) << fragment;
    }
}

TEST(Quotation, PdfAndWordShowEachUnitWithItsPicture) {
    QTemporaryDir dir;
    const Quotation q = HandOrder();
    const EntityTable table = TwoUnits();
    const QuoteHeader header{{{"图形", "两樘.kdb"}}};
    const std::string pdf = dir.filePath(QStringLiteral("q.pdf")).toStdString();
    const std::string docx = dir.filePath(QStringLiteral("q.docx")).toStdString();
    // An empty string means the file was written; the extension picks the format, and the .txt
    // name below is refused with a message.
    ASSERT_EQ(SaveQuotation(q, table, header, pdf), "");
    ASSERT_EQ(SaveQuotation(q, table, header, docx), "");
    EXPECT_NE(SaveQuotation(q, table, header, dir.filePath("q.txt").toStdString()), "");

    // The Word file: both pictures and the totals.
    {
        QuaZip zip(QString::fromStdString(docx));
        ASSERT_TRUE(zip.open(QuaZip::mdUnzip));
        int pictures = 0;
        // Each picture stored under word/media/ counts once; two means one picture per unit.
        for (const QString& name : zip.getFileNameList())
            pictures += name.startsWith(QStringLiteral("word/media/")) ? 1 : 0;
        EXPECT_EQ(pictures, 2);
        ASSERT_TRUE(zip.setCurrentFile(QStringLiteral("word/document.xml")));
        QuaZipFile part(&zip);
        ASSERT_TRUE(part.open(QIODevice::ReadOnly));
        const QString xml = QString::fromUtf8(part.readAll());
        for (const char* want : {"A1 固定窗", "A2 平开窗", "713.20", "1356.61"})
            EXPECT_TRUE(xml.contains(QString::fromUtf8(want))) << want;
    }

    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QProcess text;
    // The "-" output argument sends the text to standard output, read below.
    text.start(QStringLiteral("pdftotext"), {QString::fromStdString(pdf), QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    for (const char* want : {"报价单", "两樘.kdb", "356.60", "713.20", "378.20", "1091.40",
                             "109.14", "156.07", "1356.61"})
        EXPECT_TRUE(out.contains(QString::fromUtf8(want))) << want;
    QProcess images;
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), QString::fromStdString(pdf)});
    ASSERT_TRUE(images.waitForFinished(30000));
    // A header line, a rule and one picture per unit.
    EXPECT_EQ(QString::fromUtf8(images.readAllStandardOutput()).trimmed().split('\n').size(), 4);
}

TEST(Quotation, KandrelShopWritesTheQuoteWithTheLibrarysPrices) {
    QTemporaryDir dir;
    auto path = [&dir](const char* name) { return dir.filePath(QString::fromUtf8(name)).toStdString(); };
    ShopRequest request;
    request.drawing = path("job.kdb");
    request.libraryPath = path("library.sqlite");  // a new one: examples and example prices
    request.quote = path("quote.csv");
    // SaveTable returns 1 when the sample drawing is written.
    ASSERT_EQ(SaveTable(test::SampleJob().table(), request.drawing), 1);
    std::string log;
    ASSERT_EQ(RunShop(request, &log), kShopOk) << log;
    QFile file(QString::fromStdString(request.quote));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string csv = file.readAll().toStdString();
    // Each pattern ends at the quantity and its comma, because the price that follows depends on
    // the library's example prices; M1's colour field is empty.
    EXPECT_NE(csv.find("\r\nC1,平开窗,1500,1500,示例60平开窗,5+12A+5,白,2,"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\r\nM1,门,900,2100,示例70平开门,5+9A+5,,1,"), std::string::npos);
    // The new library's margin is 15 %, not the 10 % of Prices() above.
    EXPECT_NE(csv.find("\r\n利润（15%）,"), std::string::npos);
    EXPECT_NE(csv.find("\r\n税（13%）,"), std::string::npos);

    // The .txt quote is refused while the arguments are parsed, before anything runs.
    std::vector<std::string> arguments{request.drawing, "--quote", path("quote.txt")};
    ShopRequest wrong;
    std::string error;
    EXPECT_FALSE(ParseShopArguments(arguments, &wrong, &error));
    EXPECT_NE(error.find("报价单只能保存为"), std::string::npos) << error;
}

TEST(Quotation, MenuEntrySavesTheChosenFileOrSaysWhyNot) {
    QTemporaryDir dir;
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    // The old value is put back right after the second save, ahead of the assertions that follow
    // it.
    qputenv("XDG_DATA_HOME", dir.path().toUtf8());  // a library of its own
    test::BenchFixture f;
    // The bench starts with no doors or windows, so a message explains why and no file dialog is
    // opened.
    SaveQuotationOfDrawing(f.bench);
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_NE(f.messages.shown[0].text.find("没有可报价的门窗"), std::string::npos);
    EXPECT_TRUE(f.fileDialog.requests.empty());

    f.table = test::SampleJob();
    const std::string csv = dir.filePath(QStringLiteral("q.csv")).toStdString();
    // The queued answer is what the save dialog returns when the second call asks for a file.
    f.fileDialog.answers.push_back(csv);
    SaveQuotationOfDrawing(f.bench);
    qputenv("XDG_DATA_HOME", oldData);
    ASSERT_EQ(f.fileDialog.requests.size(), 1u);
    // The one dialog request must be a save dialog, not an open dialog.
    EXPECT_EQ(f.fileDialog.requests[0].mode, FileDialogRequest::Save);
    ASSERT_EQ(f.messages.shown.size(), 2u);
    EXPECT_NE(f.messages.shown[1].text.find("报价单已保存"), std::string::npos)
        << f.messages.shown[1].text;
    QFile file(QString::fromStdString(csv));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string text = file.readAll().toStdString();
    // Both sample units reach the chosen file.
    EXPECT_NE(text.find("\r\nC1,"), std::string::npos);
    EXPECT_NE(text.find("\r\nM1,"), std::string::npos);
}

}  // namespace
}  // namespace kandrel
