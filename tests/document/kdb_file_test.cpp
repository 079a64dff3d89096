// The drawing file: the written layout byte for byte, files of every version built by hand,
// round trips, rejected files that must leave the drawing alone, and saves that fail.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "document/drawing_file.h"
#include "document/entity_table.h"
#include "document/kdb_file.h"
#include "document/text_codec.h"
#include "document/kdb_bytes.h"
#include "support/file_size_limit.h"

namespace kandrel {
namespace {

using testing::FileBytes;
using testing::PutInt;

// GBK bytes of the Chinese texts the fixtures use.
constexpr const char* kGbkFrame = "\xcd\xe2\xbf\xf2";  // 外框
constexpr const char* kGbkHei = "\xba\xda\xcc\xe5";    // 黑体
constexpr const char* kGbkYes = "\xca\xc7";            // 是
constexpr const char* kGbkNo = "\xb7\xf1";             // 否
constexpr const char* kGbkDoor = "\xc3\xc5\xb4\xb0";   // 门窗

std::string ReadFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
}

bool WriteFile(const QString& path, const std::string& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) &&
           f.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
               static_cast<qint64>(bytes.size());
}

// Compares piece by piece so that a failure says where the tables differ.
void ExpectSameTable(const Table& a, const Table& b) {
    EXPECT_TRUE(a.Properties() == b.Properties()) << "properties";
    ASSERT_EQ(a.RowCount(), b.RowCount());
    ASSERT_EQ(a.ColumnCount(), b.ColumnCount());
    for (int r = 0; r < a.RowCount(); ++r) {
        EXPECT_EQ(a.RowHeight(r), b.RowHeight(r)) << "row " << r;
        for (int c = 0; c < a.ColumnCount(); ++c) {
            EXPECT_EQ(a.Text(r, c), b.Text(r, c)) << r << "," << c;
            EXPECT_TRUE(*a.CellAt(r, c) == *b.CellAt(r, c)) << "cell " << r << "," << c;
        }
    }
    for (int c = 0; c < a.ColumnCount(); ++c) EXPECT_EQ(a.ColumnWidth(c), b.ColumnWidth(c)) << c;
    EXPECT_TRUE(a.ColumnTypes() == b.ColumnTypes()) << "column types";
    EXPECT_TRUE(a.Merges() == b.Merges()) << "merges";
    EXPECT_TRUE(a.Formulas() == b.Formulas()) << "formulas";
    EXPECT_TRUE(a.Totals() == b.Totals()) << "totals";
    EXPECT_TRUE(a == b);
}

// A small drawing to load over: whatever a failed load leaves must still be exactly this.
EntityTable SomeDrawing() {
    EntityTable e;
    e.AppendEntity(EntityType::Frame, 10, 20, 110, 80, 1);
    e.FillReferenceRowIfEmpty(10, 110);
    e.AppendText(30, 40, "窗", 255, 12);
    e.table().Properties().printTitle = "旧标题";
    return e;
}

// ---------------------------------------------------------------------------------------------
// The writer, against bytes laid out by hand.

// A drawing in millimetres, saved as the scale-1 view shows it.
TEST(KdbFile, WritesTheLayoutByteForByte) {
    EntityTable e;
    e.AppendEntity(EntityType::Frame, 100, 200, 1100, 800, 1);
    e.FillReferenceRowIfEmpty(100, 1100);

    FileBytes x;
    x.Raw("EGRD").I32(6).U16(0).U16(0);
    x.I32(2).I32(11).I32(1).I32(1).I32(24).I32(60);                // sizes
    x.I32(0xC0C0C0).I32(0xFFFFFF).I32(0).I32(0).I32(3);            // colours, line type
    x.I32(1).I32(1).I32(1).I32(1).I32(0).I32(1);                   // flags
    x.I32(0).I32(1).I32(0xFFFFFF).I32(0xFFFFFF);                   // alternating colours
    x.I32(0).I32(0);                                               // column types, merges
    x.I32(11).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0);    // 7a..7h
    x.I32(12).I32(0).I32(0);                                       // 7i, formulas, totals
    x.Field("", 256).Field("", 32).I32(20).I32(1).I32(2);          // title and its font
    x.I32(60).I32(60).I32(40).I32(40).I32(20).I32(20).I32(20);     // margins
    x.I32(24).I32(24);
    for (int c = 0; c < 11; ++c) x.I32(60);
    auto text = [&](int r, int c, std::string_view gbk) {
        x.I32(r).I32(c).I32(static_cast<std::int64_t>(gbk.size()) + 1).Raw(gbk).U8(0);
        x.I32(0).I32(0);
    };
    text(0, 0, "100");
    text(0, 2, "10");
    text(0, 4, "110");
    text(1, 0, kGbkFrame);
    text(1, 1, "0");
    text(1, 2, "10");
    text(1, 3, "20");
    text(1, 4, "110");
    text(1, 5, "80");
    text(1, 6, "1");
    text(1, 7, "1");
    for (int c = 0; c < 11; ++c) x.I32(0).I32(c).I32(0x10);
    x.I32(1).I32(0).I32(0x10);

    std::string written = DrawingToBytes(e, ViewTransform{});
    ASSERT_EQ(written.size(), x.bytes.size());
    for (size_t i = 0; i < written.size(); ++i)
        ASSERT_EQ(written[i], x.bytes[i]) << "first difference at byte " << i;
}

