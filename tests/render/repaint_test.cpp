// Repaint: the pixels each symbol must set, the selection highlight, the notice.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "document/entity_table.h"
#include "render/image_canvas.h"
#include "render/repaint.h"

namespace kandrel {
namespace {

constexpr std::int32_t kWhite = 0xFFFFFF;

struct Scene {
    EntityTable table;
    DrawingState state;
    ImageCanvas canvas{600, 400};
    void Paint() { Repaint(table, state, canvas); }
    std::int32_t At(int x, int y) const { return canvas.ReadPixel(x, y); }
};

std::set<std::int32_t> ColoursIn(const ImageCanvas& c) {
    std::set<std::int32_t> colours;
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) colours.insert(c.ReadPixel(x, y));
    return colours;
}

TEST(Repaint, EmptyDrawingShowsOnlyTheNoticeAndKeepsTheView) {
    Scene s;
    s.state.view = {20, 5, 5};
    s.canvas.DrawLine(0, 0, 100, 100);
    s.Paint();
    EXPECT_EQ(ColoursIn(s.canvas), (std::set<std::int32_t>{kWhite, kNoticeColor}));
    EXPECT_EQ(s.state.view, (ViewTransform{20, 5, 5}));
    // The notice sits 50 pixels above the bottom edge, from width/2 - 150.
    bool greyInBand = false;
    for (int y = 350; y < 400 && !greyInBand; ++y)
        for (int x = 150; x < 450; ++x) greyInBand |= s.At(x, y) == kNoticeColor;
    EXPECT_TRUE(greyInBand);
}

TEST(Repaint, FrameIsTwoOutlinesInItsIdColour) {
    Scene s;
    int row = s.table.AppendEntity(EntityType::Frame, 1000, 500, 3000, 2000, 1);
    s.table.WriteInt(row, kElementId, 255);  // pure red
    s.table.FillReferenceRowIfEmpty(1000, 3000);
    s.Paint();
    EXPECT_EQ(s.At(97, 120), 0x0000FF);   // outer outline
    EXPECT_EQ(s.At(103, 120), 0x0000FF);  // inner outline
    EXPECT_EQ(s.At(100, 120), kWhite);    // the profile between them
    EXPECT_EQ(s.At(200, 47), 0x0000FF);
    EXPECT_EQ(s.At(200, 203), 0x0000FF);
}

TEST(Repaint, SymbolsSetTheirCharacteristicPixels) {
    struct Case {
        EntityType type;
        int x, y;  // a pixel the symbol must set, for the pane box (100,100)-(300,220)
    };
    // L=106 T=106 R=294 B=214, mx=200 my=160; sliding: L9=109 R9=291 T9=109 B9=211.
    const Case cases[] = {
        {EntityType::ApexLeft, 106, 160},      {EntityType::ApexLeft, 294, 106},
        {EntityType::ApexRight, 294, 160},     {EntityType::ApexBottom, 200, 214},
        {EntityType::ApexTop, 200, 106},       {EntityType::DiagonalMark, 211, 160},
        {EntityType::ApexBothSides, 203, 150}, {EntityType::ApexBothSides, 197, 150},
        {EntityType::SlidingPair, 203, 103},   {EntityType::SlidingPair, 203, 217},
        {EntityType::SlidingQuad, 109, 160},   {EntityType::Mullion, 97, 150},
        {EntityType::Transom, 150, 97},        {EntityType::HorizontalSeam, 150, 100},
    };
    for (const Case& c : cases) {
        Scene s;
        int row = s.table.AppendEntity(c.type, 1000, 1000, 3000, 2200, 1);
        if (c.type == EntityType::Mullion) {
            s.table.WriteInt(row, kX2, 1000);
        }
        if (c.type == EntityType::Transom) s.table.WriteInt(row, kY2, 1000);
        if (c.type == EntityType::HorizontalSeam) s.table.WriteInt(row, kY2, 1000);
        s.Paint();
        EXPECT_EQ(s.At(c.x, c.y), s.table.ReadInt(row, kElementId))
            << "type " << static_cast<int>(c.type) << " at " << c.x << "," << c.y;
    }
}

TEST(Repaint, SelectionIsMagentaAndATooShortSelectionIsDropped) {
    Scene s;
    s.table.AppendEntity(EntityType::Frame, 1000, 500, 3000, 2000, 1);
    s.table.AppendEntity(EntityType::Frame, 3500, 500, 5000, 2000, 2);
    s.state.selectionMarks = {0, 1};
    s.Paint();
    bool magenta = false;
    for (int y = 40; y < 210; ++y) magenta |= s.At(347, y) == kSelectionColor;
    EXPECT_TRUE(magenta);
    for (int y = 40; y < 210; ++y) EXPECT_NE(s.At(97, y), kSelectionColor);

    s.table.AppendEntity(EntityType::Frame, 1000, 2500, 2000, 3500, 3);
    s.Paint();
    EXPECT_TRUE(s.state.selectionMarks.empty());
    for (int y = 40; y < 210; ++y) EXPECT_NE(s.At(347, y), kSelectionColor);
}

TEST(Repaint, UnknownCodesAreSkippedAndFreeShapesUseTheCurrentPenWidth) {
    Scene s;
    int row = s.table.AppendEntity(EntityType::Frame, 1000, 500, 3000, 2000, 1);
    s.table.Write(row, kTypeCode, "01");
    s.table.AppendFreeShape(EntityType::FreeLine, 500, 3000, 2500, 3000);
    s.Paint();
    EXPECT_EQ(s.At(97, 120), kWhite);
    // The canvas starts with a 4-pixel pen: the line is thicker than one pixel.
    EXPECT_EQ(s.At(150, 300), 0);
    EXPECT_TRUE(s.At(150, 301) == 0 || s.At(150, 299) == 0);
}

TEST(Repaint, TextUsesItsInkAndIgnoresTheSelection) {
    Scene s;
    s.table.AppendText(1000, 1000, "窗户ABC", 0x00FF00, 20);
    s.state.selectionMarks = {1};
    s.Paint();
    std::set<std::int32_t> colours = ColoursIn(s.canvas);
    EXPECT_TRUE(colours.count(0x00FF00));
    EXPECT_FALSE(colours.count(kSelectionColor));
}

// Coordinates zoomed far out read as the int limits; the symbols' offsets must not wrap them
// round to the other side of the canvas.
TEST(Repaint, SymbolsAtTheIntLimitsStayOnTheirSide) {
    Scene s;
    for (auto [type, x1, y1, x2, y2] :
         {std::tuple{EntityType::Frame, -1e13, 500.0, 1000.0, 1500.0},
          std::tuple{EntityType::Mullion, 4000.0, 1e13, 4000.0, 1000.0},
          std::tuple{EntityType::ApexLeft, 1e13, 2500.0, 3000.0, 3500.0}}) {
        const int row = s.table.AppendEntity(type, x1, y1, x2, y2, s.table.RowCount());
        s.table.WriteInt(row, kElementId, 255);
    }
    s.Paint();
    EXPECT_EQ(s.At(50, 47), 0x0000FF);  // the frame's outer outline runs on to the left
    EXPECT_EQ(s.At(50, 153), 0x0000FF);
    EXPECT_EQ(s.At(200, 47), kWhite);   // and not from its right edge to the right
    EXPECT_EQ(s.At(397, 300), 0x0000FF);  // the mullion runs down from far below the top
    EXPECT_EQ(s.At(397, 50), kWhite);
    EXPECT_EQ(s.At(450, 256), 0x0000FF);  // the sash outline runs on to the right
    EXPECT_EQ(s.At(100, 256), kWhite);
}

}  // namespace
}  // namespace kandrel
