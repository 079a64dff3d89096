// The 编号 label under a unit: where it goes, and that only units with a 编号 get one.
#include <gtest/gtest.h>

#include "document/unit_properties.h"
#include "render/image_canvas.h"
#include "render/repaint.h"
#include "render/unit_labels.h"

namespace kandrel {
namespace {

int BlackPixelsIn(const ImageCanvas& c, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) n += c.ReadPixel(x, y) == 0;
    return n;
}

TEST(UnitLabels, CodeIsWrittenCentredBelowTheWidthDimension) {
    EntityTable table;
    table.FillReferenceRowIfEmpty(1000, 3000);
    table.AppendEntity(EntityType::Frame, 1000, 500, 3000, 2000, 1);
    table.AppendEntity(EntityType::Frame, 4000, 500, 5000, 1500, 2);
    DrawingState state;
    ImageCanvas canvas(600, 400);
    Repaint(table, state, canvas);
    // Below the width dimension (60 px under the frame) nothing black before the label.
    EXPECT_EQ(BlackPixelsIn(canvas, 150, 268, 250, 300), 0);

    ASSERT_TRUE(WriteUnitProperties(table, 1, {"C12", "", "", 1, "", "", ""}));
    Repaint(table, state, canvas);
    EXPECT_GT(BlackPixelsIn(canvas, 180, 268, 220, 290), 10);
    // Unit 2 has no 编号: nothing under its width dimension.
    EXPECT_EQ(BlackPixelsIn(canvas, 400, 220, 500, 260), 0);

    // Zoomed in twice about the origin the unit's bottom moves from 200 to 400 and the
    // dimension above the label from 60 to 120 pixels under it.
    const std::vector<UnitLabel> at1 = ComputeUnitLabels(table, {});
    const std::vector<UnitLabel> at05 = ComputeUnitLabels(table, {5, 0, 0});
    ASSERT_EQ(at1.size(), 1u);
    EXPECT_EQ(at1[0].text, "C12");
    EXPECT_EQ(at1[0].y, 200 + 60 + 10);
    EXPECT_EQ(at05[0].y, 400 + 120 + 10);
    EXPECT_LT(at1[0].x, 200);
    EXPECT_GT(at1[0].x, 170);

    // Panned above the canvas's top edge, the label follows the unit's own bottom.
    EntityTable high;
    high.AppendEntity(EntityType::Frame, 1000, -4000, 3000, -2500, 1);
    ASSERT_TRUE(WriteUnitProperties(high, 1, {"C7", "", "", 1, "", "", ""}));
    EXPECT_EQ(ComputeUnitLabels(high, {})[0].y, -250 + 60 + 10);
}

}  // namespace
}  // namespace kandrel