// ---------------------------------------------------------------------------------------------
// Files of every version, built by hand from the layout.

FileBytes BuildFixture(int version) {
    const bool hasState = version >= 2, hasFormulas = version >= 3, hasTotals = version >= 4;
    const bool hasTitle = version >= 5, lengthTexts = version >= 6;
    FileBytes f;
    f.Raw("EGRD").I32(version).U16(0).U16(0);
    f.Mark("block");
    f.I32(3).I32(4).I32(1).I32(1).I32(30).I32(70);
    f.I32(0xA0A0A0).I32(0xFFFFFF).I32(0x000080).I32(0x0000FF).I32(2);
    f.I32(0).I32(1).I32(0).I32(1).I32(1).I32(0);
    f.I32(1).I32(0).I32(0xEEEEEE).I32(0xDDDDDD);
    f.I32(1).I32(1);
    f.Mark("text count").I32(3).I32(1).I32(1).I32(1);
    f.Mark("alignment count").I32(1).I32(1).I32(1).I32(1);
    if (hasState) f.I32(2);
    if (hasFormulas) f.Mark("formula count").I32(1);
    if (hasTotals) f.I32(1);
    if (hasTitle) {
        f.Field(kGbkDoor, 256).Field(kGbkHei, 32).I32(18).I32(0).I32(3);
        for (int m = 1; m <= 7; ++m) f.I32(m);
    }
    f.Mark("heights").I32(3).I32(25).I32(-1);
    f.I32(80).I32(0).I32(100).I32(60);
    f.Mark("column type").I32(2).I32(104).Field("", 8).Field("", 12).I32(203).I32(0);
    f.Mark("choice count").I32(2).Field(kGbkYes, 100).Field(kGbkNo, 100);
    f.I32(1).I32(1).I32(1).I32(1).I32(2).I32(1);  // merge: rows 1-2 of column 1
    auto text = [&](int r, int c, std::string_view gbk, int check, std::string_view picture) {
        f.I32(r).I32(c);
        if (lengthTexts)
            f.Mark("length " + std::to_string(r)).I32(static_cast<std::int64_t>(gbk.size()) + 1).Raw(gbk).U8(0);
        else
            f.Field(gbk, 256);
        f.I32(check).Mark("picture " + std::to_string(r));
        f.I32(static_cast<std::int64_t>(picture.size())).Raw(picture);
    };
    f.Mark("texts");
    text(0, 0, "1200", 0, "");
    text(1, 0, kGbkFrame, 0, std::string_view("P\0G", 3));
    text(2, 3, "\xff\xfe", 1, "");  // not GB18030: kept as bytes, and reading goes on
    f.I32(1).I32(0).I32(-16).I32(0).I32(0).I32(0).I32(700);
    f.U8(1).U8(0).U8(0).U8(134).U8(0).U8(0).U8(0).U8(0).Field(kGbkHei, 32);
    f.I32(1).I32(2).I32(0x00FF00);  // background
    f.I32(1).I32(3).I32(0x0000FF);  // text colour
    f.I32(1).I32(1).I32(0x25);      // alignment
    f.I32(2).I32(2).I32(3);         // diagonal
    f.I32(2).I32(3).I32(12);        // margin
    f.I32(2).I32(2).I32(1);         // mask
    if (hasState) f.I32(0).I32(1).I32(0x12).I32(5).I32(5).I32(0x10);  // the second is outside
    if (hasFormulas) f.I32(1).I32(2).I32(503).I32(3);
    if (hasTotals) f.I32(2).I32(1).I32(2).I32(0);
    return f;
}

