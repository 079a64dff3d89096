// 风压计算 on drawn units against hand calculations made in the test from the closed forms
// (symmetric trapezoid, triangle, point load at mid-span), not from the code under test.
#include "engineering/wind_load.h"

#include <gtest/gtest.h>

#include <cmath>

#include "drawn_unit.h"
#include "engineering/unit_checks.h"

namespace kandrel {
namespace {

using test::DrawnUnit;
using test::ExampleLibrary;

constexpr double kE = 70000;

// Within 0.1 %.
#define EXPECT_NEAR_REL(actual, expected) \
    EXPECT_NEAR(actual, expected, std::fabs(expected) * 1e-3) << #actual

// One side's trapezoid (ramp a) over the whole span L, peak q: closed forms.
double TrapezoidMoment(double q, double L, double a) {
    const double al = a / L;
    return q * L * L * (3 - 4 * al * al) / 24;
}
double TrapezoidDeflection(double q, double L, double a, double ei) {
    const double al = a / L;
    return q * std::pow(L, 4) * (25 - 40 * al * al + 16 * std::pow(al, 4)) / (1920 * ei);
}

WindPressure Pressure(const WindInput& in) {
    std::string error;
    const std::optional<WindPressure> p = CharacteristicPressure(in, error);
    EXPECT_TRUE(p) << error;
    return p.value_or(WindPressure{});
}

TEST(WindPressure, TerrainTableAndCutOffHeights) {
    struct Case {
        char terrain;
        double z, muZ, betaGz;
    } cases[] = {
        {'C', 30, 0.882, 1.903},
        // Below the cut-off the cut-off height is taken: k and 1 + 5·I10 at 10 m for B.
        {'B', 4, 1.000, 1.70},
        {'A', 3, 1.284 * std::pow(0.5, 0.24), 1 + 5 * 0.12 * std::pow(0.5, -0.12)},
        {'D', 20, 0.262 * std::pow(3.0, 0.60), 1 + 5 * 0.39 * std::pow(3.0, -0.30)},
    };
    for (const Case& c : cases) {
        WindInput in;
        in.terrain = c.terrain;
        in.height = c.z;
        const WindPressure p = Pressure(in);
        EXPECT_NEAR(p.muZ, c.muZ, 5e-4) << c.terrain;
        EXPECT_NEAR(p.betaGz, c.betaGz, 5e-4) << c.terrain;
        EXPECT_NEAR_REL(p.wk, p.betaGz * 1.2 * p.muZ * 0.45);
    }
    WindInput low;
    low.w0 = 0.2;  // the standard's floor
    EXPECT_DOUBLE_EQ(Pressure(low).w0Used, 0.3);
}

TEST(WindPressure, BadInputIsRefusedWithAReason) {
    std::string error;
    WindInput in;
    in.terrain = 'E';
    EXPECT_FALSE(CharacteristicPressure(in, error));
    EXPECT_NE(error.find("粗糙度"), std::string::npos);
    for (double bad : {0.0, -1.0, std::nan("")}) {
        in = {};
        in.height = bad;
        EXPECT_FALSE(CharacteristicPressure(in, error)) << bad;
        in = {};
        in.wkTyped = bad;
        EXPECT_FALSE(CharacteristicPressure(in, error)) << bad;
    }
    in = {};
    in.wkTyped = 1.5;
    EXPECT_DOUBLE_EQ(Pressure(in).wk, 1.5);
}

struct Checked {
    DrawnUnit d;
    ExampleLibrary lib;
    WindInput in;
    WindCheck Run() {
        return CheckUnitWind(d.table, 1, lib.Lookup(), lib.values, in,
                             Pressure(in));
    }
};

TEST(WindLoad, WorkedCaseFromADrawnUnit) {
    Checked c;
    c.d.Frame(1500, 1800);
    c.d.Mullion(750, 900);
    c.d.Properties("示例60平开窗", "5+12A+5");
    const WindCheck w = c.Run();
    EXPECT_NEAR_REL(w.pressure.wk, 0.9065);
    ASSERT_EQ(w.members.size(), 1u);
    const MemberCheck& m = w.members[0];
    EXPECT_EQ(m.name, "竖梃1");
    EXPECT_EQ(m.profile, "T60");
    EXPECT_NEAR_REL(m.span, 1800);
    EXPECT_NEAR_REL(m.position, 750);
    ASSERT_EQ(m.loads.size(), 2u);
    EXPECT_NEAR_REL(m.loads[0].ramp, 375);
    EXPECT_NEAR_REL(m.q, 0.6799);
    EXPECT_NEAR_REL(m.moment, 259425);
    EXPECT_NEAR_REL(m.deflection, 4.123);
    EXPECT_NEAR_REL(m.stress, 45.40);
    EXPECT_NEAR_REL(m.deflectionLimit, 12.0);  // insulating glass: 1800 / 150
    EXPECT_DOUBLE_EQ(m.strength, 85.5);
    EXPECT_TRUE(m.Passes());
    EXPECT_TRUE(w.Passes());
    EXPECT_TRUE(w.problems.empty()) << w.problems.front();
}

TEST(WindLoad, TwoMullionsTriangleAndTransomAgainstTheClosedForms) {
    struct Case {
        const char* what;
        int width, height;
        std::vector<std::pair<char, int>> bars;  // kind and position from the left / top
        int member;
        double span;
        std::vector<std::pair<double, double>> sides;  // pane half-width a, and shape: 1 trapezoid, 0 triangle
    };
    const double wk = 0.9065e-3;
    const Case cases[] = {
        {"两竖梃 左", 2100, 1500, {{'s', 600}, {'s', 1500}}, 0, 1500, {{300, 1}, {450, 1}}},
        {"两竖梃 右", 2100, 1500, {{'s', 600}, {'s', 1500}}, 1, 1500, {{450, 1}, {300, 1}}},
        {"横梃", 1500, 1800, {{'h', 600}}, 0, 1500, {{300, 1}, {600, 1}}},
        // Panes 1000 wide and 800 high: the mullion's sides are triangles.
        {"三角形", 2000, 800, {{'s', 1000}}, 0, 800, {{400, 0}, {400, 0}}},
    };
    for (const Case& k : cases) {
        Checked c;
        c.d.Frame(k.width, k.height);
        for (auto [kind, at] : k.bars)
            kind == 's' ? c.d.Mullion(at, k.height / 2) : c.d.Transom(k.width / 2, at);
        c.d.Properties("示例60平开窗", "5+12A+5");
        const WindCheck w = c.Run();
        ASSERT_EQ(w.members.size(), k.bars.size()) << k.what;
        const MemberCheck& m = w.members[k.member];
        const double ei = kE * 300000;
        double moment = 0, deflection = 0;
        for (auto [a, trapezoid] : k.sides) {
            const double q = wk * a;
            moment += trapezoid ? TrapezoidMoment(q, k.span, a) : q * k.span * k.span / 12;
            deflection += trapezoid ? TrapezoidDeflection(q, k.span, a, ei)
                                    : q * std::pow(k.span, 4) / (120 * ei);
        }
        EXPECT_NEAR_REL(m.span, k.span);
        EXPECT_NEAR_REL(m.moment, moment);
        EXPECT_NEAR_REL(m.deflection, deflection);
        EXPECT_NEAR_REL(m.stress, 1.4 * moment / 8000);
        EXPECT_EQ(m.loads.front().Triangle(), !k.sides.front().second) << k.what;
    }
}

// A mullion set into the pane under a transom rests on it: its end reaction is a point load at
// the transom's middle (M + PL/4 by statics, the bottom triangles W·L/4 each side).
TEST(WindLoad, ABarEndingOnAnotherLoadsIt) {
    Checked c;
    c.d.Frame(1500, 1800);
    c.d.Transom(750, 600);
    c.d.Mullion(750, 1200);
    c.d.Properties("示例60平开窗", "5+12A+5");
    const WindCheck w = c.Run();
    ASSERT_EQ(w.members.size(), 2u);
    const MemberCheck& transom = w.members[0];
    const MemberCheck& mullion = w.members[1];
    EXPECT_EQ(transom.name, "横梃1");
    EXPECT_NEAR_REL(mullion.span, 1200);
    const double wk = 0.9065e-3, L = 1500;
    // Mullion: two trapezoids of 375 over 1200; each end carries half of q·(L − a) per side.
    const double reaction = 2 * wk * 375 * (1200 - 375) / 2;
    ASSERT_EQ(transom.points.size(), 1u);
    EXPECT_NEAR_REL(transom.points[0].at, 750);
    EXPECT_NEAR_REL(transom.points[0].force, reaction);
    // Transom: the top light's trapezoid (a 300), two triangles under it (750 long, peak at
    // 375 · wk), the point load.
    const double triangle = wk * 375 * 750 / 2;
    const double moment =
        TrapezoidMoment(wk * 300, L, 300) + triangle * L / 4 + reaction * L / 4;
    EXPECT_NEAR_REL(transom.moment, moment);
    EXPECT_GT(transom.deflection, TrapezoidDeflection(wk * 300, L, 300, kE * 300000) +
                                      reaction * std::pow(L, 3) / (48 * kE * 300000));
}

TEST(WindLoad, PassAndFailFlipAtTheLimitsAndAFailingBarGetsTheLightestThatPasses) {
    Checked c;
    c.d.Frame(1500, 1800);
    c.d.Mullion(750, 900);
    c.d.Properties("示例60平开窗", "5+12A+5");
    const double delta = c.Run().members[0].deflection;
    const double sigma = c.Run().members[0].stress;

    c.in.absoluteLimit = delta * 1.001;
    EXPECT_TRUE(c.Run().members[0].deflectionOk);
    c.in.absoluteLimit = delta * 0.999;
    EXPECT_FALSE(c.Run().members[0].deflectionOk);
    c.in = {};
    c.in.spanRatioInsulating = 1800 / (delta * 0.999);
    EXPECT_FALSE(c.Run().members[0].deflectionOk);
    c.in = {};
    c.in.strength = sigma * 1.001;
    EXPECT_TRUE(c.Run().members[0].stressOk);
    c.in.strength = sigma * 0.999;
    const WindCheck failing = c.Run();
    EXPECT_FALSE(failing.members[0].stressOk);
    EXPECT_FALSE(failing.Passes());
    // The stronger T60B lowers σ by 8000/13000: it carries the member.
    EXPECT_EQ(failing.members[0].suggestion, "T60B 示例加强中梃");

    // Single glass: L/100.
    c.in = {};
    c.d.Properties("示例60平开窗", "5");
    EXPECT_NEAR_REL(c.Run().members[0].deflectionLimit, 18.0);
    // Nothing strong enough: said so.
    c.in.wkTyped = 20;
    EXPECT_EQ(c.Run().members[0].suggestion, "系列中没有能通过校核的型材");
}

TEST(WindLoad, MissingDataIsNamedAndNeverPasses) {
    Checked c;
    c.d.Frame(1500, 1800);
    c.d.Mullion(750, 900);
    const WindCheck noSeries = c.Run();
    ASSERT_EQ(noSeries.members.size(), 1u);
    EXPECT_FALSE(noSeries.Passes());
    EXPECT_NEAR_REL(noSeries.members[0].moment, 259425);  // the loads are still known
    EXPECT_NE(noSeries.problems.front().find("没有指定系列"), std::string::npos);

    c.d.Properties("示例60平开窗", "未知玻璃");
    c.lib.values.sections.clear();
    const WindCheck noSection = c.Run();
    EXPECT_FALSE(noSection.Passes());
    EXPECT_EQ(noSection.problems.size(), 2u);  // the glass and the section
    EXPECT_NEAR_REL(noSection.members[0].moment, 259425);
}

}  // namespace
}  // namespace kandrel
