// Units worked out by hand from the series' numbers (face widths, laps, the rules as a shop
// would apply them), checked line by line against the take-off: a two-pane casement with a
// mullion, a door under a transom, a 对开 pane, a four-leaf slider, a spliced pair and a pane
// with beads, gaskets, reinforcement and counted accessories.
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "document/unit_properties.h"
#include "shop/takeoff.h"

namespace kandrel {
namespace {

using PieceKey = std::tuple<std::string, double, int, int>;  // profile, length, angles
using GlassKey = std::tuple<double, double>;
using HardwareKey = std::tuple<std::string, std::string, std::string>;  // item, measure, hand

// The expected take-off. Pieces are keyed by profile, length and both cut angles, glass by width
// and height, and hardware by item, measure and hand. Quantities for equal keys are summed, so one
// entry may stand for several lines of output.
struct Expected {
    std::map<PieceKey, int> pieces;
    std::map<GlassKey, int> glass;
    std::map<HardwareKey, double> hardware;
};

// Returns the named example series. An unknown name marks the test failed but still returns an
// empty series, so the test keeps running and its later checks report too.
ProfileSeries Example(const char* name) {
    for (const ProfileSeries& s : ExampleSeries())
        if (s.name == name) return s;
    ADD_FAILURE() << name;
    return {};
}

double Face(const ProfileSeries& s, const char* code) { return s.FindProfile(code)->faceWidth; }

// One unit (millimetres) with its series, checked against the hand values.
void Check(const EntityTable& t, const ProfileSeries& series, const Expected& want,
           const char* what) {
    SCOPED_TRACE(what);
    // The lookup ignores the name it is asked for and always hands back the given series, so every
    // unit is cut from it.
    const Takeoff out = ComputeTakeoff(t, {}, [&series](const std::string&) {
        return std::optional<ProfileSeries>(series);
    });
    EXPECT_TRUE(out.problems.empty()) << out.problems.front();
    EXPECT_TRUE(out.skipped.empty());
    std::map<PieceKey, int> pieces;
    // Output lines with the same key are merged here, just as in Expected. This way a length that
    // the take-off splits into several lines still compares equal to one expected count.
    for (const CutPiece& p : out.pieces) pieces[{p.profile, p.length, p.angle, p.angle2}] += p.quantity;
    EXPECT_EQ(pieces, want.pieces);
    std::map<GlassKey, int> glass;
    for (const GlassPane& g : out.glass) glass[{g.width, g.height}] += g.quantity;
    EXPECT_EQ(glass, want.glass);
    std::map<HardwareKey, double> hardware;
    for (const HardwareItem& h : out.hardware) hardware[{h.item, h.measure, h.hand}] += h.quantity;
    // The key counts are compared first, so any unexpected extra item fails the test even though
    // the loop below only walks the expected ones.
    ASSERT_EQ(hardware.size(), want.hardware.size());
    for (const auto& [key, quantity] : want.hardware) {
        ASSERT_TRUE(hardware.count(key)) << std::get<0>(key) << " " << std::get<2>(key);
        // Metre quantities come from sums of doubles divided by 1000, so they are compared within
        // 0.011 rather than exactly.
        EXPECT_NEAR(hardware[key], quantity, 0.011) << std::get<0>(key);
    }
}

// Writes the properties of unit 1, named C1, with the given series. The count multiplies every
// quantity of the unit, as in the ×3 and ×2 cases below.
void Properties(EntityTable& t, const std::string& series, int count = 1) {
    WriteUnitProperties(t, 1, {"C1", "", series, count, "5+12A+5", "", ""});
}

// Both panes share one frame and glass, so their dimensions differ only where the mullion and the
// sash come in. The asserts pin the shop's figures: 640 + 10 gives a daylight of 650, and 650 + 16
// gives 666. The 45/45 mitred frame takes two pieces at each outer size. The mullion runs 90/90
// between the head and the sill. Each pane gets four Y60 beads, each 10 longer than its glass
// side.
TEST(HandCalculated, TwoPaneCasementWithMullion) {
    const ProfileSeries s = Example("示例60平开窗");
    const double f = Face(s, "K60"), m = Face(s, "T60"), sash = Face(s, "S60");
    // 1500 × 1200, mullion in the middle; the left pane fixed, the right one hinged right.
    EntityTable t;
    t.AppendEntity(EntityType::Frame, 0, 0, 1500, 1200, 1);
    t.AppendEntity(EntityType::Mullion, 750, 0, 750, 1200, 1);
    t.AppendEntity(EntityType::ApexRight, 750, 0, 1500, 1200, 1);
    Properties(t, s.name);
    // The mullion's face is split evenly between the two panes.
    const double daylightW = 750 - f - m / 2;  // a pane between the frame and the mullion
    const double daylightH = 1200 - 2 * f;
    const double leafW = daylightW + 16, leafH = daylightH + 16;  // the sash laps 8 each side
    const double fixedW = daylightW - 10, fixedH = daylightH - 10;
    const double sashGlassW = leafW - 2 * sash - 10, sashGlassH = leafH - 2 * sash - 10;
    ASSERT_EQ(fixedW, 640);  // the figures the shop gave
    ASSERT_EQ(leafW, 666);
    Expected want;
    want.pieces = {{{"K60", 1500, 45, 45}, 2},          {{"K60", 1200, 45, 45}, 2},
                   {{"T60", 1200 - 2 * f, 90, 90}, 1},  {{"S60", leafW, 45, 45}, 2},
                   {{"S60", leafH, 45, 45}, 2},         {{"Y60", fixedW + 10, 45, 45}, 2},
                   {{"Y60", fixedH + 10, 45, 45}, 2},   {{"Y60", sashGlassW + 10, 45, 45}, 2},
                   {{"Y60", sashGlassH + 10, 45, 45}, 2}};
    // Glass is 10 smaller than the daylight each way for the fixed pane. For the sash it is 10
    // smaller than the sash's inner opening, which is the leaf less two sash faces.
    want.glass = {{{fixedW, fixedH}, 1}, {{sashGlassW, sashGlassH}, 1}};
    want.hardware = {
        {{"执手", "套", "右"}, 1},
        {{"合页", "个", "右"}, 2},  // leaf opening 1080 high: two hinges up to 1200
        {{"密封胶条", "m", ""}, 2 * 2 * (fixedW + fixedH + sashGlassW + sashGlassH) / 1000},
        {{"扇密封条", "m", ""}, 2 * (leafW + leafH) / 1000},
    };
    Check(t, s, want, "two-pane casement");
}

// The asserts fix the door's faces. 1600 - bar/2 + 5 = 1560 gives bar = 90. Then 500 - f - 45 - 10
// = 375 gives f = 70. So the leaf is 900 - 140 + 10 = 770 wide, the transom is 760 long and the
// top glass is 750 × 375.
TEST(HandCalculated, DoorUnderATransom) {
    const ProfileSeries s = Example("示例70平开门");
    const double f = Face(s, "M70"), bar = Face(s, "MT70"), sash = Face(s, "MS70");
    // 900 × 2100, a transom 500 below the head, the leaf hinged left below it.
    EntityTable t;
    t.AppendEntity(EntityType::Frame, 0, 0, 900, 2100, 1);
    t.AppendEntity(EntityType::Transom, 0, 500, 900, 500, 1);
    t.AppendEntity(EntityType::ApexLeft, 0, 500, 900, 2100, 1);
    Properties(t, s.name);
    const double topGlassH = 500 - f - bar / 2 - 10;
    const double leafW = 900 - 2 * f + 10, leafH = 1600 - bar / 2 + 5;  // no sill
    ASSERT_EQ(topGlassH, 375);
    ASSERT_EQ(leafH, 1560);
    Expected want;
    // With no sill, only the head is cut at 900. The two 2100 jambs run to the floor.
    want.pieces = {{{"M70", 900, 45, 45}, 1},         {{"M70", 2100, 45, 45}, 2},
                   {{"MT70", 900 - 2 * f, 90, 90}, 1}, {{"MS70", leafW, 45, 45}, 2},
                   {{"MS70", leafH, 45, 45}, 2}};
    want.glass = {{{900 - 2 * f - 10, topGlassH}, 1},
                  {{leafW - 2 * sash - 10, leafH - 2 * sash - 10}, 1}};
    // The leaf gets three hinges, a lock and a handle, all on the left hand.
    want.hardware = {{{"门锁", "套", "左"}, 1}, {{"合页", "个", "左"}, 3}, {{"执手", "套", "左"}, 1}};
    Check(t, s, want, "door");
}

// The 对开 pane is cut as two leaves, each taking half the opening plus half the meeting allowance.
// The asserts give the sash face: 556 - 2·sash - 10 = 446, so sash = 50. Every quantity is then
// multiplied by the three windows.
TEST(HandCalculated, DoubleCasementPaneIsCutPerLeaf) {
    const ProfileSeries s = Example("示例60平开窗");
    const double f = Face(s, "K60"), sash = Face(s, "S60");
    // 1200 × 1400, one 对开 pane, three windows.
    EntityTable t;
    t.AppendEntity(EntityType::Frame, 0, 0, 1200, 1400, 1);
    t.AppendEntity(EntityType::ApexBothSides, 0, 0, 1200, 1400, 1);
    Properties(t, s.name, 3);
    const double leafW = (1200 - 2 * f + 16 + s.meeting) / 2, leafH = 1400 - 2 * f + 16;
    ASSERT_EQ(leafW, 556);
    const double glassW = leafW - 2 * sash - 10, glassH = leafH - 2 * sash - 10;
    ASSERT_EQ(glassW, 446);
    Expected want;
    want.pieces = {{{"K60", 1200, 45, 45}, 2 * 3},       {{"K60", 1400, 45, 45}, 2 * 3},
                   {{"S60", leafW, 45, 45}, 2 * 2 * 3},   {{"S60", leafH, 45, 45}, 2 * 2 * 3},
                   {{"Y60", glassW + 10, 45, 45}, 2 * 2 * 3}, {{"Y60", glassH + 10, 45, 45}, 2 * 2 * 3}};
    want.glass = {{{glassW, glassH}, 2 * 3}};
    want.hardware = {
        {{"执手", "套", "左右"}, 1 * 3},
        {{"插销", "个", "左右"}, 2 * 3},
        {{"合页", "个", "左右"}, 3 * 2 * 3},  // leaf opening 1280 high: three hinges
        {{"密封胶条", "m", ""}, 2 * 2 * 2 * (glassW + glassH) / 1000 * 3},
        {{"扇密封条", "m", ""}, 2 * 2 * (leafW + leafH) / 1000 * 3},
    };
    Check(t, s, want, "对开");
}

// Four leaves overlap at three meeting stiles, so three overlaps are added before the width is
// split four ways. The assert means 2400 - 2f + 3·overlap = 2390.
TEST(HandCalculated, FourLeafSlider) {
    const ProfileSeries s = Example("示例80推拉窗");
    const double f = Face(s, "K80"), sash = Face(s, "S80");
    EntityTable t;
    t.AppendEntity(EntityType::Frame, 0, 0, 2400, 1500, 1);
    t.AppendEntity(EntityType::SlidingQuad, 0, 0, 2400, 1500, 1);
    Properties(t, s.name);
    const double leafW = (2400 - 2 * f + 3 * s.overlap) / 4, leafH = 1500 - 2 * f - 20;
    ASSERT_EQ(leafW, 597.5);
    Expected want;
    // Slider frame and leaves are butt-cut at 90/90. The top and bottom run the full 2400, and the
    // sides fit between them at 1500 - 2f.
    want.pieces = {{{"K80", 2400, 90, 90}, 2},
                   {{"K80", 1500 - 2 * f, 90, 90}, 2},
                   {{"S80", leafW, 90, 90}, 2 * 4},
                   {{"S80", leafH, 90, 90}, 2 * 4}};
    // Slider glass is the leaf less two sash faces, with no 10 clearance and no beads.
    want.glass = {{{leafW - 2 * sash, leafH - 2 * sash}, 4}};
    // Each leaf takes two rollers. The unit takes two crescent locks.
    want.hardware = {{{"滑轮", "个", ""}, 2 * 4}, {{"月牙锁", "套", ""}, 2}};
    Check(t, s, want, "four-leaf slider");
}

// The seam rule makes each frame's side at the coupler f - 10 wide instead of f. The glass of each
// frame therefore loses f on the outer side, f - 10 on the coupler side, and 10 clearance. The
// frames themselves are still cut at their full sizes, with one 90/90 coupler P60 of 1200 between
// them.
TEST(HandCalculated, SplicedPairTakesTheCouplerEdgeRule) {
    ProfileSeries s = Example("示例60平开窗");
    s.edges = {{kElementSeam, "框宽-10"}};  // the split frames' sides are narrower at the coupler
    const double f = Face(s, "K60");
    // Two fixed frames, 1440 and 1500 wide, 1200 high, split as the splice tool leaves them.
    EntityTable t;
    t.AppendEntity(EntityType::Frame, 0, 0, 1440, 1200, 1);
    // The frames stand 30 apart, from 1440 to 1500, and the seam lies in the middle of that gap.
    t.AppendEntity(EntityType::VerticalSeam, 1470, 0, 1470, 1200, 1);
    t.AppendEntity(EntityType::Frame, 1500, 0, 3000, 1200, 1);
    Properties(t, s.name);
    const double coupler = f - 10;
    const double leftW = 1440 - f - coupler - 10, rightW = 1500 - coupler - f - 10;
    const double h = 1200 - 2 * f - 10;
    Expected want;
    want.pieces = {{{"K60", 1440, 45, 45}, 2}, {{"K60", 1500, 45, 45}, 2},
                   {{"K60", 1200, 45, 45}, 4}, {{"P60", 1200, 90, 90}, 1},
                   {{"Y60", leftW + 10, 45, 45}, 2}, {{"Y60", rightW + 10, 45, 45}, 2},
                   {{"Y60", h + 10, 45, 45}, 4}};
    want.glass = {{{leftW, h}, 1}, {{rightW, h}, 1}};
    // Both panes are fixed, so the glazing gasket is the only hardware.
    want.hardware = {{{"密封胶条", "m", ""}, 2 * 2 * (leftW + rightW + 2 * h) / 1000}};
    Check(t, s, want, "spliced pair");
}

// The added rule cuts one reinforcement of L - 100 inside each K60 piece. So 1000 gives 900 and
// 800 gives 700, two of each per unit.
TEST(HandCalculated, BeadsGasketsReinforcementAndAccessories) {
    ProfileSeries s = Example("示例60平开窗");
    s.profiles.push_back({"G", "钢衬", "其他", 0, 1.1, 6, 6000});
    s.rules.push_back({kElementReinforcement, "", "G", 1, "L-100", 90, "钢衬", 0, "K60"});
    // The counted accessories show the three ways quantities are derived. Screws: 3 per G piece ×
    // 4 pieces × 2 units = 24. Frame gasket: per metre of K60, (2·1000 + 2·800)/1000 × 2 = 7.2.
    // Labels: one per unit, so 2.
    s.hardware.push_back({"", "自攻钉", 3, kPerPiece, "个", "", 0, 0, "G"});
    s.hardware.push_back({"", "框胶条", 1, kPerProfileMetre, "m", "", 0, 0, "K60"});
    s.hardware.push_back({"", "标签", 1, kPerUnit, "张"});
    const double f = Face(s, "K60");
    EntityTable t;
    t.AppendEntity(EntityType::Frame, 0, 0, 1000, 800, 1);
    Properties(t, s.name, 2);
    const double glassW = 1000 - 2 * f - 10, glassH = 800 - 2 * f - 10;
    Expected want;
    want.pieces = {{{"K60", 1000, 45, 45}, 2 * 2}, {{"K60", 800, 45, 45}, 2 * 2},
                   {{"G", 900, 90, 90}, 2 * 2},    {{"G", 700, 90, 90}, 2 * 2},
                   {{"Y60", glassW + 10, 45, 45}, 2 * 2}, {{"Y60", glassH + 10, 45, 45}, 2 * 2}};
    want.glass = {{{glassW, glassH}, 2}};
    want.hardware = {
        {{"密封胶条", "m", ""}, 2 * 2 * (glassW + glassH) / 1000 * 2},
        {{"自攻钉", "个", ""}, 3 * 4 * 2},
        {{"框胶条", "m", ""}, (2 * 1000 + 2 * 800) / 1000.0 * 2},
        {{"标签", "张", ""}, 1 * 2},
    };
    Check(t, s, want, "beads, gaskets, reinforcement");
}

}  // namespace
}  // namespace kandrel
