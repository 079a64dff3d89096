// The 设计中心 types: the rows and dimension labels a type gives at a size (hand-worked values),
// the divisions' checks, placing a unit as one undo step, a drawn unit kept as a type and built
// again at another size, and the JSON the types travel in.
#include "catalogue/unit_type.h"

#include <gtest/gtest.h>

#include "commands/place_unit.h"
#include "document/number_text.h"
#include "render/dimensions.h"
#include "render/unit_labels.h"
#include "support/fake_workbench_ports.h"

namespace kandrel {
namespace {

using namespace catalogue;
using T = EntityType;

// Finds a built-in type by name. On a miss it records a non-fatal failure and returns a
// default-constructed static, so the loop continues with the next case.
const UnitType& Builtin(const std::string& name) {
    for (const UnitType& t : BuiltinTypes())
        if (t.name == name) return t;
    ADD_FAILURE() << "no built-in type " << name;
    static UnitType none;
    return none;
}

// The rows of the table from row 1 on, as BuiltRows moved back by (x, y).
std::vector<BuiltRow> RowsOf(const EntityTable& t, double x = 0, double y = 0) {
    std::vector<BuiltRow> rows;
    // The loop starts at 1 to skip the reference row. Subtracting (x, y) lets the expected rows be
    // written relative to the unit's own corner.
    for (int r = 1; r < t.RowCount(); ++r)
        rows.push_back({static_cast<T>(t.ReadInt(r, kTypeCode)), t.ReadReal(r, kX1) - x,
                        t.ReadReal(r, kY1) - y, t.ReadReal(r, kX2) - x, t.ReadReal(r, kY2) - y});
    return rows;
}

std::vector<std::string> Labels(const EntityTable& t) {
    std::vector<std::string> labels;
    for (const Dimension& d : ComputeDimensions(t, ViewTransform{}, false, true))
        labels.push_back(d.label);
    return labels;
}

// One case per type and size. Both override lists apply by position, in the order Divisions and
// Leaves return.
struct Case {
    const char* type;
    double width, height;
    std::vector<std::string> divisions;  // empty: the type's own
    std::vector<int> symbols;            // empty: the type's own
    std::vector<BuiltRow> rows;           // worked by hand
    std::vector<std::string> labels;     // overall height, width, then the chains where divided
};

// Worked example: "600,*,600" across 2100 leaves 900 in the middle, and "2*,3*" splits 2400 into
// 2/5 = 960 and 3/5 = 1440.
const Case kCases[] = {
    {"固定窗", 1200, 1200, {}, {},
     {{T::Frame, 0, 0, 1200, 1200}, {T::DiagonalMark, 0, 0, 1200, 1200}},
     {"1200", "1200"}},
    {"单扇平开窗", 600, 1000, {}, {4},
     {{T::Frame, 0, 0, 600, 1000}, {T::ApexRight, 0, 0, 600, 1000}},
     {"1000", "600"}},
    {"双扇平开窗", 1500, 1400, {}, {},
     {{T::Frame, 0, 0, 1500, 1400}, {T::Mullion, 750, 0, 750, 1400},
      {T::ApexLeft, 0, 0, 750, 1400}, {T::ApexRight, 750, 0, 1500, 1400}},
     {"1400", "1500", "750", "750"}},
    {"三扇平开窗", 2100, 1500, {"600,*,600"}, {4, 5, 3},
     {{T::Frame, 0, 0, 2100, 1500}, {T::Mullion, 600, 0, 600, 1500},
      {T::Mullion, 1500, 0, 1500, 1500}, {T::ApexRight, 0, 0, 600, 1500},
      {T::DiagonalMark, 600, 0, 1500, 1500}, {T::ApexLeft, 1500, 0, 2100, 1500}},
     {"1500", "2100", "600", "900", "600"}},
    {"三扇平开窗", 1800, 1200, {}, {},
     {{T::Frame, 0, 0, 1800, 1200}, {T::Mullion, 600, 0, 600, 1200},
      {T::Mullion, 1200, 0, 1200, 1200}, {T::ApexLeft, 0, 0, 600, 1200},
      {T::DiagonalMark, 600, 0, 1200, 1200}, {T::ApexRight, 1200, 0, 1800, 1200}},
     {"1200", "1800", "600", "600", "600"}},
    {"上悬+固定", 1200, 1600, {}, {},
     {{T::Frame, 0, 0, 1200, 1600}, {T::Transom, 0, 500, 1200, 500},
      {T::ApexTop, 0, 0, 1200, 500}, {T::DiagonalMark, 0, 500, 1200, 1600}},
     {"1600", "1200", "500", "1100"}},
    {"固定+平开（上下）", 900, 1800, {"600,*"}, {5, 6},
     {{T::Frame, 0, 0, 900, 1800}, {T::Transom, 0, 600, 900, 600},
      {T::DiagonalMark, 0, 0, 900, 600}, {T::ApexBottom, 0, 600, 900, 1800}},
     {"1800", "900", "600", "1200"}},
    {"两扇推拉窗", 1500, 1400, {}, {},
     {{T::Frame, 0, 0, 1500, 1400}, {T::SlidingPair, 0, 0, 1500, 1400}},
     {"1400", "1500"}},
    {"四扇推拉窗", 2400, 1500, {}, {},
     {{T::Frame, 0, 0, 2400, 1500}, {T::SlidingQuad, 0, 0, 2400, 1500}},
     {"1500", "2400"}},
    {"门", 900, 2100, {}, {},
     {{T::Frame, 0, 0, 900, 2100}, {T::ApexLeft, 0, 0, 900, 2100}},
     {"2100", "900"}},
    {"带亮子的门", 900, 2600, {}, {},
     {{T::Frame, 0, 0, 900, 2600}, {T::Transom, 0, 500, 900, 500},
      {T::DiagonalMark, 0, 0, 900, 500}, {T::ApexLeft, 0, 500, 900, 2600}},
     {"2600", "900", "500", "2100"}},
    // Weighted shares: 2 and 3 parts of 2400.
    {"带亮子的门", 1000, 2400, {"2*,3*"}, {},
     {{T::Frame, 0, 0, 1000, 2400}, {T::Transom, 0, 960, 1000, 960},
      {T::DiagonalMark, 0, 0, 1000, 960}, {T::ApexLeft, 0, 960, 1000, 2400}},
     {"2400", "1000", "960", "1440"}},
    {"对开门", 1500, 2100, {}, {},
     {{T::Frame, 0, 0, 1500, 2100}, {T::ApexBothSides, 0, 0, 1500, 2100}},
     {"2100", "1500"}},
};

TEST(UnitTypes, EachTypeGivesTheRowsAndLabelsWorkedByHand) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.type) + " " + FormatReal(c.width) + "x" + FormatReal(c.height));
        Layout layout = Builtin(c.type).layout;
        std::vector<Layout*> divisions = Divisions(layout);
        // `.at()` throws if a case lists more entries than the layout has, so such a case fails
        // instead of writing out of range.
        for (size_t i = 0; i < c.divisions.size(); ++i) divisions.at(i)->divisions = c.divisions[i];
        std::vector<Layout*> leaves = Leaves(layout);
        for (size_t i = 0; i < c.symbols.size(); ++i) leaves.at(i)->symbol = c.symbols[i];
        const Built built = BuildUnit(layout, c.width, c.height);
        ASSERT_EQ(built.error, "");

        // Placed away from the origin in a drawing that already has a unit.
        EntityTable table;
        table.Reset();
        table.AppendEntity(T::Frame, 0, 0, 100, 100, 1);
        // In these tests the reference width reads a tenth of the first frame's width: 100 gives
        // "10" here, and 1500 gives "150" below.
        table.FillReferenceRowIfEmpty(0, 100);
        // AppendUnit returns the new unit's number, which is 2 because unit 1 already exists.
        const int unit = AppendUnit(table, built.rows, 300, 200, {});
        EXPECT_EQ(unit, 2);
        std::vector<BuiltRow> rows = RowsOf(table, 300, 200);
        // The first row dropped is the earlier 100×100 frame, leaving only the new unit's rows.
        rows.erase(rows.begin());
        EXPECT_EQ(rows, c.rows);
        for (int r = 2; r < table.RowCount(); ++r) {
            EXPECT_EQ(table.Read(r, kUnitNo), "2");
            // Each new row's element id equals its row number.
            EXPECT_EQ(table.ReadInt(r, kElementId), r);
        }
        EXPECT_EQ(table.Read(0, kRefWidth), "10");  // the first frame's, untouched

        // Deleting the earlier frame leaves the new unit alone, so only its labels are computed.
        table.DeleteRow(1);  // the labels of the new unit alone
        EXPECT_EQ(Labels(table), c.labels);
    }
}

