// The drawing file seen from the millimetre model: files written in pixels of any view open with
// the millimetres they showed, and a drawing saved under any zoom or pan opens as it was.
#include "document/drawing_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/kdb_file.h"
#include "document/number_text.h"
#include "render/dimensions.h"

namespace kandrel {
namespace {

std::vector<double> Geometry(const EntityTable& t) {
    std::vector<double> out;
    for (int r = 1; r < t.RowCount(); ++r)
        for (int c : {kX1, kY1, kX2, kY2}) out.push_back(t.ReadReal(r, c));
    return out;
}

std::vector<std::string> Labels(const EntityTable& t, const ViewTransform& view) {
    std::vector<std::string> out;
    for (const Dimension& d : ComputeDimensions(t, view, false)) out.push_back(d.label);
    return out;
}

// A file as a pixel-model build wrote it: row 0 (width in drawing units, its ends in pixels) and
// one 1500 x 1000 frame with a mullion, all in pixels of the view at save time.
std::string PixelFile(double unitsPerPixel, double originX, double originY, bool reference) {
    EntityTable t;
    auto px = [&](double mm, double origin) { return origin + mm / 10 / unitsPerPixel; };
    if (reference) {
        t.WriteReal(0, kRefWidth, 150);
        t.WriteReal(0, kRefX1, px(1000, originX));
        t.WriteReal(0, kRefX2, px(2500, originX));
    }
    t.AppendEntity(EntityType::Frame, px(1000, originX), px(500, originY), px(2500, originX),
                   px(1500, originY), 1);
    t.AppendEntity(EntityType::Mullion, px(1472.97, originX), px(500, originY),
                   px(1472.97, originX), px(1500, originY), 1);
    return TableToBytes(t.table());
}

TEST(DrawingFile, OldPixelFilesOpenWithTheMillimetresTheyShowed) {
    const struct {
        double unitsPerPixel, originX, originY;
    } views[] = {{1, 0, 0}, {2, 0, 0}, {0.5, 0, 0}, {1 / 1.2, -37, 12.5}, {0.2 * 0.8, 640, -300}};
    for (const auto& v : views) {
        SCOPED_TRACE(testing::Message() << v.unitsPerPixel << " " << v.originX);
        EntityTable t;
        ViewTransform view;
        ASSERT_EQ(LoadDrawingFromBytes(t, view, PixelFile(v.unitsPerPixel, v.originX, v.originY,
                                                          true)),
                  1);
        // The old files kept no origin: the drawing's millimetres are counted from the canvas
        // corner of the view it was saved in.
        const std::vector<double> g = Geometry(t);
        ASSERT_EQ(g.size(), 8u);
        EXPECT_NEAR(g[2] - g[0], 1500, 1e-6);
        EXPECT_NEAR(g[3] - g[1], 1000, 1e-6);
        EXPECT_NEAR(g[4] - g[0], 472.97, 1e-6);
        EXPECT_EQ(Labels(t, view), (std::vector<std::string>{"1000", "1500", "472.97", "1027.03"}));
        EXPECT_NEAR(view.ViewScale(), v.unitsPerPixel, 1e-9);
        // What the screen showed stays where it was.
        EXPECT_NEAR(view.ScreenX(g[0]), v.originX + 100 / v.unitsPerPixel, 1e-6);
    }
    // Without a reference frame the file tells no scale: the current one is taken.
    EntityTable t;
    ViewTransform view{20, 0, 0};
    ASSERT_EQ(LoadDrawingFromBytes(t, view, PixelFile(2, 0, 0, false)), 1);
    EXPECT_NEAR(t.ReadReal(1, kX2) - t.ReadReal(1, kX1), 1500, 1e-6);
}

TEST(DrawingFile, ADrawingSavedZoomedOrPannedOpensWithTheSameMillimetresAndLabels) {
    for (bool reference : {true, false}) {
        EntityTable drawing;
        drawing.AppendEntity(EntityType::Frame, 100, 200, 1100, 2300, 1);
        if (reference) drawing.FillReferenceRowIfEmpty(100, 1100);
        drawing.AppendEntity(EntityType::Mullion, 572.97, 200, 572.97, 2300, 1);
        drawing.AppendEntity(EntityType::Transom, 100, 1444.5259, 572.97, 1444.5259, 1);
        // The same texts as x and as y, which a pan maps apart.
        drawing.AppendEntity(EntityType::FreeLine, 200, 100, 100, 200, 0);
        const std::vector<std::string> labels = Labels(drawing, ViewTransform{});
        ASSERT_EQ(labels, (std::vector<std::string>{"2100", "1000", "1244.53", "855.47",
                                                    "472.97", "527.03"}));
        const ViewTransform views[] = {
            {}, {10 / 1.2, -20, -20}, {10 / 2.0736, 317.5, -41}, {10 * 0.8 * 0.6, 3, 4}, {25, 0, 0}};
        for (const ViewTransform& saved : views) {
            SCOPED_TRACE(testing::Message() << reference << " " << saved.mmPerPixel << " "
                                            << saved.x);
            const std::string bytes = DrawingToBytes(drawing, saved);
            EntityTable reopened;
            ViewTransform view;
            ASSERT_EQ(LoadDrawingFromBytes(reopened, view, bytes), 1);
            EXPECT_NEAR(view.mmPerPixel, saved.mmPerPixel, 1e-9);
            EXPECT_NEAR(view.x, saved.x, 1e-9);
            EXPECT_NEAR(view.y, saved.y, 1e-9);
            const std::vector<double> before = Geometry(drawing), after = Geometry(reopened);
            ASSERT_EQ(after.size(), before.size());
            for (size_t i = 0; i < before.size(); ++i) EXPECT_NEAR(after[i], before[i], 1e-6) << i;
            EXPECT_EQ(Labels(reopened, view), labels);
            // The view's own cells are gone from the drawing once read.
            for (int column : {kOriginX, kOriginY, kSavedViewScale})
                EXPECT_EQ(reopened.Read(0, column), "") << column;
            // Saved again as it opened, the scale-1 view gives the same bytes (others may move
            // a last digit).
            if (saved == ViewTransform{}) EXPECT_EQ(DrawingToBytes(reopened, view), bytes);
        }
    }
}

// The scale-1 view writes what the pixel model wrote: no extra cells.
TEST(DrawingFile, TheScaleOneViewAddsNoCells) {
    EntityTable drawing;
    drawing.AppendEntity(EntityType::Frame, 100, 200, 1100, 2300, 1);
    drawing.FillReferenceRowIfEmpty(100, 1100);
    Table raw;
    ASSERT_EQ(LoadTableFromBytes(raw, DrawingToBytes(drawing, ViewTransform{})), 1);
    EXPECT_EQ(raw.Text(0, kRefWidth), "100");
    EXPECT_EQ(raw.Text(0, kRefX1), "10");
    EXPECT_EQ(raw.Text(0, kRefX2), "110");
    for (int column : {kOriginX, kOriginY, kSavedViewScale}) EXPECT_EQ(raw.Text(0, column), "");
    EXPECT_EQ(raw.Text(1, kX2), "110");
    EXPECT_EQ(raw.Text(1, kY2), "230");
}

}  // namespace
}  // namespace kandrel
