// The table object: new-drawing settings, what created cells get, typed columns, formulas,
// totals and merged ranges.
#include <gtest/gtest.h>

#include "document/entity_table.h"
#include "document/table.h"

namespace kandrel {
namespace {

// Each setting of a freshly made Table is checked from one table of name, actual value and
// expected value, so a changed default fails with the property's name rather than a bare pair of
// numbers.
TEST(Table, NewDrawingSettings) {
    Table t;
    const TableProperties& p = t.Properties();
    struct Case {
        const char* name;
        std::int32_t actual, expected;
    };
    const Case cases[] = {
        {"RowCount", t.RowCount(), 1},          {"ColCount", t.ColumnCount(), 11},
        {"LineColor", p.lineColor, 0xC0C0C0},  {"BkColor", p.bkColor, 0xFFFFFF},
        {"TextColor", p.textColor, 0},          {"LightColor", p.lightColor, 0},
        {"LineType", p.lineType, 3},            {"IsResizeHeight", p.isResizeHeight, 1},
        {"IsResizeWidth", p.isResizeWidth, 1},  {"RowHeight", p.rowHeight, 24},
        {"ColWidth", p.colWidth, 60},           {"IsEdit", p.isEdit, 1},
        {"HeadRowCount", p.headRowCount, 1},    {"HeadColCount", p.headColCount, 1},
        {"IsShowDiglog", p.isShowDialog, 1},    {"CanSelection", p.canSelection, 0},
        {"ShowPrintButton", p.showPrintButton, 1}, {"LineWidth", p.lineWidth, 0},
        {"alternating", p.alternating, 0},      {"by rows", p.alternateByRows, 1},
        {"odd colour", p.oddColor, 0xFFFFFF},   {"even colour", p.evenColor, 0xFFFFFF},
        {"row 0 height", t.RowHeight(0), 24},   {"column 10 width", t.ColumnWidth(10), 60},
    };
    // All rows share this one assertion; the streamed name is the only thing telling which setting
    // differs.
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
    EXPECT_TRUE(p.showZero);
    EXPECT_TRUE(p.printTitle.empty());
    EXPECT_TRUE(p.titleFontFace.empty());
    EXPECT_EQ(p.margins, (std::array<std::int32_t, 7>{60, 60, 40, 40, 20, 20, 20}));
    // Row 0 is the only row. All 11 of its cells are expected in the header state, with the
    // default alignment, font and background and a margin of 9.
    for (int c = 0; c < 11; ++c) {
        const Cell& cell = *t.CellAt(0, c);
        EXPECT_EQ(cell.alignment, kDefaultAlignment);
        EXPECT_EQ(cell.state, kStateHeader);
        EXPECT_EQ(cell.Font(), t.DefaultFont());
        EXPECT_EQ(cell.Background(), kDefaultColor);
        EXPECT_EQ(cell.Margin(), 9);
    }
}

// The order of setup is the point: 0x25 is set on row 0 before any row exists below it, row 2 is
// appended while three head rows are declared, and row 3 and column 11 come after the count is
// back to 1.
TEST(Table, CreatedCellsTakeTheAlignmentAboveAndTheHeaderState) {
    Table t;
    t.MutableCellAt(0, 3)->alignment = 0x25;
    t.AppendRow();
    t.Properties().headRowCount = 3;
    t.AppendRow();
    t.Properties().headRowCount = 1;
    t.SetRowCount(4);
    t.AppendColumn();
    struct Case {
        int row, column;
        std::uint32_t alignment, state;
    };
    // Column 3 takes 0x25 in rows 1 to 3. In row 1, column 0 is a header cell and column 4 is not.
    // Column 11 is added last, so its cells have the default alignment, with the header state in
    // row 0 only.
    const Case cases[] = {
        {1, 3, 0x25, 0},           {2, 3, 0x25, kStateHeader},  // row 2 made while 3 head rows
        {3, 3, 0x25, 0},           {1, 0, kDefaultAlignment, kStateHeader},
        {1, 4, kDefaultAlignment, 0}, {0, 11, kDefaultAlignment, kStateHeader},
        {3, 11, kDefaultAlignment, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(t.CellAt(c.row, c.column)->alignment, c.alignment) << c.row << "," << c.column;
        EXPECT_EQ(t.CellAt(c.row, c.column)->state, c.state) << c.row << "," << c.column;
    }
}

// Row 1 is appended and copies row 0's 30. Row 2 comes from a larger count and gets the property's
// 40. Column 10 existed with 60, while the new column 11 takes the property's 75.
TEST(Table, CreatedRowsAndColumnsTakeTheirSizes) {
    Table t;
    t.Properties().rowHeight = 40;
    t.Properties().colWidth = 75;
    t.SetRowHeight(0, 30);
    t.AppendRow();      // an appended row copies row 0
    t.SetRowCount(3);   // rows of a larger count take RowHeight
    t.SetColumnCount(12);
    EXPECT_EQ(t.RowHeight(1), 30);
    EXPECT_EQ(t.RowHeight(2), 40);
    EXPECT_EQ(t.ColumnWidth(10), 60);
    EXPECT_EQ(t.ColumnWidth(11), 75);

    // After EmptyCopy, the appended row has no row 0 to copy, so it gets 24 even though the copied
    // rowHeight setting is 40.
    Table empty = t.EmptyCopy();
    empty.SetColumnCount(2);
    empty.AppendRow();  // no row 0 to copy
    EXPECT_EQ(empty.RowHeight(0), 24);
    EXPECT_EQ(empty.Properties().rowHeight, 40);  // settings carry over, content does not
    EXPECT_TRUE(empty.ColumnTypes().empty());
}

// Each case is run on a fresh one-data-row table with column 2 typed, and compares the text
// written with the text stored. Fullwidth digits read as a number. Unreadable text becomes zero
// when zeros are shown and empty when they are not. A header row, a text column and a list column
// keep the input.
TEST(Table, NumberColumnsRewriteTheirTexts) {
    struct Case {
        std::int32_t kind, decimals;
        bool showZero;
        int row;
        const char* input;
        const char* stored;
    };
    const Case cases[] = {
        {kColumnNumber, 2, true, 1, "3.14159", "3.14"},
        {kColumnNumber, 2, true, 1, "１２", "12.00"},
        {kColumnNumber, 0, true, 1, "2.5", "3"},          // half away from zero
        {kColumnNumber, 0, true, 1, "-2.5", "-3"},
        {kColumnNumber, 2, true, 1, "-0.001", "0.00"},     // no minus zero
        {kColumnFormattedNumber, 1, true, 1, "7", "7.0"},
        {kColumnNumber, 2, true, 1, "abc", "0.00"},
        {kColumnNumber, 2, true, 1, "", ""},
        {kColumnNumber, 2, false, 1, "0", ""},
        {kColumnNumber, 2, false, 1, "0.001", "0.00"},     // only a zero becomes empty
        {kColumnNumber, 2, false, 1, "abc", ""},
        {kColumnNumber, 12, true, 1, "3.14159", "3.14159"},  // places outside 0..9: as typed
        {kColumnNumber, 12, false, 1, "0", ""},
        {kColumnNumber, 2, true, 0, "3.14159", "3.14159"},   // header row
        {kColumnText, 2, true, 1, "3.14159", "3.14159"},
        {kColumnList, 2, false, 1, "0", "0"},
    };
    // A new table per case keeps no type record or text from the case before.
    for (const Case& c : cases) {
        Table t;
        t.AppendRow();
        t.Properties().showZero = c.showZero;
        ColumnType type;
        type.column = 2;
        type.kind = c.kind;
        type.decimals = c.decimals;
        t.AddColumnType(type);
        t.SetText(c.row, 2, c.input);
        EXPECT_EQ(t.Text(c.row, 2), c.stored) << c.kind << " " << c.decimals << " " << c.input;
    }
}

// Column 1 gets two records. The later, untyped one applies, so "2.25" is not rounded to one
// place. TypeOfColumn points at index 1 of ColumnTypes, and a column with no record gives nullptr.
TEST(Table, TheLastTypeRecordOfAColumnApplies) {
    Table t;
    t.AppendRow();
    ColumnType number;
    number.column = 1;
    number.kind = kColumnNumber;
    number.decimals = 1;
    t.AddColumnType(number);
    ColumnType text;
    text.column = 1;
    t.AddColumnType(text);
    t.SetText(1, 1, "2.25");
    EXPECT_EQ(t.Text(1, 1), "2.25");
    EXPECT_EQ(t.TypeOfColumn(1), &t.ColumnTypes()[1]);
    EXPECT_EQ(t.TypeOfColumn(2), nullptr);
}

// The formula writes column 1 combined with column 2 into column 3 of the same row; the subtract
// case, 1 and 4 giving -3.00, fixes that order. With no type on column 3, the result is
// unformatted, as 1 / 3 shows with thirteen places.
TEST(Table, ColumnFormulasFollowTheirOperands) {
    struct Case {
        std::int32_t operation;
        const char *a, *b;
        int resultDecimals;  // -1: a plain text column
        const char* result;
    };
    const Case cases[] = {
        {kAdd, "1.5", "2", 2, "3.50"},      {kSubtract, "1", "4", 2, "-3.00"},
        {kMultiply, "3", "０.5", 1, "1.5"}, {kDivide, "1", "3", 3, "0.333"},
        {kDivide, "5", "0", 2, "0.00"},     {kDivide, "5", "", 2, "0.00"},
        {kAdd, "", "", 2, ""},              {kAdd, "0.1", "0.2", -1, "0.3"},
        {kDivide, "1", "3", -1, "0.3333333333333"},
    };
    for (const Case& c : cases) {
        Table t;
        t.AppendRow();
        if (c.resultDecimals >= 0) {
            ColumnType type;
            type.column = 3;
            type.kind = kColumnNumber;
            type.decimals = c.resultDecimals;
            t.AddColumnType(type);
        }
        t.AddFormula({1, 2, c.operation, 3});
        // "old" is written before the operands, so each expected result proves the formula
        // replaced it. This includes the two empty operands that leave the result empty.
        t.SetText(1, 3, "old");
        t.SetText(1, 1, c.a);
        t.SetText(1, 2, c.b);
        EXPECT_EQ(t.Text(1, 3), c.result) << c.operation << " " << c.a << " " << c.b;
    }
}

// Only row 0 exists and it is a header row. Writing an operand there leaves the result cell empty.
TEST(Table, FormulasLeaveHeaderRowsAlone) {
    Table t;
    t.AddFormula({1, 2, kAdd, 3});
    t.SetText(0, 1, "5");
    EXPECT_EQ(t.Text(0, 3), "");
}

// The total sums rows 1 to 4 of column 2 into row 5. The sums 3.3, 23.3 and 24.3 show the column's
// one decimal place.
TEST(Table, ColumnTotalsSumTheirRows) {
    Table t;
    t.SetRowCount(6);
    ColumnType type;
    type.column = 2;
    type.kind = kColumnNumber;
    type.decimals = 1;
    t.AddColumnType(type);
    t.AddTotal({2, 1, 4, 5});
    // Row 4 is then changed only through this formula: 10 plus 10 gives 20.0, and the total still
    // moves from 3.3 to 23.3.
    t.AddFormula({1, 1, kAdd, 2});  // column 2 := 2 x column 1
    t.SetText(1, 2, "1.25");
    t.SetText(2, 2, "2");
    EXPECT_EQ(t.Text(5, 2), "3.3");
    t.SetText(4, 1, "10");  // through the formula
    EXPECT_EQ(t.Text(4, 2), "20.0");
    EXPECT_EQ(t.Text(5, 2), "23.3");
    t.SetText(0, 2, "100");  // a header row outside the range
    EXPECT_EQ(t.Text(5, 2), "23.3");
    t.SetText(3, 2, "1");
    EXPECT_EQ(t.Text(5, 2), "24.3");
}

// Each record holds a master cell and then a first and last corner, as the comments on the four
// records show. Overlapping, oversized and outside ranges are all accepted.
TEST(Table, MergedRangesCoverAllButTheirMaster) {
    Table t;
    t.SetRowCount(4);
    t.AddMerges({
        {1, 1, 1, 1, 2, 3},          // rows 1-2, columns 1-3, master at the corner
        {2, 2, 2, 2, 3, 2},          // master (2,2) is covered by the first range
        {0, 9, 0, 9, 1000, 1000},    // clamped to the table
        {3, 5, -5, -5, -1, -1},      // entirely outside
    });
    // Only the covered bit is tested, because a cell's state can carry other flags such as the
    // header one.
    auto covered = [&](int r, int c) { return (t.CellAt(r, c)->state & kStateCovered) != 0; };
    struct Case {
        int row, column;
        bool covered;
    };
    // (3, 10) is covered because the 1000 x 1000 range is cut to the table's last row and column.
    // (3, 5) lies in no range, since the fourth record covers nothing.
    const Case cases[] = {{1, 1, false}, {1, 2, true},  {2, 3, true},  {2, 2, true},
                          {3, 2, true},  {3, 1, false}, {0, 9, false}, {3, 10, true},
                          {0, 0, false}, {3, 5, false}};
    for (const Case& c : cases) EXPECT_EQ(covered(c.row, c.column), c.covered) << c.row << "," << c.column;
    // All four records are stored, the clamped and the outside one included.
    EXPECT_EQ(t.Merges().size(), 4u);
    // A covered cell in a non-header column holds the covered bit alone, while (1, 0), outside
    // every range, keeps just the header flag.
    EXPECT_EQ(t.CellAt(1, 2)->state, kStateCovered);
    EXPECT_EQ(t.CellAt(1, 0)->state, kStateHeader);

    // A range one column wide still covers the cell below its master, through the single-record
    // AddMerge.
    Table single;
    single.SetRowCount(3);
    single.AddMerge({1, 1, 1, 1, 2, 1});
    EXPECT_TRUE(single.CellAt(2, 1)->state & kStateCovered);
    EXPECT_FALSE(single.CellAt(1, 1)->state & kStateCovered);
}

// Counts of 9 and 0 are padded to 11, while 10 and 12 are kept as they are.
TEST(EntityTable, PadsColumnsAfterOpen) {
    struct Case {
        int before, after;
    };
    for (Case c : {Case{9, 11}, Case{10, 10}, Case{12, 12}, Case{0, 11}}) {
        EntityTable e;
        e.AppendRow();
        e.table().SetColumnCount(c.before);
        e.PadColumnsAfterOpen();
        ASSERT_EQ(e.ColumnCount(), c.after) << c.before;
        // Each cell added by padding, in every row, has alignment 0x25 and reads as empty. When
        // nothing is added, the loop does not run.
        for (int col = c.before; col < c.after; ++col)
            for (int r = 0; r < e.RowCount(); ++r) {
                EXPECT_EQ(e.table().CellAt(r, col)->alignment, 0x25u) << col;
                EXPECT_EQ(e.Read(r, col), "");
            }
    }
}

}  // namespace
}  // namespace kandrel