// The first unit placed in an empty table fills the reference row from its own width (1500 gives
// "150"). Its code is then the one unit label shown.
TEST(UnitTypes, FirstUnitFillsTheReferenceRowAndKeepsItsProperties) {
    EntityTable table;
    table.Reset();
    UnitProperties props;
    props.code = "C1";
    props.series = "示例60平开窗";
    AppendUnit(table, BuildUnit(Builtin("双扇平开窗").layout, 1500, 1400).rows, 0, 0, props);
    EXPECT_EQ(table.Read(0, kRefWidth), "150");
    EXPECT_EQ(ReadUnitProperties(table, 1), props);
    const std::vector<UnitLabel> labels = ComputeUnitLabels(table, ViewTransform{});
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, "C1");
}

TEST(UnitTypes, DivisionsThatDoNotFitAreRefusedWithTheReason) {
    struct Bad {
        std::string divisions;
        double total;
        const char* says;
    };
    // Each entry is a division text, the length it divides and a fragment the error must contain;
    // every refusal also leaves `sizes` empty.
    const Bad kBad[] = {
        {"600", 1500, "应有2项"},
        {"600,*,*", 1500, "应有2项"},
        {"abc,*", 1500, "“abc”不是尺寸"},
        {"600,-*", 1500, "不是尺寸"},
        {"0,*", 1500, "“0”不是尺寸"},
        {"600,700", 1500, "尺寸之和1300毫米不等于所分的1500毫米"},
        {"1480,*", 1500, "第2格只有20毫米"},
        {"*,1e400", 1500, "不是尺寸"},
    };
    for (const Bad& b : kBad) {
        SCOPED_TRACE(b.divisions);
        const Division d = Divide(b.divisions, 2, b.total, "宽度分格（2格）");
        EXPECT_TRUE(d.sizes.empty());
        EXPECT_NE(d.error.find(b.says), std::string::npos) << d.error;
    }
    // Full-width commas and digits from a Chinese input method count as typed in ASCII.
    EXPECT_EQ(Divide("６００，＊", 2, 1500, "").sizes, (std::vector<double>{600, 900}));
    // Width 20 falls below the 50 to 100000 range.
    EXPECT_EQ(BuildUnit(Builtin("门").layout, 20, 2100).error, "宽度必须在50到100000毫米之间。");
    // A NaN height is refused with a message naming the height.
    EXPECT_NE(BuildUnit(Builtin("门").layout, 900, NAN).error.find("高度"), std::string::npos);
}

