// The arched and round types of the 设计中心: built at a size with the head in the frame row,
// refused where the head does not fit, kept as a type from a drawn unit and carried in JSON.
#include <gtest/gtest.h>

#include "catalogue/unit_type.h"
#include "document/frame_shape.h"

namespace kandrel {
namespace {

using namespace catalogue;

const UnitType& Builtin(const std::string& name) {
    for (const UnitType& t : BuiltinTypes())
        if (t.name == name) return t;
    ADD_FAILURE() << "no built-in type " << name;
    static UnitType none;
    return none;
}

TEST(ArchedTypes, EachBuildsWithItsHeadAtTheGivenSize) {
    struct Case {
        const char* type;
        double width, height;
        const char* head;
        double radius, rise;  // worked by hand
        std::size_t rows;
    };
    const Case cases[] = {
        // r = (900²/4 + 300²) / 600 = 487.5
        {"弧顶平开窗", 900, 1500, "A300", 487.5, 300, 2},
        {"半圆顶固定窗", 1200, 1500, "S", 600, 600, 2},
        // The transom at 600 meets the springing of the 1200 semicircle.
        {"半圆亮子双扇平开窗", 1200, 2000, "S", 600, 600, 6},
        {"圆窗", 900, 900, "O", 450, 900, 2},  // all curve: springing at the bottom
    };
    for (const Case& c : cases) {
        const UnitType& t = Builtin(c.type);
        EXPECT_EQ(t.layout.head, c.head) << c.type;
        const Built built = BuildUnit(t.layout, c.width, c.height);
        ASSERT_EQ(built.error, "") << c.type;
        ASSERT_EQ(built.rows.size(), c.rows) << c.type;
        EntityTable table;
        table.Reset();
        AppendUnit(table, built.rows, 100, 200, {}, t.layout.head);
        EXPECT_EQ(table.Read(1, kFrameShape), c.head) << c.type;
        const auto o = OutlineOfRow(table, 1);
        ASSERT_TRUE(o) << c.type;
        EXPECT_NEAR(o->r, c.radius, 1e-9) << c.type;
        EXPECT_NEAR(o->Rise(), c.rise, 1e-9) << c.type;
        // Only the frame carries it.
        for (int r = 2; r < table.RowCount(); ++r) EXPECT_EQ(table.Read(r, kFrameShape), "") << c.type;
    }
    const Built lit = BuildUnit(Builtin("半圆亮子双扇平开窗").layout, 1200, 2000);
    EXPECT_EQ(lit.rows[1], (BuiltRow{EntityType::Transom, 0, 600, 1200, 600}));
}

TEST(ArchedTypes, AHeadThatDoesNotFitIsRefused) {
    Layout arch = Builtin("弧顶平开窗").layout;
    arch.head = "A500";
    EXPECT_EQ(BuildUnit(arch, 900, 1500).error, "拱高500毫米太大：不能超过宽度的一半（450），并须小于高度。");
    EXPECT_EQ(BuildUnit(arch, 1000, 1500).error, "");  // a semicircle by its rise
    EXPECT_EQ(BuildUnit(arch, 1200, 500).error, "拱高500毫米太大：不能超过宽度的一半（600），并须小于高度。");
    arch.head = "S";
    EXPECT_EQ(BuildUnit(arch, 1200, 600).error, "半圆顶的高度必须大于宽度的一半（600毫米）。");
    arch.head = "O";
    EXPECT_EQ(BuildUnit(arch, 900, 901).error, "圆窗的宽度和高度必须相同。");
    arch.head = "X1";
    EXPECT_EQ(BuildUnit(arch, 900, 900).error, "外框的弧顶描述“X1”无效。");
}

TEST(ArchedTypes, ADrawnArchedUnitIsKeptAndTheHeadTravelsInJson) {
    EntityTable table;
    table.Reset();
    const Built built = BuildUnit(Builtin("半圆亮子双扇平开窗").layout, 1200, 2000);
    AppendUnit(table, built.rows, 0, 0, {}, "A400");
    std::string error;
    const std::optional<Layout> kept = DescribeUnit(table, 1, false, error);
    ASSERT_TRUE(kept) << error;
    EXPECT_EQ(kept->head, "A400");

    const std::vector<UnitType> types = {{"拱窗", *kept, 1200, 2000, false}};
    const auto back = TypesFromJson(TypesToJson(types), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->front().layout, *kept);
    const auto layout = LayoutFromJson(LayoutToJson(*kept), error);
    ASSERT_TRUE(layout) << error;
    EXPECT_EQ(layout->head, "A400");
    // A rectangle's JSON has no head at all, so older files and readers see nothing new.
    EXPECT_EQ(LayoutToJson(Builtin("固定窗").layout).find("head"), std::string::npos);
    for (const char* bad : {R"({"symbol":5,"head":"A-1"})", R"({"symbol":5,"head":3})"}) {
        error.clear();
        EXPECT_FALSE(LayoutFromJson(bad, error)) << bad;
        EXPECT_EQ(error, "外框的弧顶描述无效") << bad;
    }
}

}  // namespace
}  // namespace kandrel
