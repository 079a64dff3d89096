// 热工计算 on drawn units: the worked U-values recomputed from the drawing and the
// library's values, the areas checked by hand, and the verdict against a target.
#include "engineering/thermal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "drawn_unit.h"
#include "engineering/check_report.h"
#include "engineering/unit_checks.h"

namespace kandrel {
namespace {

using test::DrawnUnit;
using test::ExampleLibrary;

#define EXPECT_NEAR_REL(actual, expected) \
    EXPECT_NEAR(actual, expected, std::fabs(expected) * 1e-3) << #actual

// A one-profile series of the given face width, with its values.
ProfileSeries Plain(const std::string& name, double face) {
    ProfileSeries s{name, "", false, {{"F", "框", "外框料", face}}, {}, {}, {}};
    s.rules = {{kElementFrame, "", "F", 2, "W", 45}};
    return s;
}

TEST(Thermal, TermsGiveTheWindowValue) {
    UValueTerms t;
    t.glassArea = 1.2;
    t.glassLoss = 1.2 * 1.1;
    t.frameArea = 0.3;
    t.frameLoss = 0.3 * 1.5;
    t.edgeLength = 6.0;
    t.edgeLoss = 6.0 * 0.04;
    EXPECT_NEAR(WindowUValue(t), 1.34, 1e-9);
    EXPECT_EQ(WindowUValue(UValueTerms{}), 0);
}

TEST(Thermal, WorkedValuesFromDrawnUnits) {
    // The first case's field is 2524.70 × 475.30 (Ag 1.2, lg 6.0) behind a face of 48.436 mm
    // (Af 0.3), a unit of 2621.57 × 572.18; drawn to the millimetre as 2621 × 572 its sums
    // stay within 0.1 %.
    struct Case {
        const char* what;
        int width, height;
        double face, uf, ug, psi;
        double uw;
    } cases[] = {
        {"Ag 1.2", 2621, 572, 48.436, 1.5, 1.1, 0.04, 1.34},
        {"110 Ψ0.04", 1230, 1480, 110, 1.3, 1.1, 0.04, 1.2599},
        {"110 Ψ0.08", 1230, 1480, 110, 1.3, 1.1, 0.08, 1.3597},
    };
    for (const Case& k : cases) {
        DrawnUnit d;
        d.Frame(k.width, k.height);
        d.Properties("测试", "G");
        const ProfileSeries series = Plain("测试", k.face);
        EngineeringValues v;
        v.sections = {{"测试", "F", 0, 0, "", k.uf, 0, ""}};
        v.glass = {{"G", k.ug, true, "S", ""}};
        v.spacers = {{"S", k.psi, ""}};
        const ThermalCheck t = CheckUnitThermal(
            d.table, 1, [&](const std::string&) { return series; }, v, {});
        EXPECT_TRUE(t.Complete()) << k.what << ": " << t.problems.front();
        EXPECT_NEAR_REL(t.uw, k.uw);
    }
}

// The same unit with its right pane an opaque panel (Up 0.5): that field's area moves from
// Ag to Ap and its glass edge goes; by hand (0.897·1.8 + 0.897·0.5 + 0.456·3.0 +
// 4.06·0.08) / 2.25.
TEST(Thermal, OpaquePanelsCountWithTheirUp) {
    DrawnUnit d;
    ExampleLibrary lib;
    d.Frame(1500, 1500);
    d.Mullion(750, 750);
    UnitProperties props{"C1", "", "示例60平开窗", 1, "5+12A+5 Low-E", "", "", "2", "0.5"};
    WriteUnitProperties(d.table, 1, props);
    const ThermalCheck t =
        CheckUnitThermal(d.table, 1, lib.Lookup(), lib.values, {});
    ASSERT_TRUE(t.Complete()) << t.problems.front();
    ASSERT_EQ(t.fields.size(), 2u);
    EXPECT_FALSE(t.fields[0].panel);
    EXPECT_TRUE(t.fields[1].panel);
    EXPECT_NEAR_REL(t.terms.glassArea, 0.897);
    EXPECT_NEAR_REL(t.terms.panelArea, 0.897);
    EXPECT_NEAR_REL(t.terms.frameArea, 0.456);
    EXPECT_NEAR_REL(t.terms.edgeLength, 4.06);
    const double byHand = (0.897 * 1.8 + 0.897 * 0.5 + 0.456 * 3.0 + 4.06 * 0.08) / 2.25;
    EXPECT_NEAR_REL(t.uw, byHand);

    // The report states the panel terms.
    CheckReport report{"t", {}};
    AddThermalSections(report, DescribeUnit(d.table, 1), t);
    std::vector<std::string> texts;
    for (const ReportBlock& b : report.blocks) {
        texts.push_back(b.text);
        for (const auto& row : b.rows) texts.push_back(row[0] + "|" + row[row.size() > 2 ? 2 : 1]);
    }
    auto has = [&texts](const std::string& t) {
        return std::find(texts.begin(), texts.end(), t) != texts.end();
    };
    EXPECT_TRUE(has("Uw = (Σ Ag·Ug + Σ Ap·Up + Σ Af·Uf + Σ lg·Ψg) / (Σ Ag + Σ Ap + Σ Af)"
                    "（ISO 10077-1；GB 50176 附录 C）"));
    EXPECT_TRUE(has("格2|不透明板"));
    EXPECT_TRUE(has("Σ Ap|m²"));

    // Every pane a panel needs no glass; a panel without Up, or a pane the unit lacks, leaves
    // the value undetermined.
    struct Case {
        const char *panels, *up, *glass;
        bool complete;
    } cases[] = {{"1,2", "0.5", "", true},
                 {"2", "", "5+12A+5 Low-E", false},
                 {"3", "0.5", "5+12A+5 Low-E", false},
                 {"1", "0.5", "", false}};
    for (const Case& c : cases) {
        props.panels = c.panels;
        props.panelU = c.up;
        props.glass = c.glass;
        WriteUnitProperties(d.table, 1, props);
        EXPECT_EQ(CheckUnitThermal(d.table, 1, lib.Lookup(), lib.values, {})
                      .Complete(),
                  c.complete)
            << c.panels << " " << c.up;
    }
}

TEST(Thermal, ExampleCasementWithMullionFromTheLibrary) {
    DrawnUnit d;
    ExampleLibrary lib;
    d.Frame(1500, 1500);
    d.Mullion(750, 750);
    d.Properties("示例60平开窗", "5+12A+5 Low-E");
    ThermalInput in;
    const ThermalCheck t =
        CheckUnitThermal(d.table, 1, lib.Lookup(), lib.values, in);
    ASSERT_TRUE(t.Complete()) << t.problems.front();
    ASSERT_EQ(t.fields.size(), 2u);
    EXPECT_NEAR_REL(t.fields[0].width, 650);
    EXPECT_NEAR_REL(t.fields[0].height, 1380);
    EXPECT_NEAR_REL(t.terms.glassArea, 1.794);
    EXPECT_NEAR_REL(t.terms.frameArea, 0.456);
    EXPECT_NEAR_REL(t.terms.edgeLength, 8.12);
    EXPECT_DOUBLE_EQ(t.ug, 1.8);
    EXPECT_DOUBLE_EQ(t.psi, 0.08);
    EXPECT_NEAR_REL(t.uw, 2.3319);
    // The mullion shows 80 between the frame's faces: 80 × 1380.
    ASSERT_EQ(t.frameParts.size(), 2u);
    EXPECT_NEAR_REL(t.frameParts[1].area, 0.1104);

    in.targetU = 2.34;
    EXPECT_TRUE(CheckUnitThermal(d.table, 1, lib.Lookup(), lib.values, in)
                    .Passes());
    in.targetU = 2.33;
    EXPECT_FALSE(CheckUnitThermal(d.table, 1, lib.Lookup(), lib.values, in)
                     .Passes());
}

// An opening pane loses the sash's face on every side of each leaf: 对开 gives two fields.
TEST(Thermal, OpeningLeavesAndMissingValues) {
    DrawnUnit d;
    ExampleLibrary lib;
    d.Frame(1500, 1500);
    d.Properties("示例60平开窗", "5+12A+5");
    // The drawing toolbar's 对开 tool, clicked into the pane.
    d.state.pendingCommand = static_cast<int>(EntityType::ApexBothSides);
    d.Click(85, 85);
    ASSERT_EQ(d.table.Read(d.table.RowCount() - 1, kTypeCode), "10");
    const ThermalCheck t =
        CheckUnitThermal(d.table, 1, lib.Lookup(), lib.values, {});
    ASSERT_TRUE(t.Complete()) << t.problems.front();
    ASSERT_EQ(t.fields.size(), 2u);
    // 1380 / 2 − 2 × 50 wide, 1380 − 100 high.
    EXPECT_NEAR_REL(t.fields[0].width, 590);
    EXPECT_NEAR_REL(t.fields[1].height, 1280);
    EXPECT_NEAR_REL(t.frameParts.back().area, 2 * (0.69 * 1.38 - 0.59 * 1.28));
    EXPECT_NEAR_REL(t.terms.glassArea + t.terms.frameArea, 2.25);

    ThermalInput unknown;
    unknown.glass = "没有这种玻璃";
    EXPECT_FALSE(CheckUnitThermal(d.table, 1, lib.Lookup(), lib.values, unknown)
                     .Complete());
    lib.values.sections.clear();
    const ThermalCheck noUf =
        CheckUnitThermal(d.table, 1, lib.Lookup(), lib.values, {});
    EXPECT_FALSE(noUf.Passes());
    EXPECT_NE(noUf.problems.front().find("Uf"), std::string::npos);
}

}  // namespace
}  // namespace kandrel