TEST(KdbFile, ReadsFilesOfEveryVersion) {
    for (int version = 1; version <= 6; ++version) {
        SCOPED_TRACE("version " + std::to_string(version));
        EntityTable e = SomeDrawing();
        Table& t = e.table();
        ASSERT_EQ(LoadTableFromBytes(t, BuildFixture(version).bytes), 1);
        const TableProperties& p = t.Properties();
        EXPECT_EQ(t.RowCount(), 3);
        EXPECT_EQ(t.ColumnCount(), 4);
        EXPECT_EQ(p.rowHeight, 30);
        EXPECT_EQ(p.colWidth, 70);
        EXPECT_EQ(p.lineColor, 0xA0A0A0);
        EXPECT_EQ(p.textColor, 0x80);
        EXPECT_EQ(p.lightColor, 0xFF);
        EXPECT_EQ(p.lineType, 2);
        EXPECT_EQ(p.isResizeHeight, 0);
        EXPECT_EQ(p.isEdit, 0);
        EXPECT_EQ(p.canSelection, 1);
        EXPECT_EQ(p.showPrintButton, 0);
        EXPECT_EQ(p.alternating, 1);
        EXPECT_EQ(p.alternateByRows, 0);
        EXPECT_EQ(p.oddColor, 0xEEEEEE);
        EXPECT_EQ(p.evenColor, 0xDDDDDD);
        // Heights: 3 is raised to LineWidth + 6, a negative one leaves RowHeight.
        EXPECT_EQ(t.RowHeight(0), 6);
        EXPECT_EQ(t.RowHeight(1), 25);
        EXPECT_EQ(t.RowHeight(2), 30);
        EXPECT_EQ(t.ColumnWidth(0), 80);
        EXPECT_EQ(t.ColumnWidth(1), 6);
        ASSERT_EQ(t.ColumnTypes().size(), 1u);
        EXPECT_EQ(t.ColumnTypes()[0].kind, kColumnList);
        EXPECT_EQ(t.ColumnTypes()[0].choices, (std::vector<std::string>{"是", "否"}));
        EXPECT_EQ(t.Merges().size(), 1u);
        EXPECT_EQ(t.Text(0, 0), "1200");
        EXPECT_EQ(t.Text(1, 0), "外框");
        EXPECT_EQ(t.CellAt(1, 0)->Picture(), std::string("P\0G", 3));
        EXPECT_EQ(EncodeGbk(t.Text(2, 3)), "\xff\xfe");
        EXPECT_EQ(t.CellAt(2, 3)->Check(), 1);
        EXPECT_EQ(t.CellAt(1, 0)->Font().face, "黑体");
        EXPECT_EQ(t.CellAt(1, 0)->Font().weight, 700);
        EXPECT_EQ(t.CellAt(1, 0)->Font().italic, 1);
        EXPECT_EQ(t.CellAt(1, 1)->Font(), t.DefaultFont());
        EXPECT_EQ(t.CellAt(1, 2)->Background(), 0x00FF00);
        EXPECT_EQ(t.CellAt(1, 3)->TextColor(), 0x0000FF);
        EXPECT_EQ(t.CellAt(1, 1)->alignment, 0x25u);
        EXPECT_EQ(t.CellAt(2, 1)->alignment, kDefaultAlignment);
        EXPECT_EQ(t.CellAt(2, 2)->Diagonal(), 3);
        EXPECT_EQ(t.CellAt(2, 3)->Margin(), 12);
        EXPECT_EQ(t.CellAt(2, 2)->Mask(), 1);
        EXPECT_EQ(t.CellAt(2, 1)->state, kStateCovered);
        EXPECT_EQ(t.CellAt(1, 1)->state, 0u);  // the master
        EXPECT_EQ(t.CellAt(0, 1)->state, version >= 2 ? 0x12u : kStateHeader);
        EXPECT_EQ(t.CellAt(2, 0)->state, kStateHeader);
        EXPECT_EQ(t.Formulas().size(), version >= 3 ? 1u : 0u);
        EXPECT_EQ(t.Totals().size(), version >= 4 ? 1u : 0u);
        if (version >= 5) {
            EXPECT_EQ(p.printTitle, "门窗");
            EXPECT_EQ(p.titleFontFace, "黑体");
            EXPECT_EQ(p.titleFontHeight, 18);
            EXPECT_EQ(p.titleBold, 0);
            EXPECT_EQ(p.titleAlignment, 3);
            EXPECT_EQ(p.margins, (std::array<std::int32_t, 7>{1, 2, 3, 4, 5, 6, 7}));
        } else {  // the block has no title: the table's own stays
            EXPECT_EQ(p.printTitle, "旧标题");
            EXPECT_EQ(p.margins, TableProperties().margins);
        }
    }
}

// The fuzzer's seeds come from a separate script that lays out the same tables in Python.
TEST(KdbFile, ReadsTheScriptBuiltSeeds) {
    const QString seeds = qEnvironmentVariable("KANDREL_SOURCE_DIR") + "/fuzz/seeds/load_table/";
    for (int version = 1; version <= 6; ++version) {
        SCOPED_TRACE("version " + std::to_string(version));
        Table t;
        ASSERT_EQ(LoadTable(t, (seeds + QString("v%1.kdb").arg(version)).toStdString()), 1);
        EXPECT_EQ(t.RowCount(), 3);
        EXPECT_EQ(t.Text(1, 0), "外框");
        EXPECT_EQ(t.Text(2, 7), "推拉窗");
        EXPECT_EQ(t.CellAt(1, 2)->Font().face, "黑体");
        EXPECT_EQ(t.CellAt(1, 8)->Mask(), 1);
        EXPECT_EQ(t.CellAt(2, 2)->state, kStateCovered);
        EXPECT_EQ(t.ColumnTypes().at(0).choices, (std::vector<std::string>{"是", "否"}));
        EXPECT_EQ(t.Totals().size(), version >= 4 ? 1u : 0u);
        EXPECT_EQ(t.Properties().printTitle, version >= 5 ? "门窗" : "");
    }
}

