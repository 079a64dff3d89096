// Snapped points on the canvas tools' road, driven headless: frame corners, bars, lines, moves
// and copies take the snapped point wherever a click gives one, and nothing else changes.
#include <gtest/gtest.h>

#include <cmath>

#include "commands/command_line.h"
#include "commands/drag_timer.h"
#include "commands/pane_bars.h"
#include "commands/pointer_snap.h"
#include "support/fake_workbench_ports.h"

namespace kandrel {
namespace {

using Cells = std::vector<std::string>;

struct Snapping : test::WiredBench {
    explicit Snapping(ViewTransform view = {}) { state.view = view; }
    int Frame(double x1, double y1, double x2, double y2) {
        const int row = table.AppendEntity(EntityType::Frame, x1, y1, x2, y2, table.NextUnitNo());
        table.FillReferenceRowIfEmpty(x1, x2);
        bench.Repaint();
        return row;
    }
    void Bar(EntityType type, double x1, double y1, double x2, double y2) {
        table.AppendEntity(type, x1, y1, x2, y2, 1);
        bench.Repaint();
    }
    // The pixel a point of the model lies on, moved by (dx, dy) pixels.
    int PixelX(double mm, int dx = 0) {
        return static_cast<int>(std::lround(state.view.ScreenX(mm))) + dx;
    }
    int PixelY(double mm, int dy = 0) {
        return static_cast<int>(std::lround(state.view.ScreenY(mm))) + dy;
    }
    void ClickNear(double x, double y, int dx, int dy) { Click(PixelX(x, dx), PixelY(y, dy)); }
    Cells Corners(int row) {
        return {std::string(table.Read(row, kX1)), std::string(table.Read(row, kY1)),
                std::string(table.Read(row, kX2)), std::string(table.Read(row, kY2))};
    }
};

TEST(SnapTools, MullionAtATransomsMidpointLandsExactlyAtEveryZoom) {
    for (const ViewTransform& view :
         {ViewTransform{10, 0, 0}, ViewTransform{4, 0, 10}, ViewTransform{2.5, -20, -20}}) {
        SCOPED_TRACE(view.mmPerPixel);
        Snapping s(view);
        s.state.snap.object = true;
        s.Frame(100, 100, 1600, 1300);
        s.Bar(EntityType::Transom, 100, 400, 1600, 400);
        s.Type("s\n");
        // Inside the lower pane, a few pixels off the transom's midpoint.
        s.ClickNear(850, 400, 2, 6);
        EXPECT_EQ(s.commandBox.text, "指定竖梃到左边的距离<750>:");
        s.Type("\n");
        ASSERT_EQ(s.table.RowCount(), 4);
        EXPECT_EQ(s.Corners(3), (Cells{"850", "400", "850", "1300"}));
    }
}

TEST(SnapTools, ABarTakesTheGridButNeverAPointOutsideItsPane) {
    Snapping s;
    s.state.snap.grid = true;
    s.state.snap.gridStep = 100;
    s.Frame(100, 100, 1600, 1300);
    s.Type("h\n");
    s.Click(50, 73);  // 730 mm: the grid makes it 700, 600 below the pane's top
    EXPECT_EQ(s.commandBox.text, "指定横梃到上边的距离<600>:");
    s.Type("\n");
    EXPECT_EQ(s.Corners(2), (Cells{"100", "700", "1600", "700"}));

    // The mullion's top end is the nearest target, but a transom there would lie on the pane's
    // top edge: the click's own height is offered instead.
    Snapping t;
    t.state.snap.object = true;
    t.Frame(100, 100, 1600, 1300);
    t.Bar(EntityType::Mullion, 700, 100, 700, 1300);
    t.Type("h\n");
    t.ClickNear(700, 100, 5, 7);  // in the right pane, near the mullion's top end
    EXPECT_EQ(t.commandBox.text, "指定横梃到上边的距离<70>:");
}

TEST(SnapTools, SplicesOfferTheSnappedPlace) {
    Snapping s;
    s.state.snap.object = true;
    s.Frame(100, 100, 1600, 1300);
    s.Type("ss\n");
    s.ClickNear(850, 1300, -3, -6);  // near the bottom edge's midpoint
    EXPECT_EQ(s.commandBox.text, std::string(kVerticalSpliceQuestion) + "<750>:");
    s.Type("\x1b");

    s.state.snap = {};
    s.state.snap.grid = true;
    s.state.snap.gridStep = 100;
    s.Type("hh\n");
    s.Click(50, 73);  // 730 mm from the origin: 700 on the grid, 600 below the frame's top
    EXPECT_EQ(s.commandBox.text, std::string(kHorizontalSpliceQuestion) + "<600>:");
}

TEST(SnapTools, FrameCornersComeFromTheGridAndFromAnotherFrame) {
    Snapping s;
    s.state.snap.grid = true;
    s.state.snap.gridStep = 50;
    s.Type("w\n");
    s.Click(12, 9);     // 120, 90
    s.Click(161, 129);  // 1610, 1290
    ASSERT_EQ(s.table.RowCount(), 2);
    EXPECT_EQ(s.Corners(1), (Cells{"100", "100", "1600", "1300"}));

    // A dragged frame starts on the first one's corner; its far corner is where it was let go.
    s.state.snap = {};
    s.state.snap.object = true;
    s.state.pendingCommand = pending::kFrameDrag;
    s.Drag(163, 12, 240, 131);
    ASSERT_EQ(s.table.RowCount(), 3);
    EXPECT_EQ(s.Corners(2), (Cells{"1600", "100", "2400", "1310"}));
}

TEST(SnapTools, OrthoSquaresALineButNotARectangle) {
    Snapping s;
    s.state.snap.ortho = true;
    s.state.pendingCommand = pending::kFreeLine;
    s.Move(20, 20);
    CanvasLeftPress(s.bench, 20, 20);
    s.Move(90, 27);
    // The preview runs along the horizontal too.
    EXPECT_EQ(s.canvas.ReadPixel(60, 20), 0);
    EXPECT_NE(s.canvas.ReadPixel(60, 24), 0);
    CanvasLeftRelease(s.bench, 90, 27);
    ASSERT_EQ(s.table.RowCount(), 2);
    EXPECT_EQ(s.Corners(1), (Cells{"200", "200", "900", "200"}));

    // Squared, a rectangle would have no height: its corners stay where they were pointed.
    s.state.pendingCommand = pending::kFreeRectangle;
    s.Drag(20, 40, 90, 47);
    EXPECT_EQ(s.Corners(2), (Cells{"200", "400", "900", "470"}));
}

TEST(SnapTools, AMoveDragPutsTheGrabbedCornerOnAnotherUnitsCorner) {
    Snapping s;
    s.state.snap.object = true;
    s.Frame(100, 100, 1600, 1300);
    s.Frame(2000, 300, 2600, 900);
    s.state.selectionMarks = {0, 1};
    s.Type("m\n");
    ASSERT_EQ(s.state.pendingCommand, pending::kMove);
    // Grabbed a little off its own top-left corner, let go a little off the other's top-right.
    s.Move(s.PixelX(2000, 2), s.PixelY(300, -3));
    CanvasLeftPress(s.bench, s.PixelX(2000, 2), s.PixelY(300, -3));
    s.Move(s.PixelX(1600, 3), s.PixelY(100, 4));
    DragTimerTick(s.bench);
    CanvasLeftRelease(s.bench, s.PixelX(1600, 3), s.PixelY(100, 4));
    EXPECT_EQ(s.Corners(2), (Cells{"1600", "100", "2200", "700"}));
    EXPECT_EQ(s.Corners(1), (Cells{"100", "100", "1600", "1300"}));
    // One undo step takes it back.
    ASSERT_TRUE(s.bench.History().Undo());
    EXPECT_EQ(s.Corners(2), (Cells{"2000", "300", "2600", "900"}));
}

TEST(SnapTools, CopiesAreSquaredToTheBasePoint) {
    Snapping s;
    s.state.snap.ortho = true;
    s.Frame(2000, 300, 2600, 900);
    s.state.selectionMarks = {1};
    s.Type("co\n");
    ASSERT_EQ(s.commandBox.text, kCopyBaseQuestion);
    s.Click(200, 30);   // the base, 2000, 300
    s.Click(281, 34);   // 2810, 340: squared onto the horizontal through the base
    s.Click(205, 121);  // 2050, 1210: onto the vertical
    ASSERT_EQ(s.table.RowCount(), 4);
    EXPECT_EQ(s.Corners(2), (Cells{"2810", "300", "3410", "900"}));
    EXPECT_EQ(s.Corners(3), (Cells{"2000", "1210", "2600", "1810"}));
}

TEST(SnapTools, TheMarkerShowsOnlyWhileAPointIsTaken) {
    Snapping s;
    s.state.snap.object = true;
    s.Frame(100, 100, 1600, 1300);
    s.Move(12, 11);
    // Idle, the pointer selects by its pixels and snaps to nothing.
    EXPECT_FALSE(SnapUnderPointer(s.bench));
    s.Type("w\n");
    const auto corner = SnapUnderPointer(s.bench);
    ASSERT_TRUE(corner);
    EXPECT_EQ(corner->kind, SnapKind::Endpoint);
    EXPECT_EQ(corner->at.x, 100);
    s.Type("\x1b");
    EXPECT_FALSE(SnapUnderPointer(s.bench));
    // With every snap off a click gives the pointer's own millimetres, as it always did.
    s.state.snap.object = false;
    s.Type("w\n");
    EXPECT_FALSE(SnapUnderPointer(s.bench));
    s.Click(12, 11);
    EXPECT_EQ(s.state.typedCorner1.x, 120);
    EXPECT_EQ(s.state.typedCorner1.y, 110);
}

TEST(SnapTools, SwitchesSayWhatTheyDidAndABadGridStepIsRefused) {
    Snapping s;
    ToggleSnap(s.bench, SnapSwitch::Object);
    ToggleSnap(s.bench, SnapSwitch::Ortho);
    ToggleSnap(s.bench, SnapSwitch::Object);
    EXPECT_FALSE(s.state.snap.object);
    EXPECT_TRUE(s.state.snap.ortho);
    EXPECT_EQ(s.commandLog.text, "<对象捕捉 开>\r\n<正交 开>\r\n<对象捕捉 关>\r\n");

    s.commandLog.text.clear();
    EXPECT_FALSE(SetGridStep(s.bench, 0));
    EXPECT_FALSE(SetGridStep(s.bench, std::nan("")));
    EXPECT_EQ(s.state.snap.gridStep, 10);
    EXPECT_TRUE(SetGridStep(s.bench, 2.5));
    EXPECT_EQ(s.state.snap.gridStep, 2.5);
    EXPECT_EQ(s.commandLog.text,
              "栅格间距须在 0.1 到 100000 毫米之间，仍为 10 毫米。\r\n"
              "栅格间距须在 0.1 到 100000 毫米之间，仍为 10 毫米。\r\n"
              "栅格间距: 2.5 毫米\r\n");
}

}  // namespace
}  // namespace kandrel