// The fixture wires a workbench. Unit builds a built-in type at the given size with empty
// properties.
struct Placing : test::WiredBench {
    UnitToPlace Unit(const char* type, double w, double h) {
        return {type, BuildUnit(Builtin(type).layout, w, h).rows, {}};
    }
};

TEST(UnitTypes, TypedPointPlacesTheWholeUnitAsOneUndoStep) {
    Placing f;
    StartPlacingUnit(f.bench, f.Unit("双扇平开窗", 1500, 1400));
    EXPECT_EQ(f.commandBox.text, kPlaceUnitQuestion);
    // Text that is no point keeps the question up and adds no rows.
    f.Type("abc\n");  // no point: asked again, nothing placed
    EXPECT_EQ(f.commandBox.text, kPlaceUnitQuestion);
    EXPECT_EQ(f.table.RowCount(), 1);
    f.Type("1000,500\n");
    EXPECT_EQ(f.commandBox.text, "命令:");
    // The reference row plus the unit's four rows: frame, mullion and two apexes.
    ASSERT_EQ(f.table.RowCount(), 5);
    // The mullion stands at 1000 + 750 = 1750 and runs from y 500 to 500 + 1400 = 1900.
    EXPECT_EQ(RowsOf(f.table)[1], (BuiltRow{T::Mullion, 1750, 500, 1750, 1900}));
    EXPECT_NE(f.commandLog.text.find("已插入“双扇平开窗” 1500×1400，第1樘"), std::string::npos);
    EXPECT_FALSE(f.state.unitToPlace);

    // The single undo takes out all four rows and also empties the reference row that placing
    // filled. A second undo finds nothing left to undo.
    EXPECT_TRUE(f.bench.History().Undo());
    EXPECT_EQ(f.table.RowCount(), 1);
    EXPECT_EQ(f.table.Read(0, kRefWidth), "");
    EXPECT_FALSE(f.bench.History().Undo());
}