TEST(KdbFile, HeightMinimumFollowsLineWidth) {
    Table t;
    t.Properties().lineWidth = 2;  // not in the file: the table's own setting applies
    ASSERT_EQ(LoadTableFromBytes(t, BuildFixture(6).bytes), 1);
    EXPECT_EQ(t.RowHeight(0), 8);
    EXPECT_EQ(t.ColumnWidth(1), 8);
    EXPECT_EQ(t.Properties().lineWidth, 2);
}

TEST(KdbFile, TheShowZeroSettingAppliesWhileReading) {
    // The fixture's column type, made a number column of two places over column 0.
    FileBytes f = BuildFixture(6);
    PutInt(f.bytes, f.At("column type"), 0);
    PutInt(f.bytes, f.At("column type") + 4, kColumnNumber);
    PutInt(f.bytes, f.At("column type") + 32, 2);
    Table shown, hidden;
    hidden.Properties().showZero = false;
    ASSERT_EQ(LoadTableFromBytes(shown, f.bytes), 1);
    ASSERT_EQ(LoadTableFromBytes(hidden, f.bytes), 1);
    EXPECT_EQ(shown.Text(0, 0), "1200");   // header row: as stored
    EXPECT_EQ(shown.Text(1, 0), "0.00");   // 外框 in a number column reads 0
    EXPECT_EQ(hidden.Text(1, 0), "");
}

// ---------------------------------------------------------------------------------------------
// Files that must be refused without touching the drawing.

TEST(KdbFile, RejectsDamagedFilesAndKeepsTheDrawing) {
    const FileBytes good = BuildFixture(6);
    const size_t block = good.At("block");
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
    };
    const Case cases[] = {
        {"short file", [](std::string& b) { b.resize(539); }},
        {"wrong magic", [](std::string& b) { b[3] = 'E'; }},
        {"version 0", [](std::string& b) { PutInt(b, 4, 0); }},
        {"version 7", [](std::string& b) { PutInt(b, 4, 7); }},
        {"more heights than bytes", [&](std::string& b) { PutInt(b, block, 1000000); }},
        {"negative row count", [&](std::string& b) { PutInt(b, block, -1); }},
        {"negative column count", [&](std::string& b) { PutInt(b, block + 4, -3); }},
        {"column types past the end", [&](std::string& b) { PutInt(b, block + 84, 100); }},
        {"negative column type count", [&](std::string& b) { PutInt(b, block + 84, -1); }},
        {"choices past the end", [&](std::string& b) { PutInt(b, good.At("choice count"), 5000); }},
        {"negative choice count", [&](std::string& b) { PutInt(b, good.At("choice count"), -2); }},
        {"merges past the end", [&](std::string& b) { PutInt(b, block + 88, 1000); }},
        {"negative merge count", [&](std::string& b) { PutInt(b, block + 88, -1); }},
        {"cut inside the cell sections", [&](std::string& b) { b.resize(good.At("texts") + 10); }},
        {"cut inside the totals", [](std::string& b) { b.resize(b.size() - 2); }},
        {"huge text length", [&](std::string& b) { PutInt(b, good.At("length 0"), 0x7FFFFFFF); }},
        {"text longer than the file", [&](std::string& b) { PutInt(b, good.At("length 0"), 2000); }},
        {"negative text length", [&](std::string& b) { PutInt(b, good.At("length 0"), -1); }},
        {"huge picture", [&](std::string& b) { PutInt(b, good.At("picture 0"), 0x7FFFFFFF); }},
        {"negative picture size", [&](std::string& b) { PutInt(b, good.At("picture 0"), -5); }},
        {"negative text count", [&](std::string& b) { PutInt(b, good.At("text count"), -1); }},
        {"huge text count", [&](std::string& b) { PutInt(b, good.At("text count"), 0x40000000); }},
        {"negative alignment count", [&](std::string& b) { PutInt(b, good.At("alignment count"), -1); }},
        {"formulas past the end", [&](std::string& b) { PutInt(b, good.At("formula count"), 99); }},
        {"a grid too large to hold", [&](std::string& b) {
             // Heights and widths for 100000 x 100000 cells are present; the cells would not fit
             // in memory.
             b = good.bytes.substr(0, good.At("heights"));
             PutInt(b, block, 100000);
             PutInt(b, block + 4, 100000);
             PutInt(b, block + 84, 0);
             PutInt(b, block + 88, 0);
             for (size_t i = block + 92; i < block + 136; i += 4) PutInt(b, i, 0);
             b.append(800000, '\x18');
         }},
    };
    for (const Case& c : cases) {
        std::string bytes = good.bytes;
        c.damage(bytes);
        EntityTable e = SomeDrawing();
        const EntityTable before = e;
        EXPECT_EQ(LoadTableFromBytes(e.table(), bytes), 0) << c.name;
        EXPECT_TRUE(e.table() == before.table()) << c.name;
    }
}

