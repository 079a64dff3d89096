// Zoom, pan, centring and inversion: the rewritten coordinates, the scale that follows a zoom,
// the guard against a zoom that would collapse the drawing, and the dimension mode switch.
#include "render/view.h"

#include <gtest/gtest.h>

#include "document/number_text.h"
#include "render/dimensions.h"
#include "render/image_canvas.h"
#include "render/repaint.h"

namespace kandrel {
namespace {

struct Scene {
    EntityTable table;
    DrawingState state;
    ImageCanvas canvas{600, 400};

    // A 2000 x 1000 mm frame at the origin that set the reference row, and a text; at scale 1
    // the frame is (0, 0)-(200, 100) on the canvas.
    Scene() {
        table.AppendEntity(EntityType::Frame, 0, 0, 2000, 1000, 1);
        table.FillReferenceRowIfEmpty(0, 2000);
        table.AppendText(500, 300, "门", 0, 12);
    }
    // Where the view puts a row on the canvas.
    std::vector<std::string> Row(int row) const {
        const ViewTransform& v = state.view;
        return {FormatReal(v.ScreenX(table.ReadReal(row, kX1))),
                FormatReal(v.ScreenY(table.ReadReal(row, kY1))),
                FormatReal(v.ScreenX(table.ReadReal(row, kX2))),
                FormatReal(v.ScreenY(table.ReadReal(row, kY2)))};
    }
    // The rows as stored: no view change may touch them.
    std::vector<std::string> Stored() const {
        std::vector<std::string> out;
        for (int row = 0; row < table.RowCount(); ++row)
            for (int column = 0; column < table.ColumnCount(); ++column)
                out.emplace_back(table.Read(row, column));
        return out;
    }
    std::vector<std::string> Labels() const {
        std::vector<std::string> labels;
        for (const Dimension& d : ComputeDimensions(table, state.view, false))
            labels.push_back(d.label);
        return labels;
    }
};

using Texts = std::vector<std::string>;

TEST(WheelZoom, OneNotchEnlargesAboutThePointerAndLeavesTheRows) {
    Scene s;
    const auto stored = s.Stored();
    WheelZoom(s.table, s.state, s.canvas, 1, 100, 100);
    EXPECT_EQ(s.Row(1), (Texts{"-20", "-20", "220", "100"}));
    EXPECT_EQ(s.Row(2), (Texts{"40", "16", "40", "16"}));
    EXPECT_EQ(s.Stored(), stored);
    EXPECT_DOUBLE_EQ(s.state.view.ViewScale(), 1 / 1.2);
    EXPECT_EQ(s.canvas.ReadPixel(220 - 3, 50), 1);  // repainted: the inner outline, id 1
}

TEST(WheelZoom, FactorIsLinearInTheNotchesAndTowardsTheUserIsGuarded) {
    struct Case {
        int notches;
        Texts frame;
    };
    const Case cases[] = {
        {2, {"-40", "-40", "240", "100"}},  // 1.4, not 1.2 squared
        {-1, {"20", "20", "180", "100"}},   // 0.8
        {-4, {"80", "80", "120", "100"}},   // 0.2
        // Five or more towards the user would collapse (0) or mirror (< 0): kept at 0.2.
        {-5, {"80", "80", "120", "100"}},
        {-6, {"80", "80", "120", "100"}},
        {-1000, {"80", "80", "120", "100"}},
    };
    for (const Case& c : cases) {
        Scene s;
        WheelZoom(s.table, s.state, s.canvas, c.notches, 100, 100);
        EXPECT_EQ(s.Row(1), c.frame) << c.notches;
        EXPECT_GT(s.state.view.ViewScale(), 0) << c.notches;
    }
    Scene s;
    WheelZoom(s.table, s.state, s.canvas, -9, 100, 100);
    EXPECT_DOUBLE_EQ(s.state.view.ViewScale(), 5.0);  // 200 / (120 - 80)
}

TEST(WheelZoom, ASubNotchDeltaMovesNothingButRepaints) {
    EXPECT_EQ(WheelNotches(119), 0);
    EXPECT_EQ(WheelNotches(-119), 0);
    EXPECT_EQ(WheelNotches(-240), -2);
    EXPECT_EQ(WheelNotches(359), 2);
    Scene s;
    s.canvas.DrawLine(300, 300, 400, 300);
    WheelZoom(s.table, s.state, s.canvas, WheelNotches(60), 100, 100);
    EXPECT_EQ(s.Row(1), (Texts{"0", "0", "200", "100"}));
    EXPECT_EQ(s.canvas.ReadPixel(350, 300), 0xFFFFFF);
}

TEST(WheelZoom, LabelsKeepRealSizesAcrossZooms) {
    Scene s;
    s.table.AppendEntity(EntityType::Mullion, 700, 0, 700, 1000, 1);
    Repaint(s.table, s.state, s.canvas);
    const std::vector<std::string> before = s.Labels();
    EXPECT_EQ(before, (Texts{"1000", "2000", "700", "1300"}));
    const struct {
        int notches, px, py;
    } steps[] = {{1, 123, 77}, {2, 10, 300}, {-1, 450, 20}, {-3, 37, 41}, {3, 200, 200}};
    for (const auto& z : steps) {
        WheelZoom(s.table, s.state, s.canvas, z.notches, z.px, z.py);
        Repaint(s.table, s.state, s.canvas);  // the scale of this zoom reaches the labels
        EXPECT_EQ(s.Labels(), before) << z.notches << " about " << z.px << "," << z.py;
    }
}

TEST(WheelZoom, ManyNotchesOneAtATimeNeverLoseTheDrawing) {
    // A long spin out must not shrink the frame below a pixel, nor a long spin in run it to
    // infinity, and spinning back gives the same view of the same drawing.
    for (int notch : {-1, 1}) {
        Scene s;
        s.table.AppendEntity(EntityType::Mullion, 700, 0, 700, 1000, 1);
        Repaint(s.table, s.state, s.canvas);
        const std::vector<std::string> before = s.Labels();
        const auto stored = s.Stored();
        for (int i = 0; i < 400; ++i) WheelZoom(s.table, s.state, s.canvas, notch, 130, 70);
        EXPECT_EQ(s.Labels(), before) << notch;
        EXPECT_EQ(s.Stored(), stored) << notch;
        const ViewTransform& v = s.state.view;
        const double width = v.ScreenX(s.table.ReadReal(1, kX2)) - v.ScreenX(s.table.ReadReal(1, kX1));
        EXPECT_GE(width, notch < 0 ? 0.5 : 1e10) << notch;
        EXPECT_LE(std::abs(v.ScreenX(s.table.ReadReal(1, kX1))), 1e12) << notch;
        for (int i = 0; i < 400; ++i) WheelZoom(s.table, s.state, s.canvas, -notch, 130, 70);
        EXPECT_EQ(s.Labels(), before) << notch;
    }
}

TEST(PanStep, MovesTheViewByThePointerMovementAndLeavesTheRows) {
    Scene s;
    const auto stored = s.Stored();
    PanStep(s.table, s.state, s.canvas, 50, 50, 60, 45);
    EXPECT_EQ(s.Row(1), (Texts{"10", "-5", "210", "95"}));
    EXPECT_EQ(s.Row(2), (Texts{"60", "25", "60", "25"}));
    EXPECT_EQ(s.Stored(), stored);
    EXPECT_EQ(s.canvas.ReadPixel(13, 50), 1);
}

TEST(CentreDrawing, CentresTheBoxWithRoomForTheDimensions) {
    Scene s;
    CentreDrawing(s.table, s.state, s.canvas, true);
    EXPECT_EQ(s.Row(1), (Texts{"170", "120", "370", "220"}));
    EXPECT_EQ(s.Row(2), (Texts{"220", "150", "220", "150"}));
    EXPECT_EQ(s.table.Read(1, kX2), "2000");
    EXPECT_EQ(s.canvas.ReadPixel(173, 170), 1);

    // The corners come from the top-left and bottom-right frames of a row of two.
    Scene two;
    two.table.AppendEntity(EntityType::Frame, 2500, 0, 3500, 1500, 2);
    CentreDrawing(two.table, two.state, two.canvas, false);
    // Box (0, 0)-(350, 150) plus 60: centre (205, 105) onto (300, 200).
    EXPECT_EQ(two.Row(1), (Texts{"95", "95", "295", "195"}));
    EXPECT_EQ(two.Row(3), (Texts{"345", "95", "445", "245"}));
    EXPECT_EQ(two.canvas.ReadPixel(98, 150), 0xFFFFFF);  // not repainted

    EntityTable empty;
    DrawingState state;
    ImageCanvas canvas(100, 100);
    CentreDrawing(empty, state, canvas, true);
    EXPECT_EQ(empty.RowCount(), 1);
}

TEST(InvertCanvas, InvertsEveryPixelAndTwiceRestores) {
    Scene s;
    Repaint(s.table, s.state, s.canvas);
    const QImage before = s.canvas.Image();
    InvertCanvas(s.canvas);
    EXPECT_EQ(s.canvas.ReadPixel(599, 0), 0x000000);
    EXPECT_EQ(s.canvas.ReadPixel(0, 399), 0x000000);
    EXPECT_EQ(s.canvas.ReadPixel(3, 50), 0xFFFFFE);  // the inner outline, id 1
    EXPECT_EQ(s.table.Read(1, kX1), "0");
    InvertCanvas(s.canvas);
    EXPECT_TRUE(s.canvas.Image() == before);
}

TEST(DimensionMode, ToggleSwitchesAndAnyOtherTextGoesBackToDigits) {
    DrawingState state;
    ToggleDimensionMode(state);
    EXPECT_EQ(state.dimensionMode, "字母标注");
    ToggleDimensionMode(state);
    EXPECT_EQ(state.dimensionMode, "数字标注");
    state.dimensionMode = "";
    ToggleDimensionMode(state);
    EXPECT_EQ(state.dimensionMode, "数字标注");
}

}  // namespace
}  // namespace kandrel
