// Zoom to fit: whatever the drawing's size and place, afterwards all of it (dimensions
// included) is on the canvas, fills it, and still shows the same millimetres.
#include "render/zoom_fit.h"

#include <gtest/gtest.h>

#include "render/dimensions.h"
#include "render/image_canvas.h"
#include "render/repaint.h"

namespace kandrel {
namespace {

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

// The box around the drawn lines and labels (black outlines, blue dimensions).
Box InkBox(const ImageCanvas& canvas) {
    Box b;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            const std::int32_t c = canvas.ReadPixel(x, y);
            if (c != 0 && c != 0xFF0000) continue;
            b.left = std::min(b.left, x), b.right = std::max(b.right, x);
            b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
        }
    return b;
}

std::vector<std::string> Labels(const EntityTable& table, const DrawingState& state) {
    std::vector<std::string> labels;
    for (const Dimension& d : ComputeDimensions(table, state.view, false))
        labels.push_back(d.label);
    return labels;
}

TEST(ZoomToFit, WholeDrawingFillsTheCanvasWithTheSameMillimetres) {
    const struct Case {
        const char* name;
        double x1, y1, x2, y2;
        bool bars;
    } cases[] = {
        {"at the origin, dimensions off the right edge", 0, 0, 5000, 3800, false},
        {"far away and large", 50000, 30000, 90000, 60000, true},
        {"tiny", 3000, 2000, 3060, 2030, false},
        {"tall and narrow", 1000, -9000, 1400, 20000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntityTable table;
        DrawingState state;
        ImageCanvas canvas(600, 400);
        table.AppendEntity(EntityType::Frame, c.x1, c.y1, c.x2, c.y2, 1);
        table.FillReferenceRowIfEmpty(c.x1, c.x2);
        if (c.bars) {
            const double mx = (c.x1 + c.x2) / 2, my = (c.y1 + c.y2) / 2;
            table.AppendEntity(EntityType::Mullion, mx, c.y1, mx, c.y2, 1);
            table.AppendEntity(EntityType::Transom, c.x1, my, mx, my, 1);
        }
        Repaint(table, state, canvas);
        const std::vector<std::string> before = Labels(table, state);

        ZoomToFit(table, state, canvas);
        EXPECT_EQ(Labels(table, state), before);
        const Box b = InkBox(canvas);
        EXPECT_GE(b.left, 5);
        EXPECT_GE(b.top, 5);
        EXPECT_LE(b.right, canvas.Width() - 5);
        EXPECT_LE(b.bottom, canvas.Height() - 50);  // clear of the canvas notice
        const bool fills = b.right - b.left > 0.8 * canvas.Width() ||
                           b.bottom - b.top > 0.8 * canvas.Height();
        EXPECT_TRUE(fills) << b.left << "," << b.top << " " << b.right << "," << b.bottom;

        // Fitting again moves nothing by more than the rounding of a pixel or two.
        ZoomToFit(table, state, canvas);
        const Box again = InkBox(canvas);
        for (auto [was, is] : {std::pair{b.left, again.left}, {b.top, again.top},
                               {b.right, again.right}, {b.bottom, again.bottom}})
            EXPECT_NEAR(is, was, 2);
    }
}

TEST(ZoomToFit, NothingToFitOnlyRepaints) {
    EntityTable table;
    DrawingState state;
    ImageCanvas canvas(600, 400);
    ZoomToFit(table, state, canvas);
    EXPECT_EQ(table.RowCount(), 1);

    // A canvas smaller than its margins leaves the drawing where it is.
    table.AppendEntity(EntityType::Frame, 0, 0, 2000, 1000, 1);
    table.FillReferenceRowIfEmpty(0, 2000);
    ImageCanvas tiny(30, 30);
    ZoomToFit(table, state, tiny);
    EXPECT_EQ(state.view, ViewTransform{});
}

}  // namespace
}  // namespace kandrel