// A file of one column is widened to 11 once open: the cell cap must count those cells, or a
// file that passes it builds eleven times the cells and runs out of memory.
TEST(KdbFile, TheCellCapCountsTheColumnsAddedOnOpening) {
    constexpr std::int64_t kCap = std::int64_t{1} << 22;
    const std::int64_t rows = kCap / 11 + 1;  // rows x 1 passes the cap, rows x 11 does not
    FileBytes f;
    f.Raw("EGRD").I32(6).U16(0).U16(0);
    f.I32(rows).I32(1).I32(0).I32(0).I32(24).I32(60);
    for (int i = 0; i < 15; ++i) f.I32(0);
    for (int i = 0; i < 13; ++i) f.I32(0);  // column types, merges, cell sections, lists
    f.Field("", 256).Field("", 32);
    for (int i = 0; i < 10; ++i) f.I32(0);
    for (std::int64_t r = 0; r < rows; ++r) f.I32(24);
    f.I32(60);
    EntityTable e = SomeDrawing();
    const EntityTable before = e;
    EXPECT_EQ(LoadTableFromBytes(e.table(), f.bytes), 0);
    EXPECT_TRUE(e.table() == before.table());
}

// Bytes the process has read from files so far (Linux).
long long BytesReadSoFar() {
    QFile io("/proc/self/io");
    if (!io.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:")) return line.mid(6).trimmed().toLongLong();
    return -1;
}

TEST(KdbFile, ALargeFileThatIsNoDrawingIsRefusedOnItsFirstBytes) {
    if (BytesReadSoFar() < 0) GTEST_SKIP() << "no /proc/self/io";
    QTemporaryDir dir;
    constexpr qint64 kSize = 64 << 20;
    for (auto [name, header] : {std::pair{"junk", std::string("JUNKJUNKJUNK")},
                                {"version 9", std::string("EGRD\x09\0\0\0\0\0\0\0", 12)}}) {
        const QString path = dir.path() + "/large.kdb";
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(header.data(), static_cast<qint64>(header.size()));
        ASSERT_TRUE(file.resize(kSize));  // sparse: costs no disk
        file.close();
        EntityTable e = SomeDrawing();
        const EntityTable before = e;
        const long long readBefore = BytesReadSoFar();
        EXPECT_EQ(LoadTable(e.table(), path.toStdString()), 0) << name;
        EXPECT_LT(BytesReadSoFar() - readBefore, 1 << 20) << name;
        EXPECT_TRUE(e.table() == before.table()) << name;
    }
}

TEST(KdbFile, NeedsAtLeast540Bytes) {
    // One row, two columns and one text: 476 + 4 + 8 + 20 + L bytes.
    auto build = [](std::string_view text) {
        FileBytes f;
        f.Raw("EGRD").I32(6).U16(0).U16(0);
        f.I32(1).I32(2).I32(0).I32(0).I32(24).I32(60);
        for (int i = 0; i < 15; ++i) f.I32(0);
        f.I32(0).I32(0).I32(1);
        for (int i = 0; i < 10; ++i) f.I32(0);
        f.Field("", 256).Field("", 32);
        for (int i = 0; i < 10; ++i) f.I32(0);
        f.I32(24).I32(60).I32(60);
        f.I32(0).I32(1).I32(static_cast<std::int64_t>(text.size()) + 1).Raw(text).U8(0).I32(0).I32(0);
        return f.bytes;
    };
    const std::string exact = build(std::string(31, 'a'));
    const std::string shorter = build(std::string(30, 'a'));
    ASSERT_EQ(exact.size(), 540u);
    ASSERT_EQ(shorter.size(), 539u);
    Table t;
    EXPECT_EQ(LoadTableFromBytes(t, shorter), 0);
    EXPECT_EQ(t.RowCount(), 1);
    EXPECT_EQ(t.ColumnCount(), 11);
    ASSERT_EQ(LoadTableFromBytes(t, exact), 1);
    EXPECT_EQ(t.ColumnCount(), 2);
    EXPECT_EQ(t.Text(0, 1), std::string(31, 'a'));
}

TEST(KdbFile, UnreadablePathsFail) {
    QTemporaryDir dir;
    EntityTable e = SomeDrawing();
    const EntityTable before = e;
    EXPECT_EQ(LoadTable(e.table(), (dir.path() + "/missing.kdb").toStdString()), 0);
    EXPECT_EQ(LoadTable(e.table(), dir.path().toStdString()), 0);
    EXPECT_EQ(LoadTable(e.table(), "/dev/zero"), 0);
    EXPECT_TRUE(e.table() == before.table());
}

// ---------------------------------------------------------------------------------------------
// Round trips through real files.

Table RichTable() {
    Table t;
    TableProperties& p = t.Properties();
    p.headRowCount = 2;
    p.headColCount = 1;
    p.rowHeight = 28;
    p.colWidth = 64;
    p.lineColor = 0x102030;
    p.bkColor = 0xF0F0F0;
    p.textColor = 0x000010;
    p.lightColor = 0x0000FF;
    p.lineType = 1;
    p.isResizeHeight = 0;
    p.isResizeWidth = 0;
    p.isEdit = 0;
    p.isShowDialog = 0;
    p.canSelection = 1;
    p.showPrintButton = 0;
    p.alternating = 1;
    p.alternateByRows = 0;
    p.oddColor = 0xEEEEEE;
    p.evenColor = 0xCCCCCC;
    p.printTitle = "铝合金门窗立面图（一层）";
    p.titleFontFace = "楷体";
    p.titleFontHeight = -24;
    p.titleBold = 0;
    p.titleAlignment = 1;
    p.margins = {1, 2, 3, 4, 5, 6, 999};

    t.SetRowCount(6);
    t.SetColumnCount(12);
    for (int r = 0; r < 6; ++r) t.SetRowHeight(r, 20 + r);
    for (int c = 0; c < 12; ++c) t.SetColumnWidth(c, 40 + 3 * c);

    ColumnType number{3, kColumnNumber, "", "", 203, 2, {}};
    ColumnType list{4, kColumnList, "", "", 203, 0, {"推拉", "平开", "固定", ""}};
    ColumnType date{5, kColumnDate, "", "yyyy-mm-dd", 203, 0, {}};
    ColumnType formatted{6, kColumnFormattedNumber, "#,##0", "", 203, 1, {}};
    ColumnType check{7, kColumnCheck, "", "", 203, 0, {}};
    ColumnType picture{8, kColumnPicture, "", "", 201, 0, {}};
    for (const ColumnType& type : {number, list, date, formatted, check, picture})
        t.AddColumnType(type);
    t.AddMerge({2, 10, 2, 10, 3, 11});

    t.SetText(0, 0, "1200");
    t.SetText(1, 1, "门窗表");
    t.SetText(2, 0, "外框");
    t.SetText(2, 3, "1.5");
    t.SetText(3, 3, "２５");
    t.SetText(2, 4, "平开");
    t.SetText(2, 5, "2024-01-31");
    t.SetText(2, 6, "1234.56");
    t.SetText(5, 10, std::string(300, 'x') + "长文本");  // no length limit in version 6
    t.SetText(5, 0, "𠀀€½");                              // four-byte GB18030 characters
    t.MutableCellAt(2, 7)->SetCheck(1);
    t.MutableCellAt(3, 7)->SetCheck(1);
    t.MutableCellAt(2, 8)->SetPicture(std::string("BM\0\x01\xff", 5));

    Cell& styled = *t.MutableCellAt(3, 1);
    styled.SetFont(CellFont{-20, 5, 10, 10, 700, 1, 1, 1, 134, 1, 2, 3, 4, "微软雅黑"});
    styled.SetBackground(0x00FF00);
    styled.SetTextColor(0x0000FF);
    styled.alignment = 0x26;
    styled.SetDiagonal(2);
    styled.SetMargin(15);
    styled.SetMask(1);
    styled.state |= 0x100;
    CellFont underlined;
    underlined.underline = 1;
    t.MutableCellAt(4, 2)->SetFont(underlined);
    t.MutableCellAt(4, 2)->SetDiagonal(3);

    t.AddFormula({3, 6, kAdd, 9});
    t.AddFormula({3, 6, kDivide, 11});
    t.AddTotal({3, 2, 4, 5});
    t.SetText(4, 3, "3");  // through the formula and the total
    return t;
}

TEST(KdbFile, RoundTripsEveryAttribute) {
    QTemporaryDir dir;
    const std::string path = (dir.path() + "/门窗.kdb").toStdString();
    const Table rich = RichTable();
    ASSERT_EQ(rich.Text(4, 9), "3");
    ASSERT_EQ(rich.Text(5, 3), "29.50");
    ASSERT_EQ(SaveTable(rich, path), 1);
    EntityTable e = SomeDrawing();
    ASSERT_EQ(LoadTable(e.table(), path), 1);
    ExpectSameTable(e.table(), rich);
    // And a second save gives the same bytes.
    EXPECT_EQ(TableToBytes(e.table()), ReadFile(QString::fromStdString(path)));
}

TEST(KdbFile, RoundTripsANewDrawing) {
    QTemporaryDir dir;
    const std::string path = (dir.path() + "/new.kdb").toStdString();
    ASSERT_EQ(SaveTable(Table(), path), 1);
    EntityTable e = SomeDrawing();
    ASSERT_EQ(LoadTable(e.table(), path), 1);
    ExpectSameTable(e.table(), Table());
}

TEST(KdbFile, FixedFieldsAreCutOnCharacterBoundaries) {
    Table t;
    std::string chinese200;
    for (int i = 0; i < 200; ++i) chinese200 += "中";
    t.Properties().printTitle = "a" + chinese200;         // 1 + 2 x 127 = 255 bytes kept
    t.Properties().titleFontFace = chinese200;             // 2 x 15 = 30 of 31
    ColumnType type{1, kColumnList, "格式文本abc", "yyyy年mm月dd日", 203, 0, {chinese200}};
    t.AddColumnType(type);
    CellFont longFace;
    longFace.face = "ab" + chinese200;  // 2 + 2 x 14 = 30 of 31
    t.MutableCellAt(0, 1)->SetFont(longFace);
    Table loaded;
    ASSERT_EQ(LoadTableFromBytes(loaded, TableToBytes(t)), 1);
    auto prefix = [&](size_t chars) { return chinese200.substr(0, 3 * chars); };
    EXPECT_EQ(loaded.Properties().printTitle, "a" + prefix(127));
    EXPECT_EQ(loaded.Properties().titleFontFace, prefix(15));
    EXPECT_EQ(loaded.ColumnTypes()[0].format, "格式文");          // 7 bytes: 6 + no half
    EXPECT_EQ(loaded.ColumnTypes()[0].dateFormat, "yyyy年mm月d");  // 11 bytes
    EXPECT_EQ(loaded.ColumnTypes()[0].choices[0], prefix(49));   // 99 bytes: 98
    EXPECT_EQ(loaded.CellAt(0, 1)->Font().face, "ab" + prefix(14));
}

TEST(KdbFile, SavingStoresNoSelectedState) {
    EntityTable e = SomeDrawing();
    const std::string unselected = TableToBytes(e.table());
    e.table().MutableCellAt(0, 0)->state |= kStateSelected;
    e.table().MutableCellAt(1, 3)->state |= kStateSelected;
    e.table().MutableCellAt(2, 0)->state |= kStateSelected;
    EXPECT_EQ(TableToBytes(e.table()), unselected);
    Table loaded;
    ASSERT_EQ(LoadTableFromBytes(loaded, TableToBytes(e.table())), 1);
    for (int r = 0; r < loaded.RowCount(); ++r)
        for (int c = 0; c < loaded.ColumnCount(); ++c)
            EXPECT_EQ(loaded.CellAt(r, c)->state & kStateSelected, 0u) << r << "," << c;
}

// A cell written by another program may hold bytes that are no GB18030 text: they come back
// byte for byte at the next save, and the characters around them still read.
TEST(KdbFile, CellBytesThatAreNotGb18030SurviveLoadAndSave) {
    const struct {
        std::string bytes;
        std::string readable;  // what shows of it
    } cases[] = {
        {"\x80", ""},
        {"A\xff" "B", "AB"},
        {"\x81\x30", "0"},  // a four-byte character cut short
        {std::string(kGbkDoor) + "\xfe", "门窗"},
        {"\xed\xb2\x80", "聿"},  // a valid pair, then a stray byte
    };
    for (const auto& c : cases) {
        Table t;
        t.SetRowCount(2);
        const std::string placeholder(c.bytes.size(), '#');
        t.SetText(1, 1, placeholder);
        std::string file = TableToBytes(t);
        const size_t at = file.find(placeholder);
        ASSERT_NE(at, std::string::npos);
        file.replace(at, placeholder.size(), c.bytes);

        Table loaded;
        ASSERT_EQ(LoadTableFromBytes(loaded, file), 1);
        EXPECT_FALSE(loaded.Text(1, 1).empty());
        QString letters = QString::fromUtf8(loaded.Text(1, 1));
        letters.remove(QChar::ReplacementCharacter);
        EXPECT_EQ(letters.toStdString(), c.readable);
        EXPECT_EQ(TableToBytes(loaded), file);
    }
}

// Short texts are read eight bytes at a time: whatever the length, a text ends at its first NUL
// and a character anywhere in it is decoded.
TEST(KdbFile, StoredTextsEndAtTheirFirstNulAtEveryLength) {
    const std::string digits = "1234567890";
    for (size_t n = 1; n <= digits.size(); ++n) {
        const std::string plain = digits.substr(0, n);
        std::vector<std::pair<std::string, std::string>> cases = {{plain, plain}};  // stored, read
        for (size_t k = 0; k < n; ++k) {
            cases.push_back({plain.substr(0, k) + '\0' + plain.substr(k + 1), plain.substr(0, k)});
            if (k + 2 <= n)
                cases.push_back({plain.substr(0, k) + kGbkYes + plain.substr(k + 2),
                                 plain.substr(0, k) + "是" + plain.substr(k + 2)});
        }
        for (const auto& [stored, read] : cases) {
            SCOPED_TRACE(::testing::PrintToString(stored));
            Table t;
            t.SetRowCount(2);
            t.SetText(1, 1, std::string(n, '#'));
            std::string file = TableToBytes(t);
            file.replace(file.find(std::string(n, '#')), n, stored);
            Table loaded;
            ASSERT_EQ(LoadTableFromBytes(loaded, file), 1);
            EXPECT_EQ(loaded.Text(1, 1), read);
        }
    }
}

// Saved texts are checked and copied a word at a time: at every length and position a NUL ends
// the stored text, and a character that is no ASCII is stored in GBK.
TEST(KdbFile, SavedTextsEndAtTheirFirstNulAtEveryLength) {
    const std::string letters = "ABCDEFGHIJKLMNOPQ";
    std::vector<std::pair<std::string, std::string>> cases = {  // text, stored
        {"A\x80" "B", "AB"},  // invalid UTF-8 is dropped
        {std::string("\0是", 4), ""},
        {std::string("是\0是", 7), kGbkYes},
        {std::string("\xed\xb3\xbf\0Z", 5), "\xff"},  // a kept byte
        {"\x01\x7f", "\x01\x7f"},
    };
    for (size_t n = 1; n <= letters.size(); ++n) {
        const std::string plain = letters.substr(0, n);
        cases.push_back({plain, plain});
        for (size_t k = 0; k < n; ++k) {
            const std::string head = plain.substr(0, k), rest = plain.substr(k + 1);
            cases.push_back({head + '\0' + rest, head});
            cases.push_back({head + "是" + rest, head + kGbkYes + rest});
            cases.push_back({head + "\xed\xb2\x80" + rest, head + '\x80' + rest});
        }
    }
    // The record of cell (1, 1) laid out by hand: its length with the NUL, the bytes, the NUL,
    // no check mark and no picture.
    const auto record = [](const std::string& stored) {
        FileBytes b;
        b.I32(1).I32(1).I32(stored.size() + 1).Raw(stored).U8(0).I32(0).I32(0);
        return b.bytes;
    };
    for (const auto& [text, stored] : cases) {
        SCOPED_TRACE(::testing::PrintToString(text));
        Table t;
        t.SetRowCount(2);
        const std::string placeholder(std::max<size_t>(stored.size(), 1), '#');
        t.SetText(1, 1, placeholder);
        std::string expected = TableToBytes(t);
        const size_t at = expected.find(record(placeholder));
        ASSERT_NE(at, std::string::npos);
        expected.replace(at, record(placeholder).size(), record(stored));
        t.SetText(1, 1, text);
        EXPECT_EQ(TableToBytes(t), expected);
    }
}

// A drawing repeats its short Chinese texts on every row, and the saver keeps what it stored
// for them: hundreds of texts that differ in one character anywhere, each saved twice, all come
// back as themselves, and a text cut at a NUL stays cut when it recurs.
TEST(KdbFile, RecurringShortTextsAreSavedEachAsItself) {
    std::vector<std::string> texts = {"外", "框"};  // then every text with one more piece
    for (size_t i = 0; texts.size() < 1200; ++i)
        for (const char* piece : {"外", "框", "a", "1"}) texts.push_back(texts[i] + piece);
    // U+0080 and U+0081 take four bytes each in the file: sixteen stored bytes.
    for (const char* last : {"\xc2\x80", "\xc2\x81"})
        texts.push_back(std::string("\xc2\x80\xc2\x80\xc2\x80") + last);
    const std::string cut("外\0框", 7);
    Table t;
    t.SetRowCount(static_cast<int>(texts.size()) + 2);
    for (int round = 0; round < 2; ++round) {
        for (size_t i = 0; i < texts.size(); ++i) t.SetText(static_cast<int>(i), round, texts[i]);
        t.SetText(static_cast<int>(texts.size()) + round, 2, cut);
    }
    Table loaded;
    ASSERT_EQ(LoadTableFromBytes(loaded, TableToBytes(t)), 1);
    for (int round = 0; round < 2; ++round) {
        for (size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ(loaded.Text(static_cast<int>(i), round), texts[i]) << i << " " << round;
        EXPECT_EQ(loaded.Text(static_cast<int>(texts.size()) + round, 2), "外");
    }
}

// ---------------------------------------------------------------------------------------------
// Saves that fail leave the previous file as it was.

TEST(KdbFile, AFailedSaveKeepsThePreviousFile) {
    QTemporaryDir dir;
    const QString target = dir.path() + "/drawing.kdb";
    ASSERT_EQ(SaveTable(SomeDrawing().table(), target.toStdString()), 1);
    const std::string old = ReadFile(target);

    // A write that fails halfway: the file size limit stops it after 4 KB.
    Table big;
    big.SetRowCount(2000);
    for (int r = 1; r < 2000; ++r) big.SetText(r, 1, "a longer cell text to fill the file");
    int result = -1;
    {
        test::FileSizeLimit fullDisk(4096);
        ASSERT_TRUE(fullDisk.Active());
        result = SaveTable(big, target.toStdString());
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadFile(target), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"drawing.kdb"});

    EXPECT_EQ(SaveTable(big, dir.path().toStdString()), 0);  // a directory
    EXPECT_EQ(SaveTable(big, (dir.path() + "/no/such/dir.kdb").toStdString()), 0);

    // A folder the user cannot write to: the file itself is rewritten in place (root may
    // write anywhere, so only a non-root run sees this path).
    if (geteuid() != 0) {
        ASSERT_EQ(chmod(dir.path().toLocal8Bit().constData(), 0555), 0);
        EXPECT_EQ(SaveTable(big, target.toStdString()), 1);
        chmod(dir.path().toLocal8Bit().constData(), 0755);
        EXPECT_EQ(ReadFile(target), TableToBytes(big));
    }
}

}  // namespace
}  // namespace kandrel
