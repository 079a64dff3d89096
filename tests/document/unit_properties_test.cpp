// Unit properties: where they live in the table, the promise that a drawing without them keeps
// its bytes, round trips through the drawing file, and the checks on 编号 and 樘数.
#include <gtest/gtest.h>

#include "document/entity_table.h"
#include "document/kdb_file.h"
#include "document/unit_properties.h"

namespace kandrel {
namespace {

// Two units: a frame split by a mullion with a sash, and a second frame beside it.
EntityTable TwoUnits() {
    EntityTable t;
    t.FillReferenceRowIfEmpty(100, 220);
    t.AppendEntity(EntityType::Frame, 100, 50, 220, 200, 1);
    t.AppendEntity(EntityType::Mullion, 160, 50, 160, 200, 1);
    t.AppendEntity(EntityType::ApexLeft, 100, 50, 160, 200, 1);
    t.AppendEntity(EntityType::Frame, 300, 50, 380, 250, 2);
    t.AppendText(10, 10, "说明", 0, 9);
    return t;
}

UnitProperties Casement() {
    return {"C1", "平开窗", "示例60平开", 2, "5+12A+5", "白色", "北立面"};
}

TEST(UnitProperties, DrawingWithoutPropertiesKeepsItsBytesThroughSetAndClear) {
    EntityTable t = TwoUnits();
    const std::string before = TableToBytes(t.table());
    EXPECT_EQ(ReadUnitProperties(t, 1), UnitProperties{});
    // Storing nothing on a plain drawing does not widen it.
    EXPECT_TRUE(WriteUnitProperties(t, 2, UnitProperties{}));
    EXPECT_EQ(TableToBytes(t.table()), before);
    ASSERT_TRUE(WriteUnitProperties(t, 1, Casement()));
    EXPECT_EQ(t.ColumnCount(), kUnitPropertyColumnsEnd);
    EXPECT_NE(TableToBytes(t.table()), before);
    // Clearing one unit keeps the columns while another still has properties.
    ASSERT_TRUE(WriteUnitProperties(t, 2, {"M1", "", "", 1, "", "", ""}));
    ASSERT_TRUE(WriteUnitProperties(t, 2, UnitProperties{}));
    EXPECT_EQ(t.ColumnCount(), kUnitPropertyColumnsEnd);
    ASSERT_TRUE(WriteUnitProperties(t, 1, UnitProperties{}));
    EXPECT_EQ(t.ColumnCount(), kEntityColumns);
    EXPECT_EQ(TableToBytes(t.table()), before);
}

TEST(UnitProperties, SavedReopenedAndSavedAgainIsByteIdentical) {
    EntityTable t = TwoUnits();
    ASSERT_TRUE(WriteUnitProperties(t, 1, Casement()));
    ASSERT_TRUE(WriteUnitProperties(t, 2, {"M1", "门", "", 1, "", "", ""}));
    const std::string first = TableToBytes(t.table());

    EntityTable reopened;
    ASSERT_EQ(LoadTableFromBytes(reopened.table(), first), 1);
    // The reader takes the extra columns as plain cells; opening keeps a wide table wide.
    reopened.PadColumnsAfterOpen();
    EXPECT_EQ(TableToBytes(reopened.table()), first);
    EXPECT_EQ(ReadUnitProperties(reopened, 1), Casement());
    EXPECT_EQ(ReadUnitProperties(reopened, 2).code, "M1");
    // The drawn columns are untouched: the frame row still reads as a frame of unit 1.
    EXPECT_EQ(reopened.Read(1, kKindName), "外框");
    EXPECT_EQ(reopened.Read(1, kUnitNo), "1");
    EXPECT_EQ(reopened.Read(5, kUnitNo), "说明");
}

// Opaque panels sit after the kept-series cell; their columns come and go with them, and a
// drawing that never had them keeps its bytes.
TEST(UnitProperties, PanelColumnsComeAndGoWithThePanels) {
    EntityTable t = TwoUnits();
    const std::string before = TableToBytes(t.table());
    UnitProperties withPanels = Casement();
    withPanels.panels = "2";
    withPanels.panelU = "0.8";
    ASSERT_TRUE(WriteUnitProperties(t, 1, withPanels));
    EXPECT_EQ(t.ColumnCount(), kUnitPanelColumnsEnd);
    EXPECT_EQ(t.Read(1, kUnitPropertyColumnsEnd), "");  // the kept series' place stays free
    EntityTable reopened;
    ASSERT_EQ(LoadTableFromBytes(reopened.table(), TableToBytes(t.table())), 1);
    reopened.PadColumnsAfterOpen();
    EXPECT_EQ(ReadUnitProperties(reopened, 1), withPanels);
    // A kept series' cell in between stays when the panels go, and goes after them.
    t.Write(1, kUnitPropertyColumnsEnd, "{}");
    ASSERT_TRUE(WriteUnitProperties(t, 1, Casement()));
    EXPECT_EQ(t.ColumnCount(), kUnitPanels);
    t.Write(1, kUnitPropertyColumnsEnd, "");
    ASSERT_TRUE(WriteUnitProperties(t, 1, withPanels));
    ASSERT_TRUE(WriteUnitProperties(t, 1, UnitProperties{}));
    EXPECT_EQ(TableToBytes(t.table()), before);
}

TEST(UnitProperties, ReadsPanelPanesAndChecksTheirUp) {
    const std::pair<const char*, std::optional<std::vector<int>>> texts[] = {
        {"", std::vector<int>{}},      {"2", std::vector<int>{2}},
        {"3, 1,3", std::vector<int>{1, 3}}, {"1,,2", std::nullopt},
        {"0", std::nullopt},          {"2a", std::nullopt},
        {"-1", std::nullopt},         {"99999", std::nullopt},
    };
    for (const auto& [text, panes] : texts) EXPECT_EQ(PanelPanes(text), panes) << text;
    EXPECT_EQ(PanelText({1, 3}), "1,3");

    EntityTable t = TwoUnits();
    auto check = [&t](const char* panels, const char* up) {
        UnitProperties p = Casement();
        p.panels = panels;
        p.panelU = up;
        return CheckUnitProperties(t, 1, p);
    };
    EXPECT_FALSE(check("2", "0.8"));
    EXPECT_FALSE(check("", ""));
    for (const char* up : {"", "0", "-1", "abc", "11", "nan"})
        EXPECT_EQ(check("2", up), "请填写不透明板的传热系数 Up（W/(m²·K)，大于 0 且不大于 10）。")
            << up;
    EXPECT_EQ(check("x", "0.8"), "不透明板应写格号，用逗号分开，如 2,3。");
}

TEST(UnitProperties, PropertiesSitOnTheUnitsFirstFrameRowOnly) {
    EntityTable t = TwoUnits();
    // A splice adds a second frame to unit 1; the first frame keeps the properties.
    t.AppendEntity(EntityType::Frame, 100, 200, 220, 300, 1);
    ASSERT_TRUE(WriteUnitProperties(t, 1, Casement()));
    EXPECT_EQ(t.Read(1, kUnitCode), "C1");
    EXPECT_EQ(t.Read(1, kUnitCount), "2");
    for (int r = 2; r < t.RowCount(); ++r) EXPECT_EQ(t.Read(r, kUnitCode), "") << r;
    EXPECT_FALSE(WriteUnitProperties(t, 9, Casement()));
}

TEST(UnitProperties, ChecksCodeAndCount) {
    EntityTable t = TwoUnits();
    ASSERT_TRUE(WriteUnitProperties(t, 1, Casement()));
    struct Case {
        int unit;
        UnitProperties props;
        bool ok;
    } cases[] = {
        {2, {"C1", "", "", 1, "", "", ""}, false},  // 编号 taken by unit 1
        {1, Casement(), true},                      // a unit may keep its own 编号
        {2, {"", "门", "", 1, "", "", ""}, false},  // properties without 编号
        {2, {"M1", "", "", 0, "", "", ""}, false},  // no windows
        {2, {}, true},                              // nothing at all is fine
        {7, {"M1", "", "", 1, "", "", ""}, false},  // no such unit
    };
    for (const Case& c : cases)
        EXPECT_EQ(!CheckUnitProperties(t, c.unit, c.props).has_value(), c.ok) << c.props.code;
    EXPECT_EQ(*CheckUnitProperties(t, 2, cases[0].props), "编号 C1 已被第 1 樘门窗使用。");
}

TEST(UnitProperties, FindsTheUnitUnderAPointAndInTheSelection) {
    EntityTable t = TwoUnits();
    // A unit drawn inside another's box is the one a click inside it means.
    t.AppendEntity(EntityType::Frame, 120, 60, 150, 90, 3);
    EXPECT_EQ(UnitAtPoint(t, 110, 150), 1);
    EXPECT_EQ(UnitAtPoint(t, 130, 70), 3);
    EXPECT_EQ(UnitAtPoint(t, 350, 100), 2);
    EXPECT_EQ(UnitAtPoint(t, 250, 100), 0);
    // The text row (row 5) belongs to no unit; the mullion (row 2) belongs to unit 1.
    EXPECT_EQ(SelectedUnit(t, {0, 0, 0, 0, 1, 0}), 0);
    EXPECT_EQ(SelectedUnit(t, {0, 0, 0, 0, 1, 1}), 3);
    EXPECT_EQ(SelectedUnits(t, {1, 0, 0, 1, 1, 1}), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(SelectedUnit(t, {0, 1, 0, 0, 1, 0}), 1);
    EXPECT_EQ(UnitNumbers(t), (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace kandrel
