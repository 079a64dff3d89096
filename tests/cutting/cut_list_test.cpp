// The cut list edits: adding typed rows, clearing, pasting spreadsheet text.
#include "cutting/cut_list.h"

#include <gtest/gtest.h>

#include "document/ordered_text_map.h"

namespace kandrel {
namespace {

// Flattens each row into its first three cells, header included, so a whole list can be checked
// with one EXPECT_EQ. Row 0 is the header, so data rows start at index 1.
std::vector<std::vector<std::string>> Rows(const CutList& list) {
    std::vector<std::vector<std::string>> rows;
    for (int row = 0; row < list.RowCount(); ++row)
        rows.push_back({list.Cell(row, 0), list.Cell(row, 1), list.Cell(row, 2)});
    return rows;
}

TEST(CutList, StartsWithTheHeaderRow) {
    CutList list;
    // A new list already holds one row, the header, so RowCount starts at 1 rather than 0.
    EXPECT_EQ(Rows(list), (std::vector<std::vector<std::string>>{{"序号", "尺寸", "数量"}}));
}

TEST(CutList, AddsTypedRowsAsTyped) {
    struct Case {
        const char* length;
        const char* quantity;
        AddRowOutcome outcome;
    };
    // All cases go in order into one list, each against the stock "6000". A blank length or
    // quantity is ignored. A length above the stock is refused, and so is " 7000", even with its
    // leading space. "6000" equals the stock and is added. Any other text, such as "abc" or "1e3"
    // with "x", is stored verbatim.
    const Case cases[] = {
        {"1500", "4", AddRowOutcome::Added},     {"", "4", AddRowOutcome::Ignored},
        {"1500", "", AddRowOutcome::Ignored},    {"6000", "1", AddRowOutcome::Added},
        {"6000.5", "1", AddRowOutcome::TooLong}, {"abc", "2", AddRowOutcome::Added},
        {" 7000", "1", AddRowOutcome::TooLong},  {"1e3", "x", AddRowOutcome::Added},
    };
    CutList list;
    // The expectation grows with the list. Only Added cases push a row, so ignored and refused
    // cases must leave the list untouched.
    std::vector<std::vector<std::string>> expected = Rows(list);
    for (const Case& c : cases) {
        EXPECT_EQ(AddCutListRow(list, c.length, c.quantity, "6000"), c.outcome) << c.length;
        if (c.outcome == AddRowOutcome::Added)
            expected.push_back({std::to_string(expected.size()), c.length, c.quantity});
    }
    EXPECT_EQ(Rows(list), expected);
}

TEST(CutList, ComparesWithTheStockAsTyped) {
    CutList list;
    // The stock is also taken as typed: 3000 exceeds 2999.5. With the text stock "abc", a length
    // of 5 is refused but 0 is added, as a stock of zero would behave.
    EXPECT_EQ(AddCutListRow(list, "3000", "1", "2999.5"), AddRowOutcome::TooLong);
    EXPECT_EQ(AddCutListRow(list, "5", "1", "abc"), AddRowOutcome::TooLong);
    EXPECT_EQ(AddCutListRow(list, "0", "1", "abc"), AddRowOutcome::Added);
}

TEST(CutList, ClearKeepsTheHeader) {
    CutList list;
    // Clearing a list that holds only the header still leaves that header.
    list.Clear();
    EXPECT_EQ(list.RowCount(), 1);
    AddCutListRow(list, "1500", "4", "6000");
    AddCutListRow(list, "1200", "2", "6000");
    list.Clear();
    EXPECT_EQ(Rows(list), Rows(CutList()));
    AddCutListRow(list, "900", "1", "6000");
    // Numbering restarts after Clear: the first row added afterwards gets serial "1", not "3".
    EXPECT_EQ(list.Cell(1, 0), "1");
}

TEST(CutList, PastesSpreadsheetRows) {
    using Table = std::vector<std::vector<std::string>>;
    struct Case {
        std::string text;
        PasteOutcome outcome;
        Table added;  // rows after the one already present
    };
    // Each case starts from a list already holding row "1", so pasted rows are numbered from "2".
    // Text without a final line break adds nothing, as "1500\t4" shows. The doubled "\r\r\n" ends
    // the paste with EmptyLine but keeps the row pasted before it.
    const Case cases[] = {
        {"1500\t4\r\n1200\t2\r\n", PasteOutcome::Done, {{"2", "1500", "4"}, {"3", "1200", "2"}}},
        {"1500\t4", PasteOutcome::Done, {}},
        {"1500\r\n", PasteOutcome::Done, {{"2", "1500", ""}}},
        {"1500\t4\r\r\n1200\t2\r\n", PasteOutcome::EmptyLine, {{"2", "1500", "4"}}},
        {"", PasteOutcome::ClipboardEmpty, {}},
        // Whole-number parts, 0 for text, extra fields ignored, blanks and full-width digits.
        {"1500.7\t2.9\tred\r\nabc\tx\r\n \t３\r\n",
         PasteOutcome::Done,
         {{"2", "1500", "2"}, {"3", "0", "0"}, {"4", "0", "3"}}},
        // A line ended by a carriage return alone still counts unless it is the last piece.
        {"800\t1\r900\t2\r", PasteOutcome::Done, {{"2", "800", "1"}}},
        {"\r\n", PasteOutcome::EmptyLine, {}},
        {"-5\t-2\r\n", PasteOutcome::Done, {{"2", "-5", "-2"}}},
    };
    for (const Case& c : cases) {
        // A new list per case keeps one case's rows from shifting the serials of the next.
        CutList list;
        AddCutListRow(list, "100", "1", "6000");
        Table expected = Rows(list);
        // The outcome and the rows are checked separately, so a wrong outcome still shows what was
        // actually added. The pasted text labels any failure.
        EXPECT_EQ(PasteSpreadsheetRows(list, c.text), c.outcome) << c.text;
        expected.insert(expected.end(), c.added.begin(), c.added.end());
        EXPECT_EQ(Rows(list), expected) << c.text;
    }
}

TEST(CutList, GivesLineFeedTextItsCarriageReturns) {
    // Each bare line feed gains a carriage return. A "\r" already before "\n" gets no second one,
    // and text without a line feed is returned unchanged.
    EXPECT_EQ(WithCarriageReturns("1500\t4\n1200\t2\n"), "1500\t4\r\n1200\t2\r\n");
    EXPECT_EQ(WithCarriageReturns("1500\t4\r\r\n"), "1500\t4\r\r\n");
    EXPECT_EQ(WithCarriageReturns("1500\t4"), "1500\t4");
}

TEST(OrderedTextMap, KeepsFirstInsertionOrderAndValue) {
    // Add refuses a key already present and keeps its first value. Remove on a missing key does
    // nothing. Value of an absent key is the empty string. A key that is removed and then added
    // again goes to the end of Keys.
    OrderedTextMap map;
    EXPECT_TRUE(map.Add("b", "1"));
    EXPECT_TRUE(map.Add("a", "2"));
    EXPECT_FALSE(map.Add("b", "3"));
    EXPECT_EQ(map.Keys(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(map.Value("b"), "1");
    map.Remove("b");
    map.Remove("zz");
    EXPECT_FALSE(map.Contains("b"));
    EXPECT_EQ(map.Value("b"), "");
    EXPECT_TRUE(map.Add("b", "4"));
    EXPECT_EQ(map.Keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(map.Value("b"), "4");
}

}  // namespace
}  // namespace kandrel
