// The take-off of arched and round units: the head is one bent piece as long as its arc
// (r·θ, worked by hand) with its radius, bars in the head are cut to the curve, and an arched
// pane's glass keeps its bounding size with the rise and radius of its curve.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "document/frame_shape.h"
#include "shop/sample_job.h"
#include "shop/takeoff.h"

namespace kandrel {
namespace {

std::vector<CutPiece> OfProfile(const Takeoff& t, const char* profile) {
    std::vector<CutPiece> out;
    for (const CutPiece& p : t.pieces)
        if (p.profile == profile) out.push_back(p);
    return out;
}

TEST(CurvedTakeoff, TheHeadIsOneBentPieceAsLongAsItsArc) {
    // C1 of the sample job (1500 × 1500, the top light 500 high) with a head rising 500: the
    // springing lies on the transom. r = (1500²/4 + 500²) / 1000 = 812.5,
    // θ = 2·asin(750 / 812.5) = 134.7603°, r·θ = 1911.008.
    EntityTable t = test::SampleJob();
    t.Write(1, kFrameShape, "A500");
    const Takeoff takeoff = ComputeTakeoff(t, {1}, test::Examples());
    EXPECT_TRUE(takeoff.problems.empty()) << takeoff.problems.front();
    const std::vector<CutPiece> frame = OfProfile(takeoff, "K60");
    ASSERT_EQ(frame.size(), 3u);
    // The sill alone of the head-and-sill rule, the sides 1500 − 500 high, two windows.
    EXPECT_EQ(frame[0].position, "下框");
    EXPECT_EQ(frame[0].length, 1500);
    EXPECT_EQ(frame[0].quantity, 2);
    EXPECT_EQ(frame[1].length, 1000);
    EXPECT_EQ(frame[1].quantity, 4);
    const CutPiece& head = frame[2];
    EXPECT_EQ(head.radius, 812.5);
    EXPECT_NEAR(head.length, 812.5 * 2 * std::asin(750 / 812.5), 0.1);
    EXPECT_NEAR(head.length, 1911.0, 0.05);
    EXPECT_EQ(head.quantity, 2);
    EXPECT_EQ(head.position, "弧形上框（弯弧 R812.5）");
    // Merged with nothing straight of the same length.
    const std::vector<CutPiece> merged = PiecesOfProfile(takeoff, "示例60平开窗", "K60");
    EXPECT_EQ(merged.size(), 3u);

    // The top light is the arched pane: its glass 1370 × 390 as the rules give, the curve moved
    // in by the frame's share (60 of 60 + 40) of the 110 taken off: R 812.5 − 66; its rise over
    // 1370 runs past the glass's height, so the rise is that height.
    ASSERT_FALSE(takeoff.glass.empty());
    const GlassPane& light = takeoff.glass.front();
    EXPECT_EQ(light.width, 1370);
    EXPECT_EQ(light.height, 390);
    EXPECT_EQ(light.radius, 746.5);
    EXPECT_EQ(light.rise, 390);
    EXPECT_EQ(light.position, "格1 弧形 矢高390 R746.5");
    // The sash panes below the springing are plain rectangles.
    for (std::size_t i = 1; i < takeoff.glass.size(); ++i) EXPECT_EQ(takeoff.glass[i].radius, 0);
}

TEST(CurvedTakeoff, BarsEndOnTheCurveAndARoundFrameIsOneRing) {
    // A semicircle head over 1200 (r 600) with mullions at 300 and at the crown's 600, and a
    // round window of 900 with a transom 150 above its centre.
    EntityTable t;
    t.FillReferenceRowIfEmpty(0, 1200);
    t.AppendEntity(EntityType::Frame, 0, 0, 1200, 1800, 1);
    t.Write(1, kFrameShape, "S");
    t.AppendEntity(EntityType::Mullion, 300, 0, 300, 1800, 1);
    t.AppendEntity(EntityType::Mullion, 600, 0, 600, 1800, 1);
    t.AppendEntity(EntityType::Frame, 2000, 0, 2900, 900, 2);
    t.Write(4, kFrameShape, "O");
    t.AppendEntity(EntityType::Transom, 2000, 300, 2900, 300, 2);
    const UnitShape arch = ReadUnitShape(t, UnitRows(t, 1));
    ASSERT_EQ(arch.bars.size(), 2u);
    // 600 − √(600² − 300²) = 80.385 below the crown line; the crown's bar runs the whole height.
    EXPECT_NEAR(arch.bars[0].box.top, 600 - std::sqrt(600.0 * 600 - 300 * 300), 1e-9);
    EXPECT_NEAR(arch.bars[0].box.Height(), 1719.615, 1e-3);
    EXPECT_EQ(arch.bars[1].box.top, 0);
    // The panes that reach the head know its curve; none is left without it here.
    for (const unit_shape::Pane& p : arch.panes) EXPECT_TRUE(p.curve);

    const UnitShape round = ReadUnitShape(t, UnitRows(t, 2));
    ASSERT_EQ(round.bars.size(), 1u);
    // The chord 150 above the centre: 2·√(450² − 150²) = 848.528.
    EXPECT_NEAR(round.bars[0].box.Width(), 2 * std::sqrt(450.0 * 450 - 150 * 150), 1e-9);

    WriteUnitProperties(t, 2, {"Y1", "圆窗", "示例60平开窗", 1, "5+12A+5", "", ""});
    const Takeoff takeoff = ComputeTakeoff(t, {2}, test::Examples());
    const std::vector<CutPiece> frame = OfProfile(takeoff, "K60");
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_NEAR(frame[0].length, 2 * std::numbers::pi * 450, 0.05);  // 2827.4
    EXPECT_EQ(frame[0].radius, 450);
    EXPECT_EQ(frame[0].position, "圆框（弯弧 R450）");
    ASSERT_EQ(takeoff.glass.size(), 2u);
    for (const GlassPane& g : takeoff.glass) EXPECT_GT(g.radius, 0);
}

}  // namespace
}  // namespace kandrel