TEST(UnitTypes, ClickPlacesAtThePointerAndEscOrEnterGiveUp) {
    Placing f;
    StartPlacingUnit(f.bench, f.Unit("门", 900, 2100));
    // Pixel (30, 40) maps to (300, 400) mm, so the frame runs to 300 + 900 = 1200 and 400 + 2100 =
    // 2500.
    f.Click(30, 40);  // the default view: 10 mm a pixel from the origin
    ASSERT_EQ(f.table.RowCount(), 3);
    EXPECT_EQ(RowsOf(f.table)[0], (BuiltRow{T::Frame, 300, 400, 1200, 2500}));

    StartPlacingUnit(f.bench, f.Unit("门", 900, 2100));
    // Esc ends placing, so the later click adds nothing.
    f.Type("\x1b");
    EXPECT_FALSE(f.state.unitToPlace);
    f.Click(200, 40);
    EXPECT_EQ(f.table.RowCount(), 3);

    StartPlacingUnit(f.bench, f.Unit("门", 900, 2100));
    // An empty Enter also gives up, and the log says so.
    f.Type("\n");
    EXPECT_FALSE(f.state.unitToPlace);
    EXPECT_NE(f.commandLog.text.find("已取消插入"), std::string::npos);
    EXPECT_EQ(f.table.RowCount(), 3);
}

TEST(UnitTypes, ATakenCodeIsRefusedWhenThePointComes) {
    Placing f;
    // The second placement reuses code "M1", which the first one took.
    UnitToPlace unit = f.Unit("门", 900, 2100);
    unit.properties.code = "M1";
    StartPlacingUnit(f.bench, unit);
    f.Type("0,0\n");
    StartPlacingUnit(f.bench, unit);
    f.Type("2000,0\n");
    // Only the first door's two rows and the reference row remain; the second placement was
    // refused when its point came.
    EXPECT_EQ(f.table.RowCount(), 3);
    EXPECT_NE(f.commandLog.text.find("未插入："), std::string::npos);
}

// A unit drawn by hand: a mullion at 500, and in the right pane a transom 400 from the top;
// symbols in the left pane and the lower right one.
EntityTable HandDrawnUnit() {
    EntityTable t;
    t.Reset();
    // The frame is 1500×1200. The mullion at 600 sits 500 in from the left, and the transom at 500
    // sits 400 down from the frame's top.
    t.AppendEntity(T::Frame, 100, 100, 1600, 1300, 1);
    t.AppendEntity(T::Mullion, 600, 100, 600, 1300, 1);
    t.AppendEntity(T::Transom, 600, 500, 1600, 500, 1);
    t.AppendEntity(T::ApexLeft, 100, 100, 600, 1300, 1);
    t.AppendEntity(T::ApexTop, 600, 500, 1600, 1300, 1);
    // The table also holds a text row beside the unit's entities.
    t.AppendText(0, 0, "注", 0, 9);
    return t;
}

// DescribeUnit with shares scales every part: 500/1500 of 3000 is 1000, and 400/1200 of 2400 is
// 800. With fixed sizes, the 500 and the 400 keep their lengths at any size.
TEST(UnitTypes, ADrawnUnitKeptAsATypeBuildsAgainAtAnotherSize) {
    const EntityTable drawn = HandDrawnUnit();
    std::string error;
    double w = 0, h = 0;
    // The optional pointers receive the drawn unit's width and height.
    const std::optional<Layout> shares = DescribeUnit(drawn, 1, true, error, &w, &h);
    ASSERT_TRUE(shares) << error;
    EXPECT_EQ(w, 1500);
    EXPECT_EQ(h, 1200);
    // Twice the size: every part doubles.
    EXPECT_EQ(BuildUnit(*shares, 3000, 2400).rows,
              (std::vector<BuiltRow>{{T::Frame, 0, 0, 3000, 2400},
                                    {T::Mullion, 1000, 0, 1000, 2400},
                                    {T::ApexLeft, 0, 0, 1000, 2400},
                                    {T::Transom, 1000, 800, 3000, 800},
                                    {T::ApexTop, 1000, 800, 3000, 2400}}));

    // Fixed sizes: the 500 and the 400 stay, the larger parts take the rest.
    const std::optional<Layout> sizes = DescribeUnit(drawn, 1, false, error);
    ASSERT_TRUE(sizes);
    EXPECT_EQ(sizes->divisions, "500,*");
    // `parts[1]` is the right pane, the one the transom divides.
    EXPECT_EQ(sizes->parts[1].divisions, "400,*");
    EXPECT_EQ(BuildUnit(*sizes, 2000, 1000).rows,
              (std::vector<BuiltRow>{{T::Frame, 0, 0, 2000, 1000},
                                    {T::Mullion, 500, 0, 500, 1000},
                                    {T::ApexLeft, 0, 0, 500, 1000},
                                    {T::Transom, 500, 400, 2000, 400},
                                    {T::ApexTop, 500, 400, 2000, 1000}}));
}

