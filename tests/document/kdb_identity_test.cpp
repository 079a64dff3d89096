// Saved bytes pinned against files written by earlier builds: a change to how cells are kept in
// memory or how files are read and written must not move a single byte of a drawing.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>

#include "document/drawing_file.h"
#include "document/entity_table.h"
#include "document/kdb_file.h"

namespace kandrel {
namespace {

// Entity rows with every attribute a cell can carry, set on a pattern over the rows, plus
// typed columns, merges, a formula and a total. In millimetres: the scale-1 view saves them as
// the pixels the pinned files hold.
EntityTable VariedDrawing(int rows) {
    EntityTable e;
    e.FillReferenceRowIfEmpty(1000, 7000);
    for (int i = 1; i < rows; ++i) {
        const double x = (i % 50) * 200, y = (i / 50) * 150;
        switch (i % 6) {
            case 0: e.AppendEntity(EntityType::Frame, x, y, x + 1205, y + 900, i); break;
            case 1: e.AppendEntity(EntityType::Mullion, x + 600, y, x + 600, y + 902.5, i); break;
            case 2: e.AppendEntity(EntityType::SlidingPair, x, y, x + 600, y + 900, i); break;
            case 3: e.AppendText(x + 50, y + 50, "推拉窗 C" + std::to_string(i), 255, 10.5); break;
            case 4: e.AppendText(x, y, "𠀀€½ " + std::to_string(i), 0, 9); break;
            default: e.AppendFreeShape(EntityType::FreeRectangle, x, y, x + 70, y + 30); break;
        }
    }
    Table& t = e.table();
    t.SetColumnCount(14);
    t.AddColumnType({12, kColumnNumber, "", "", 203, 2, {}});
    t.AddColumnType({11, kColumnList, "", "", 203, 0, {"推拉", "平开"}});
    t.AddFormula({11, 12, kAdd, 13});
    t.AddTotal({12, 1, 20, 21});
    for (int r = 1; r < rows; ++r) {
        if (r % 5 == 0) t.SetText(r, 12, std::to_string(r) + ".125");
        if (r % 9 == 0) t.SetText(r, 11, std::to_string(r % 4));
        if (r % 7 == 0) {
            Cell& c = *t.MutableCellAt(r, 9);
            c.SetFont(CellFont{-16, 0, 0, 0, 700, r % 2 == 0, 0, 0, 134, 0, 0, 0, 0, "黑体"});
        }
        if (r % 8 == 0) t.MutableCellAt(r, 10)->SetPicture(std::string("BM\0\x7f\xff", 5) + std::to_string(r));
        if (r % 13 == 0) t.MutableCellAt(r, 10)->SetCheck(1);
        if (r % 11 == 0) {
            Cell& c = *t.MutableCellAt(r, 3);
            c.SetBackground(0x00FF00 + r);
            c.SetTextColor(0x0000FF);
            c.alignment = 0x26;
        }
        if (r % 17 == 0) {
            Cell& c = *t.MutableCellAt(r, 4);
            c.SetDiagonal(2);
            c.SetMargin(15);
            c.SetMask(1);
            c.state |= 0x100;
        }
        if (r % 23 == 0) t.SetText(r, 13, "A\xed\xb3\xbf" "B");  // a kept byte, 0xFF
    }
    t.AddMerges({{2, 10, 2, 10, 3, 11}, {40, 0, 40, 0, 41, 0}});
    return e;
}

std::string ReadFixture(const char* name) {
    QFile f(qEnvironmentVariable("KANDREL_FIXTURES") + "/kdb/" + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

// The fixture was written by an earlier build from VariedDrawing(60).
TEST(KdbIdentity, AStoredFileReadsAndWritesBackByteForByte) {
    const std::string stored = ReadFixture("varied.kdb");
    ASSERT_FALSE(stored.empty());
    const EntityTable expected = VariedDrawing(60);
    EXPECT_EQ(DrawingToBytes(expected, ViewTransform{}), stored);
    EntityTable loaded;
    ViewTransform view{3, 4, 5};
    ASSERT_EQ(LoadDrawingFromBytes(loaded, view, stored), 1);
    EXPECT_EQ(view, ViewTransform{});
    EXPECT_TRUE(loaded.table() == expected.table());
    EXPECT_EQ(DrawingToBytes(loaded, view), stored);
    // The raw table reads and writes the same bytes too.
    Table raw;
    ASSERT_EQ(LoadTableFromBytes(raw, stored), 1);
    EXPECT_EQ(TableToBytes(raw), stored);
}

// Too large to store; its hash was taken from an earlier build's bytes.
TEST(KdbIdentity, ALargeDrawingSavesToTheSameBytes) {
    const std::string bytes = DrawingToBytes(VariedDrawing(3000), ViewTransform{});
    EXPECT_EQ(QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256)
                  .toHex()
                  .toStdString(),
              "beb963db9d613a5290c68b86f1ce1808415011f56fb3ec5e16a549683b926a9d");
    EntityTable loaded;
    ViewTransform view;
    ASSERT_EQ(LoadDrawingFromBytes(loaded, view, bytes), 1);
    EXPECT_EQ(DrawingToBytes(loaded, view), bytes);
}

}  // namespace
}  // namespace kandrel
