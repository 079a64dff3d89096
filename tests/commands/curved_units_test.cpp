// Arched and round units: the head's geometry against hand-worked figures, 弧 and 圆 on a
// selected frame, the drawing on the screen, a save and reopen, the DXF read back, and bars
// and panes in the head.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <numbers>

#include "commands/curved_frame_commands.h"
#include "commands/drawing_tools.h"
#include "commands/pane_hit_test.h"
#include "document/drawing_file.h"
#include "document/frame_shape.h"
#include "output/drawing_dxf.h"
#include "render/dimensions.h"
#include "support/fake_workbench_ports.h"
#include "support/ink.h"

namespace kandrel {
namespace {

using test::InkNear;

// r = (w²/4 + rise²) / (2·rise), θ = 2·asin(w / (2r)), length = r·θ, worked by hand.
TEST(CurvedUnits, HeadGeometryMatchesWorkedFigures) {
    struct Case {
        double width, rise, radius, thetaDeg, length;
    };
    const Case cases[] = {
        {1200, 300, 750, 106.2602047, 1390.9428270},  // asin(0.8) = 53.130°
        {1000, 500, 500, 180, 1570.7963268},          // a semicircle: r = w/2, π·r
        {900, 200, 606.25, 95.8499559, 1014.1939992},
        {1500, 100, 2862.5, 30.3785735, 1517.7150448},  // flat: nearly the chord
    };
    for (const Case& c : cases) {
        const auto o = OutlineOf(100, 50, 100 + c.width, 50 + 2000, {FrameHead::Segment, c.rise});
        ASSERT_TRUE(o) << c.width;
        EXPECT_NEAR(o->r, c.radius, 1e-9) << c.width;
        EXPECT_NEAR(o->SweepRadians() * 180 / std::numbers::pi, c.thetaDeg, 1e-6) << c.width;
        EXPECT_NEAR(o->ArcLength(), c.length, 0.1) << c.width;
        EXPECT_NEAR(o->springY, 50 + c.rise, 1e-9);
        // The springing points and the crown lie on the circle.
        EXPECT_NEAR(*o->TopAt(100), 50 + c.rise, 1e-6);
        EXPECT_NEAR(*o->TopAt(100 + c.width / 2), 50, 1e-9);
    }
    // A semicircle follows its width; a rise beyond half the width is cut to it; round takes
    // the circle of the box.
    const auto semi = OutlineOf(0, 0, 1400, 2000, {FrameHead::Semicircle, 0});
    EXPECT_NEAR(semi->r, 700, 1e-9);
    EXPECT_NEAR(semi->Rise(), 700, 1e-9);
    EXPECT_NEAR(OutlineOf(0, 0, 1000, 2000, {FrameHead::Segment, 900})->r, 500, 1e-9);
    const auto round = OutlineOf(0, 0, 800, 800, {FrameHead::Round, 0});
    EXPECT_NEAR(round->ArcLength(), 2 * std::numbers::pi * 400, 1e-9);
    EXPECT_NEAR(*round->BottomAt(400), 800, 1e-9);
    EXPECT_FALSE(OutlineOf(0, 0, 800, 800, {}));
}

TEST(CurvedUnits, HeadCellsReadBackAndDamagedOnesAreFlat) {
    for (const FrameShape& s : {FrameShape{FrameHead::Segment, 312.5}, FrameShape{FrameHead::Semicircle, 0},
                                FrameShape{FrameHead::Round, 0}, FrameShape{}})
        EXPECT_EQ(ParseFrameShape(FrameShapeText(s)), s) << FrameShapeText(s);
    EXPECT_EQ(FrameShapeText({FrameHead::Segment, 312.5}), "A312.5");
    for (const char* bad : {"A", "A-3", "A0", "Ax", "A1e999", "s", "OO", "圆"})
        EXPECT_FALSE(ParseFrameShape(bad).Curved()) << bad;
}

TEST(CurvedUnits, ClippingKeepsWhatLiesUnderTheCurve) {
    const CurvedOutline o = *OutlineOf(0, 0, 1200, 2000, {FrameHead::Segment, 300});  // r 750
    // A vertical line at the crown's x starts at the crown; at x 100 on the arc above it.
    auto v = o.Clip(600, 0, 600, 2000);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_NEAR(v[0].y1, 0, 1e-9);
    v = o.Clip(100, -100, 100, 2000);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_NEAR(v[0].y1, *o.TopAt(100), 1e-9);
    EXPECT_NEAR(v[0].y1, 750 - std::sqrt(750.0 * 750 - 500 * 500), 1e-9);
    EXPECT_NEAR(v[0].y2, 2000, 1e-9);
    // The top edge of the box only touches the crown: nothing of it is kept.
    EXPECT_TRUE(o.Clip(0, 0, 1200, 0).empty());
    // The head's one arc piece spans the angle θ about 90°.
    const auto pieces = o.ArcPiecesWithin(0, 0, 1200, 2000);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_NEAR(pieces[0].sweepDeg, 106.2602047, 1e-6);
    EXPECT_NEAR(pieces[0].startDeg + pieces[0].sweepDeg / 2, 90, 1e-9);
    // The part of a round window's circle in its upper-left quarter.
    const CurvedOutline round = *OutlineOf(0, 0, 800, 800, {FrameHead::Round, 0});
    const auto quarter = round.ArcPiecesWithin(0, 0, 400, 400);
    ASSERT_EQ(quarter.size(), 1u);
    EXPECT_NEAR(quarter[0].startDeg, 90, 1e-9);
    EXPECT_NEAR(quarter[0].sweepDeg, 90, 1e-9);
    ASSERT_EQ(round.ArcPiecesWithin(0, 0, 800, 800).size(), 1u);
    EXPECT_NEAR(round.ArcPiecesWithin(0, 0, 800, 800)[0].sweepDeg, 360, 1e-9);
}

// A 1200 × 1500 frame at (500, 500) mm: 50..170 × 50..200 pixels in the default view.
struct ArchBench : test::WiredBench {
    ArchBench() {
        Type("w\n500,500\n@1200,1500\n");
        state.selectionMarks = {1};
    }
};

TEST(CurvedUnits, ArcOnASelectedFrameAsksTheRiseAndIsOneUndoStep) {
    ArchBench f;
    RegisterDrawingToolActions(f.bench);
    f.bench.actions.Trigger(tool_action::kArc);
    EXPECT_EQ(f.commandBox.text, "指定拱高(0为平顶)<半圆>:");
    f.Type("700\n");  // more than half the width
    EXPECT_NE(f.commandLog.text.find("拱高700太大"), std::string::npos);
    f.Type("x\n");
    EXPECT_NE(f.commandLog.text.find("拱高须是不小于0的数值"), std::string::npos);
    f.Type("300\n");
    EXPECT_EQ(f.table.Read(1, kFrameShape), "A300");
    EXPECT_NE(f.commandLog.text.find("拱高300，半径750"), std::string::npos);
    EXPECT_EQ(f.commandBox.text, "命令:");

    // Typed: Enter alone gives the semicircle; 0 the flat head again.
    f.state.selectionMarks = {1};
    f.Type("a\n");
    EXPECT_EQ(f.commandBox.text, "指定拱高(0为平顶)<300>:");
    f.Type("\n");
    EXPECT_EQ(f.table.Read(1, kFrameShape), "A300");  // the shown default kept
    f.state.selectionMarks = {1};
    f.Type("a\n600\n");
    EXPECT_EQ(f.table.Read(1, kFrameShape), "S");
    f.state.selectionMarks = {1};
    f.Type("a\n0\n");
    EXPECT_EQ(f.table.Read(1, kFrameShape), "");
    ASSERT_TRUE(f.bench.History().Undo());
    EXPECT_EQ(f.table.Read(1, kFrameShape), "S");
    ASSERT_TRUE(f.bench.History().Undo());
    ASSERT_TRUE(f.bench.History().Undo());
    EXPECT_EQ(f.table.Read(1, kFrameShape), "");

    // Without a selected frame 弧 and 圆 draw annotation as before.
    f.state.selectionMarks.clear();
    f.Type("a\n");
    EXPECT_EQ(f.commandBox.text, kArcStartQuestion);
}

TEST(CurvedUnits, CircleMakesASquareFrameRoundAndRefusesOthers) {
    ArchBench f;
    f.Type("c\n");
    EXPECT_NE(f.commandLog.text.find("圆窗的外框须宽高相等（现在宽1200、高1500）"), std::string::npos);
    EXPECT_EQ(f.table.Read(1, kFrameShape), "");
    f.Type("w\n2000,500\n@800,800\n");
    f.state.selectionMarks = {0, 1};
    f.Type("c\n");
    EXPECT_EQ(f.table.Read(2, kFrameShape), "O");
    EXPECT_EQ(f.commandBox.text, "命令:");
}

TEST(CurvedUnits, TheHeadIsDrawnOnTheArcAndTheCornersStayEmpty) {
    ArchBench f;
    f.Type("a\n300\n");
    f.bench.Repaint();
    // Pixels: the box 50..170 × 50..200, springing at y 80, crown at (110, 50).
    EXPECT_TRUE(InkNear(f.canvas, 110, 47));   // the outer arc over the crown
    EXPECT_TRUE(InkNear(f.canvas, 110, 53));   // the inner one
    EXPECT_FALSE(InkNear(f.canvas, 52, 52));   // the box's corner is gone
    EXPECT_FALSE(InkNear(f.canvas, 168, 52));
    EXPECT_TRUE(InkNear(f.canvas, 47, 150));   // the sides below the springing
    EXPECT_TRUE(InkNear(f.canvas, 110, 203));  // and the sill
    // Outside the arc a click finds no pane; inside it the head's pane is the whole box.
    f.state.selectionMarks.clear();
    f.bench.Repaint();
    EXPECT_FALSE(PaneHitTest(f.bench, 53, 54).found);
    const PaneRect pane = PaneHitTest(f.bench, 80, 75);
    ASSERT_TRUE(pane.found);
    EXPECT_EQ(pane.left, 500);
    EXPECT_EQ(pane.top, 500);
    EXPECT_EQ(pane.right, 1700);
    EXPECT_EQ(pane.bottom, 2000);
}

TEST(CurvedUnits, AMullionInTheHeadEndsOnTheArcAndASymbolKeepsInside) {
    ArchBench f;
    f.Type("a\n300\n");
    f.state.selectionMarks.clear();
    f.bench.Edit("t", [&] {
        EntityTable& t = f.bench.Editing();
        t.AppendEntity(EntityType::Mullion, 700, 500, 700, 2000, 1);     // pixel x 70
        t.AppendEntity(EntityType::ApexLeft, 500, 500, 700, 2000, 1);    // the left pane
    });
    f.bench.Repaint();
    // The arc at x 70 px: r 75 about (110, 125); the bar's lines meet the inner one 3 in.
    const double arcY = 125 - std::sqrt(75.0 * 75 - 40 * 40);
    const int below = static_cast<int>(arcY) + 8, above = static_cast<int>(arcY) - 10;
    EXPECT_TRUE(InkNear(f.canvas, 67, below));
    EXPECT_FALSE(InkNear(f.canvas, 67, above));
    EXPECT_FALSE(InkNear(f.canvas, 73, above));
    // The symbol's sash line stays under the arc: nothing of its box's top edge at y 56.
    EXPECT_FALSE(InkNear(f.canvas, 58, 57));
}

TEST(CurvedUnits, SavedAndReopenedAndAFlatDrawingKeepsItsBytes) {
    EntityTable t;
    t.Reset();
    t.AppendEntity(EntityType::Frame, 0, 0, 1200, 1500, 1);
    t.FillReferenceRowIfEmpty(0, 1200);
    t.AppendEntity(EntityType::Mullion, 600, 0, 600, 1500, 1);
    t.AppendEntity(EntityType::Frame, 2000, 0, 2800, 800, 2);
    const std::string flat = DrawingToBytes(t, ViewTransform{5, 0, 0});
    t.Write(1, kFrameShape, "A300");
    t.Write(3, kFrameShape, "O");
    EntityTable back;
    ViewTransform view;
    ASSERT_EQ(LoadDrawingFromBytes(back, view, DrawingToBytes(t, ViewTransform{5, 0, 0})), 1);
    EXPECT_EQ(back.Read(1, kFrameShape), "A300");
    EXPECT_EQ(back.Read(3, kFrameShape), "O");
    EXPECT_NEAR(OutlineOfRow(back, 1)->r, 750, 1e-6);
    // Turned flat again, the drawing saves as it did before it had a head.
    t.Write(1, kFrameShape, "");
    t.Write(3, kFrameShape, "");
    EXPECT_EQ(DrawingToBytes(t, ViewTransform{5, 0, 0}), flat);
}

TEST(CurvedUnits, DxfHasTheHeadAsAnArcAndTheRoundWindowAsCircles) {
    EntityTable t;
    t.Reset();
    t.AppendEntity(EntityType::Frame, 0, 0, 1200, 1500, 1);
    t.FillReferenceRowIfEmpty(0, 1200);
    t.Write(1, kFrameShape, "A300");
    t.AppendEntity(EntityType::Frame, 2000, 700, 2800, 1500, 2);
    t.Write(2, kFrameShape, "O");
    const ExportResult dxf = DrawingDxf({t, false, ""});
    ASSERT_TRUE(dxf.bytes) << dxf.error;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("arched.dxf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(*dxf.bytes);
    file.close();
    QProcess p;
    p.start(QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3",
            {QDir(qEnvironmentVariable("KANDREL_SOURCE_DIR")).filePath(QStringLiteral("tests/output/read_drawing_dxf.py")),
             path});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QJsonObject read = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    EXPECT_EQ(read["audit_errors"].toInt(), 0);
    const QJsonArray arcs = read["arcs"].toArray(), circles = read["circles"].toArray();
    // The head's outer line is the frame's true edge: radius 750; the inner line 3 units in.
    ASSERT_EQ(arcs.size(), 2);
    std::vector<double> radii;
    for (const QJsonValue& a : arcs) {
        const QJsonObject arc = a.toObject();
        EXPECT_EQ(arc["layer"].toString(), "外框");
        EXPECT_NEAR(arc["center"].toArray()[0].toDouble(), 600, 1e-6);
        // Symmetric about the vertical through the centre: 90° ± θ/2.
        EXPECT_NEAR(arc["start"].toDouble() + arc["end"].toDouble(), 180, 1e-6);
        radii.push_back(arc["radius"].toDouble());
    }
    std::sort(radii.begin(), radii.end());
    EXPECT_NEAR(radii.back(), 750, 1e-6);
    const QJsonObject outer = arcs[radii.back() == arcs[0].toObject()["radius"].toDouble() ? 0 : 1].toObject();
    EXPECT_NEAR(outer["end"].toDouble() - outer["start"].toDouble(), 106.2602047, 1e-6);
    ASSERT_EQ(circles.size(), 2);
    double largest = 0;
    for (const QJsonValue& c : circles) largest = std::max(largest, c.toObject()["radius"].toDouble());
    EXPECT_NEAR(largest, 400, 1e-6);
}

TEST(CurvedUnits, DimensionsAddTheRiseWithTheRadiusAwayFromTheHeights) {
    EntityTable t;
    t.Reset();
    t.AppendEntity(EntityType::Frame, 0, 0, 1200, 1800, 1);
    t.FillReferenceRowIfEmpty(0, 1200);
    t.Write(1, kFrameShape, "A300");
    t.AppendEntity(EntityType::Frame, 2000, 0, 2900, 900, 2);
    t.Write(2, kFrameShape, "O");
    const std::vector<Dimension> dims = ComputeDimensions(t, ViewTransform{}, false, true);
    std::vector<std::string> labels;
    for (const Dimension& d : dims) labels.push_back(d.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"1800", "1200", "300 R750", "900", "900", "R450"}));
    // The rise runs from the crown to the springing, on the side away from the heights.
    EXPECT_EQ(dims[2].measuredFrom, 0);
    EXPECT_EQ(dims[2].measuredTo, 30);
    EXPECT_LT(dims[2].offset * dims[0].offset, 0);
    EXPECT_LT(dims[5].offset * dims[3].offset, 0);
    EXPECT_EQ(dims[5].measuredTo, 45);  // a round window's to its centre
    std::vector<std::string> letters;
    for (const Dimension& d : ComputeDimensions(t, ViewTransform{}, true, true)) letters.push_back(d.label);
    EXPECT_EQ(letters, (std::vector<std::string>{"H", "W", "F R", "H", "W", "R"}));
}

}  // namespace
}  // namespace kandrel