// An inner mullion from y 500 to 1000 does not reach the pane's bottom at 1300, so the unit is
// refused. A second frame joined by a seam is refused as spliced. Unit 7 has no frame.
TEST(UnitTypes, UnitsThatAreNoTypeSayWhy) {
    EntityTable t = HandDrawnUnit();
    // A mullion in the lower right pane that stops short of its bottom.
    t.AppendEntity(T::Mullion, 1000, 500, 1000, 1000, 1);
    std::string error;
    EXPECT_FALSE(DescribeUnit(t, 1, true, error));
    EXPECT_NE(error.find("不贯通窗格的竖梃"), std::string::npos) << error;

    EntityTable spliced = HandDrawnUnit();
    spliced.AppendEntity(T::Frame, 1600, 100, 2600, 1300, 1);
    spliced.AppendEntity(T::VerticalSeam, 1600, 100, 1600, 1300, 1);
    EXPECT_FALSE(DescribeUnit(spliced, 1, true, error));
    EXPECT_NE(error.find("拼接"), std::string::npos);
    EXPECT_FALSE(DescribeUnit(spliced, 7, true, error));
    EXPECT_NE(error.find("没有外框"), std::string::npos);
}

TEST(UnitTypes, JsonCarriesEveryTypeAndRefusesDamagedFiles) {
    std::vector<UnitType> types = BuiltinTypes();
    std::string error;
    types.push_back({"自定义", *DescribeUnit(HandDrawnUnit(), 1, false, error), 1500, 1200, false});
    // Clearing `builtin` first makes equality after the round trip meaningful.
    for (UnitType& t : types) t.builtin = false;  // the file does not say where a type came from
    const std::optional<std::vector<UnitType>> back = TypesFromJson(TypesToJson(types), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, types);

    // Every damaged variant comes from the JSON of the custom type alone.
    std::string whole = TypesToJson({types.back()});
    struct Damaged {
        std::string json;
        const char* says;
    };
    // Only the first occurrence is replaced. `from` must occur in `whole`, or
    // `std::string::replace` throws on npos.
    auto replaced = [&whole](const std::string& from, const std::string& to) {
        std::string s = whole;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    const Damaged kDamaged[] = {
        {whole.substr(0, whole.size() / 2), "不是有效的JSON"},
        {"[1,2]", "不是门窗类型文件"},
        {replaced("kandrel-unit-types", "other"), "不是门窗类型文件"},
        {replaced("\"version\": 1", "\"version\": 9"), "版本9不受支持"},
        {replaced("\"symbol\": 3", "\"symbol\": 42"), "开启符号无效"},
        {replaced("\"500,*\"", "\"500,abc\""), "“abc”不是尺寸"},
        {replaced("\"500,*\"", "7"), "分格尺寸应为文字"},
        {replaced("\"mullions\"", "\"diagonal\""), "分格方向“diagonal”无效"},
        {replaced("\"自定义\"", "\"  \""), "第1个类型没有名称"},
        {replaced("\"width\": 1500", "\"width\": -1"), "宽度或高度无效"},
        {R"({"kind":"kandrel-unit-types","version":1,"types":[]})", "没有门窗类型"},
    };
    for (const Damaged& d : kDamaged) {
        SCOPED_TRACE(d.says);
        error.clear();
        EXPECT_FALSE(TypesFromJson(d.json, error));
        EXPECT_NE(error.find(d.says), std::string::npos) << error;
    }
    // Nesting deeper than any window offers is refused before it can exhaust the stack.
    std::string deep;
    // The text opens 3000 nested splits and then closes each of them after a sibling leaf.
    for (int i = 0; i < 3000; ++i) deep += R"({"split":"mullions","parts":[)";
    deep += R"({"symbol":5})";
    for (int i = 0; i < 3000; ++i) deep += R"(,{"symbol":5}]})";
    EXPECT_FALSE(LayoutFromJson(deep, error));
}

}  // namespace
}  // namespace kandrel
