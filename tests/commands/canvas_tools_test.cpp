// The canvas tools driven headless: clicks and drags on a real ImageCanvas in every state.
#include "commands/canvas_tools.h"

#include <gtest/gtest.h>

#include "commands/command_line.h"
#include "commands/drag_timer.h"
#include "commands/middle_button_pan.h"
#include "commands/pane_hit_test.h"
#include "document/number_text.h"
#include "render/repaint.h"
#include "support/fake_workbench_ports.h"
#include "support/plain_pane_hit_test.h"

namespace kandrel {
namespace {

using test::WiredBench;

// Shapes are given where they lie on the canvas at scale 1 (a pixel is 10 mm), and rows are
// shown the same way: where the view puts them.
struct Canvas : WiredBench {
    // Takes canvas pixels and stores millimetres (×10), so Frame(100, 100, 400, 300) writes 1000,
    // 1000, 4000, 3000 under the next unit number. The repaint matters: the pane searches take the
    // canvas as an argument, so a shape must be drawn before a click can land in it. Returns the
    // new row's index.
    int Frame(int x1, int y1, int x2, int y2) {
        int row = table.AppendEntity(EntityType::Frame, 10 * x1, 10 * y1, 10 * x2, 10 * y2,
                                     table.NextUnitNo());
        // Only a reference row that is still empty takes these values, so the first frame added
        // decides them and later frames leave them alone.
        table.FillReferenceRowIfEmpty(10 * x1, 10 * x2);
        bench.Repaint();
        return row;
    }
    // The unit number is given by the caller and must match the frame's own; nothing here checks
    // that it does.
    void Bar(EntityType type, int x1, int y1, int x2, int y2, int unit) {
        table.AppendEntity(type, 10 * x1, 10 * y1, 10 * x2, 10 * y2, unit);
        bench.Repaint();
    }
    // Returns the cells from the kind name to the unit number, with the four coordinates turned
    // back into pixels through the current view. Expectations can then use click positions: at the
    // default view a stored 2500 mm reads as "250".
    std::vector<std::string> Row(int r) {
        std::vector<std::string> cells;
        const ViewTransform& v = state.view;
        for (int c = kKindName; c <= kUnitNo; ++c) {
            const double mm = table.ReadReal(r, c);
            if (c == kX1 || c == kX2)
                cells.emplace_back(FormatReal(v.ScreenX(mm)));
            else if (c == kY1 || c == kY2)
                cells.emplace_back(FormatReal(v.ScreenY(mm)));
            else
                cells.emplace_back(table.Read(r, c));
        }
        return cells;
    }
    // A newline is sent as the Enter key code. Any character the command line does not take is
    // appended to the box, the way an edit control would show it, so typed text builds up until
    // Enter submits it.
    void Type(std::string_view keys) {
        for (char c : keys) {
            int code = c == '\n' ? key::kEnter : c;
            if (!HandleCommandKey(bench, code)) commandBox.text += c;
        }
    }
};

using Cells = std::vector<std::string>;

TEST(CanvasTools, ClicksAnswerTheFrameCornersThroughTheCommandLine) {
    Canvas f;
    f.Type("w\n");
    // The click is answered in millimetres (100,200), and the log also records a selection that
    // finds nothing after each corner.
    f.Click(10, 20);
    EXPECT_EQ(f.commandBox.text, kOtherCornerQuestion);
    f.Click(160, 140);
    ASSERT_EQ(f.table.RowCount(), 2);
    EXPECT_EQ(f.Row(1), (Cells{"外框", "0", "10", "20", "160", "140", "1", "1"}));
    EXPECT_EQ(f.commandLog.text,
              "命令:w│外框│\r\n指定外框第一角点坐标:100,200\r\n命令:找到0个\r\n"
              "指定外框另一角点坐标:1600,1400\r\n命令:找到0个\r\n");
    EXPECT_EQ(f.commandBox.text, "命令:");
}

TEST(CanvasTools, ClicksAnswerTheMillimetresUnderThePointerForCornersAndTextsAlike) {
    Canvas f;
    // Scale 20 with offsets 10 and -20. The pointer at (30, 40) gives (30 - 10) × 20 = 400 and (40
    // + 20) × 20 = 1200 millimetres.
    f.state.view = {20, 10, -20};  // zoomed out twice and panned
    f.Type("w\n");
    f.Click(30, 40);
    // (30 - 10) x 20 and (40 + 20) x 20 millimetres from the drawing's origin.
    EXPECT_DOUBLE_EQ(f.state.typedCorner1.x, 400);
    EXPECT_DOUBLE_EQ(f.state.typedCorner1.y, 1200);
    EXPECT_NE(f.commandLog.text.find("指定外框第一角点坐标:400,1200\r\n"), std::string::npos);
    // Escape drops the frame command and "t" starts the text command. The same click then answers
    // the text corner with the same millimetres and opens one text window.
    f.Type("\x1bt\n");
    f.Click(30, 40);
    EXPECT_NE(f.commandLog.text.find("输入文字角点坐标:400,1200\r\n"), std::string::npos);
    EXPECT_DOUBLE_EQ(f.state.typedCorner1.x, 400);
    EXPECT_EQ(f.windows.textWindows, 1);
}

TEST(CanvasTools, BarsAndSymbolsLandInThePaneUnderThePointer) {
    Canvas f;
    f.Frame(100, 100, 400, 300);
    f.state.pendingCommand = pending::kMullion;
    // The mullion fills the pane under the pointer from the frame's top to its bottom at x 250.
    // The Enter that follows is what completes it.
    f.Click(250, 200);
    f.Type("\n");
    EXPECT_EQ(f.Row(2), (Cells{"竖梃", "1", "250", "100", "250", "300", "2", "1"}));
    EXPECT_EQ(f.state.pendingCommand, pending::kIdle);
    // A transom right of the mullion starts at the mullion's x.
    f.state.pendingCommand = pending::kTransom;
    f.Click(320, 180);
    f.Type("\n");
    // The transom spans only the right pane, from the mullion at 250 to the frame's right edge at
    // 400.
    EXPECT_EQ(f.Row(3), (Cells{"横梃", "2", "250", "180", "400", "180", "3", "1"}));
    // The tool ended with the release: a second click only selects.
    f.Click(320, 250);
    // The row count stays at 4: with no tool pending, the click selects and adds nothing.
    EXPECT_EQ(f.table.RowCount(), 4);
    // The pane below the transom, for each symbol.
    for (int code = 3; code <= 10; ++code) {
        f.state.pendingCommand = code;
        f.Click(330, 240);
        const int last = f.table.RowCount() - 1;
        EXPECT_EQ(f.Row(last), (Cells{"", std::to_string(code), "250", "180", "400", "300",
                                      std::to_string(last), "1"}));
    }
    // Eleven clicks were made in this test (two bars, one selection and eight symbols), and the
    // panel lost focus eleven times.
    EXPECT_EQ(f.panel.lostFocus, 11);
}

TEST(CanvasTools, ASelectedUnitStillHasItsPanes) {
    // Selected rows are drawn dotted; the gaps in their lines must not lead the search out.
    Canvas f;
    f.Frame(100, 100, 400, 300);
    f.Bar(EntityType::Mullion, 250, 100, 250, 300, 1);
    f.Bar(EntityType::Transom, 250, 180, 400, 180, 1);
    const struct {
        int pending, x, y;
        Cells row;
    } cases[] = {
        {3, 170, 200, {"", "3", "100", "100", "250", "300", "4", "1"}},
        {4, 330, 240, {"", "4", "250", "180", "400", "300", "5", "1"}},
        {7, 330, 140, {"", "7", "250", "100", "400", "180", "6", "1"}},
    };
    for (const auto& c : cases) {
        // There is one mark per row, not counting the reference row 0, and each case adds a row.
        // The marks are therefore rebuilt at the new length, and the canvas repainted dotted,
        // before every click.
        f.state.selectionMarks.assign(f.table.RowCount() - 1, 1);
        f.bench.Repaint();
        f.state.pendingCommand = c.pending;
        f.Click(c.x, c.y);
        EXPECT_EQ(f.Row(f.table.RowCount() - 1), c.row) << c.pending;
    }
    // The search leaves the selection and its picture as they were.
    f.state.selectionMarks.assign(f.table.RowCount() - 1, 1);
    f.bench.Repaint();
    // The search must leave the marks and the dotted picture as they were. The count of
    // selection-coloured pixels along the frame's left side, x 90 to 110, shows the canvas was not
    // repainted without the selection.
    EXPECT_TRUE(PaneHitTest(f.bench, 170, 200).found);
    EXPECT_EQ(f.state.selectionMarks, std::vector<int>(f.table.RowCount() - 1, 1));
    int selectionPixels = 0;
    for (int x = 90; x <= 110; ++x)  // the frame's left side
        for (int y = 100; y <= 300; ++y)
            selectionPixels += f.canvas.ReadPixel(x, y) == kSelectionColor;
    EXPECT_GT(selectionPixels, 20);
    f.state.selectionMarks.assign(f.table.RowCount() - 1, 1);
    f.bench.Repaint();
    f.Type("h\n");
    // With "h" the click in the left pane gives a transom at y 150 that runs from the frame at 100
    // to the mullion at 250, even though every line is drawn dotted.
    f.Click(170, 150);
    f.Type("\n");
    EXPECT_EQ(f.Row(f.table.RowCount() - 1),
              (Cells{"横梃", "2", "100", "150", "250", "150", "7", "1"}));
}

TEST(CanvasTools, NoPaneNoRow) {
    Canvas f;
    f.Frame(100, 100, 300, 200);
    f.state.pendingCommand = pending::kMullion;
    // Nothing between the pointer and the right edge of the canvas.
    f.Click(700, 150);
    EXPECT_EQ(f.table.RowCount(), 2);
    EXPECT_FALSE(PaneHitTest(f.table, f.state.view, f.canvas, 700, 150).found);
    EXPECT_EQ(f.state.pendingCommand, pending::kIdle);
}

TEST(CanvasTools, SplicesCutAtTheClickOnceEnterConfirmsIt) {
    {
        Canvas f;
        f.Frame(100, 100, 400, 300);
        f.state.pendingCommand = pending::kHorizontalSplice;
        f.Click(250, 200);
        // The click only chooses where to cut; the table changes once Enter is pressed.
        EXPECT_EQ(f.table.RowCount(), 2);
        f.Type("\n");
        ASSERT_EQ(f.table.RowCount(), 4);
        // For a click at y 200, the upper half ends 6 pixels above it at 194 and the lower half
        // starts at 200. The seam row, type -1, lies midway at 197, and both halves keep unit 1.
        EXPECT_EQ(f.Row(1), (Cells{"外框", "0", "100", "100", "400", "194", "1", "1"}));
        EXPECT_EQ(f.Row(2), (Cells{"外框", "0", "100", "200", "400", "300", "2", "1"}));
        EXPECT_EQ(f.Row(3), (Cells{"", "-1", "100", "197", "400", "197", "3", "1"}));
    }
    {
        Canvas f;
        f.Frame(0, 0, 50, 50);
        f.Frame(100, 100, 400, 300);
        f.state.pendingCommand = pending::kVerticalSplice;
        f.Click(250, 200);
        f.Type("\n");
        ASSERT_EQ(f.table.RowCount(), 5);
        EXPECT_EQ(f.Row(2), (Cells{"外框", "0", "100", "100", "244", "300", "2", "2"}));
        EXPECT_EQ(f.Row(3), (Cells{"外框", "0", "250", "100", "400", "300", "3", "2"}));
        // The vertical cut works the same way across x: 244 | seam -2 at 247 | 250. Both halves
        // keep unit 2, and the earlier small frame is left untouched.
        EXPECT_EQ(f.Row(4), (Cells{"", "-2", "247", "100", "247", "300", "4", "2"}));
    }
    {
        Canvas f;
        f.Frame(100, 100, 400, 300);
        f.Bar(EntityType::Mullion, 250, 100, 250, 300, 1);
        f.state.pendingCommand = pending::kHorizontalSplice;
        f.Click(150, 200);
        f.Type("\n");
        // The mullion across the joint is cut into one piece in each frame.
        ASSERT_EQ(f.table.RowCount(), 6);
        // A mullion crossing the cut is split at the same gap: its upper piece stays in row 2 and
        // its lower piece is appended as row 5.
        EXPECT_EQ(f.Row(2), (Cells{"竖梃", "1", "250", "100", "250", "194", "2", "1"}));
        EXPECT_EQ(f.Row(5), (Cells{"竖梃", "1", "250", "200", "250", "300", "5", "1"}));
    }
}

TEST(CanvasTools, BoxSelectionIsTheSameInBothDirections) {
    for (bool reversed : {false, true}) {
        Canvas f;
        f.Frame(100, 100, 200, 200);
        f.Frame(300, 100, 400, 200);
        f.Frame(100, 250, 400, 350);
        f.commandLog.text.clear();
        f.Move(50, 50);
        CanvasLeftPress(f.bench, reversed ? 450 : 50, reversed ? 230 : 50);
        f.Move(reversed ? 50 : 450, reversed ? 50 : 230);
        // A right-to-left drag draws the band dash-dot, while a left-to-right drag draws it solid.
        EXPECT_EQ(f.canvas.CurrentPenStyle(), reversed ? PenStyle::DashDot : PenStyle::Solid);
        CanvasLeftRelease(f.bench, reversed ? 50 : 450, reversed ? 50 : 230);
        // Whichever way the box is dragged, it selects the same rows. The third frame runs to 350,
        // below the box's 230, so it is left out both times.
        EXPECT_EQ(f.state.selectionMarks, (std::vector<int>{1, 1, 0}));
        EXPECT_EQ(f.commandLog.text, "命令:找到2个\r\n");
    }
}

TEST(CanvasTools, DeleteBoxAsksAndTheRightButtonConfirms) {
    Canvas f;
    f.Frame(100, 100, 200, 200);
    f.Frame(300, 100, 400, 200);
    f.Frame(100, 250, 400, 350);
    f.Type("e\n");
    EXPECT_EQ(f.state.pendingCommand, pending::kDelete);
    f.commandLog.text.clear();
    f.Drag(50, 50, 450, 230);
    // After the delete box finds rows, the pending command returns to idle and the prompt becomes
    // the yes/no question. A right press then accepts the default, yes.
    EXPECT_EQ(f.commandLog.text, "命令:找到2个\r\n");
    EXPECT_EQ(f.commandBox.text, "确定要删除的吗？(y/n).默认(y): ");
    EXPECT_EQ(f.state.pendingCommand, pending::kIdle);
    CanvasRightPress(f.bench);
    ASSERT_EQ(f.table.RowCount(), 2);
    // The row that remains is the third frame, whose top at 250 pixels is 2500 mm.
    EXPECT_EQ(f.table.Read(1, kY1), "2500");
    EXPECT_EQ(f.commandBox.text, "命令:");
    EXPECT_EQ(f.canvas.CurrentPointer(), PointerShape::Arrow);
    EXPECT_EQ(f.panel.refreshes, 1);
    EXPECT_EQ(f.panel.shows, 1);

    // An empty delete box goes back to the prompt and deletes nothing.
    f.Type("e\n");
    // A box that finds nothing skips the question and clears the marks.
    f.Drag(500, 400, 600, 500);
    EXPECT_EQ(f.commandBox.text, "命令:");
    EXPECT_EQ(f.state.selectionMarks, (std::vector<int>{0}));
    EXPECT_EQ(f.table.RowCount(), 2);
}

// Selected rows are drawn dotted; with no frame there are no dimensions to draw after them, so
// the repaint leaves a dotted pen. The delete box must keep what it found all the same.
TEST(CanvasTools, DeleteBoxOverLinesAndRectanglesDeletesWhatItFound) {
    // An empty answer takes the default, so it must delete the same rows as "y".
    for (const char* answer : {"\n", "y\n"}) {
        Canvas f;
        f.table.AppendFreeShape(EntityType::FreeLine, 4000, 1000, 5000, 1500);
        f.table.AppendFreeShape(EntityType::FreeLine, 1000, 1000, 2000, 1500);
        f.table.AppendFreeShape(EntityType::FreeRectangle, 1200, 1600, 2200, 2200);
        f.bench.Repaint();
        f.Type("e\n");
        f.commandLog.text.clear();
        // The box covers 500 to 3000 mm, so the line starting at x 4000 is not found.
        f.Drag(50, 50, 300, 300);
        EXPECT_EQ(f.commandLog.text, "命令:找到2个\r\n");
        EXPECT_EQ(f.state.selectionMarks, (std::vector<int>{0, 1, 1}));
        EXPECT_EQ(f.commandBox.text, "确定要删除的吗？(y/n).默认(y): ");
        f.Type(answer);
        ASSERT_EQ(f.table.RowCount(), 2);
        EXPECT_EQ(f.table.Read(1, kX1), "4000");
    }
}

TEST(CanvasTools, AFrameClickWithoutDragAddsNothing) {
    Canvas f;
    f.state.pendingCommand = pending::kFrameDrag;
    f.Click(100, 100);
    f.state.pendingCommand = pending::kFrameDrag;
    // A click with no movement, and a drag that stays on one y, both give a zero extent. Each is
    // refused with a message and leaves the reference width empty.
    f.Drag(100, 100, 300, 100);
    EXPECT_EQ(f.table.RowCount(), 1);
    EXPECT_TRUE(f.table.Read(0, kRefWidth).empty());
    EXPECT_NE(f.commandLog.text.find("外框的宽度或高度为0，未添加。\r\n"), std::string::npos);
    // The next frame with an extent is the first, and sets the scale.
    f.state.pendingCommand = pending::kFrameDrag;
    f.Drag(100, 100, 250, 220);
    ASSERT_EQ(f.table.RowCount(), 2);
    // The reference width reads 150, the dragged width in canvas pixels (250 - 100).
    EXPECT_EQ(f.table.Read(0, kRefWidth), "150");
}

TEST(CanvasTools, DraggedFramesLinesAndRectangles) {
    Canvas f;
    f.state.pendingCommand = pending::kFrameDrag;
    f.Move(50, 60);
    CanvasLeftPress(f.bench, 50, 60);
    f.Move(250, 160);
    // The dash-dot preview: the outer outline 3 pixels outside the corner, with gaps.
    int inked = 0;
    // Column 47 lies 3 pixels left of the corner at 50. Between 30 and 100 dark pixels along its
    // 100 rows show a line that has gaps in it.
    for (int y = 60; y < 160; ++y) inked += f.canvas.ReadPixel(47, y) == 0;
    EXPECT_GT(inked, 30);
    EXPECT_LT(inked, 100);
    CanvasLeftRelease(f.bench, 250, 160);
    EXPECT_EQ(f.Row(1), (Cells{"外框", "0", "50", "60", "250", "160", "1", "1"}));
    EXPECT_EQ(f.table.Read(0, kRefWidth), "200");

    f.state.pendingCommand = pending::kFreeLine;
    f.Drag(10, 400, 90, 450);
    f.state.pendingCommand = pending::kFreeRectangle;
    f.Drag(100, 400, 150, 450);
    // A free line is type 33 and a rectangle type 34. Neither has a value in the last two cells.
    EXPECT_EQ(f.Row(2), (Cells{"", "33", "10", "400", "90", "450", "", ""}));
    EXPECT_EQ(f.Row(3), (Cells{"", "34", "100", "400", "150", "450", "", ""}));
}

TEST(CanvasTools, MoveStepsComeFromTheTimerAndTheLastMovementIsLost) {
    Canvas f;
    f.Frame(100, 100, 200, 200);
    f.Frame(300, 100, 400, 200);
    f.state.selectionMarks = {1, 0};
    f.Type("m\n");
    f.Move(150, 150);
    CanvasLeftPress(f.bench, 150, 150);
    EXPECT_EQ(f.canvas.CurrentPointer(), PointerShape::Move);
    f.Move(155, 152);
    f.Move(160, 155);
    // Movements only mark a step as due. The timer is started once with a 100 ms period, and later
    // moves leave that deadline alone.
    EXPECT_EQ(f.timer.period, 100);
    EXPECT_EQ(f.timer.starts, 1);  // the second movement kept the first deadline
    DragTimerTick(f.bench);
    // The tick applies the whole offset since the press, (160 - 150, 155 - 150) = (10, 5) pixels,
    // to the selected frame only. It then stops the timer.
    EXPECT_EQ(f.Row(1), (Cells{"外框", "0", "110", "105", "210", "205", "1", "1"}));
    EXPECT_EQ(f.Row(2)[2], "300");
    EXPECT_EQ(f.timer.period, 0);
    // Released before the next tick: that movement is not applied.
    f.Move(170, 160);
    CanvasLeftRelease(f.bench, 170, 160);
    DragTimerTick(f.bench);
    // The release comes before another tick, so the last 10 pixels never reach the frame. The
    // release also clears the selection and records the release point as the press position.
    EXPECT_EQ(f.Row(1)[2], "110");
    EXPECT_TRUE(f.state.selectionMarks.empty());
    EXPECT_EQ(f.state.pressX, 170);
}

TEST(CanvasTools, MiddleButtonPansThenLeavesSelectionOff) {
    Canvas f;
    f.Frame(100, 100, 200, 200);
    f.state.pendingCommand = pending::kMullion;
    f.Move(120, 130);
    MiddleButtonPressed(f.bench);
    EXPECT_EQ(f.canvas.CurrentPointer(), PointerShape::Pan);
    f.Move(130, 125);
    MiddleButtonMoved(f.bench);
    // Moving with the middle button held replaces the pending mullion with the pan state and
    // starts the same 100 ms timer.
    EXPECT_EQ(f.state.pendingCommand, pending::kPan);
    EXPECT_EQ(f.timer.period, 100);
    DragTimerTick(f.bench);
    // The pointer moved from (120, 130) to (130, 125), so on the tick the view shifts by (10, -5)
    // and the frame reads 110,95.
    EXPECT_EQ(f.Row(1), (Cells{"外框", "0", "110", "95", "210", "195", "1", "1"}));
    // Off the canvas the pointer position stands still: zero-length steps.
    MiddleButtonMoved(f.bench);
    DragTimerTick(f.bench);
    EXPECT_EQ(f.Row(1)[2], "110");
    MiddleButtonReleased(f.bench);
    // The release leaves a state of its own, shown by a cross pointer, in which the left drag
    // below draws no band, logs nothing and selects nothing.
    EXPECT_EQ(f.state.pendingCommand, pending::kAfterMiddlePan);
    EXPECT_EQ(f.canvas.CurrentPointer(), PointerShape::Cross);
    // In 997 a left drag draws no band and selects nothing.
    f.commandLog.text.clear();
    f.Drag(50, 50, 450, 300);
    EXPECT_EQ(f.commandLog.text, "");
    EXPECT_TRUE(f.state.selectionMarks.empty());
    EXPECT_EQ(f.state.pendingCommand, pending::kAfterMiddlePan);
    // Moves without the button held do nothing.
    MiddleButtonMoved(f.bench);
    EXPECT_EQ(f.state.pendingCommand, pending::kAfterMiddlePan);
}

TEST(CanvasTools, KeysOnTheCanvasGoToTheCommandLine) {
    Canvas f;
    f.state.pendingCommand = pending::kMullion;
    CanvasCharacter(f.bench, U'w');
    CanvasCharacter(f.bench, U'宽');
    // Each character is sent to the command box, which is focused once per character.
    EXPECT_EQ(f.commandBox.text, "命令:w宽");
    EXPECT_EQ(f.commandBox.focusCalls, 2);
    CanvasCharacter(f.bench, key::kEnter);
    EXPECT_EQ(f.commandLog.text, "命令:w宽\r\n");
    EXPECT_EQ(f.commandBox.text, "命令:");
    // "w宽" is not a command, so submitting it only logs the line and the mullion stays pending.
    // Escape is what returns the tool to idle.
    EXPECT_EQ(f.state.pendingCommand, pending::kMullion);
    CanvasCharacter(f.bench, key::kEscape);
    EXPECT_EQ(f.state.pendingCommand, pending::kIdle);
    EXPECT_EQ(f.canvas.CurrentPointer(), PointerShape::Arrow);
}

TEST(CanvasTools, RightButtonSubmitsTheQuestionAndResets) {
    Canvas f;
    f.Type("w\n");
    f.commandBox.text += "100,100";
    f.state.pendingCommand = pending::kTransom;
    // The right button submits the typed "100,100" as the frame's first corner, and also clears
    // the transom that was set after it.
    CanvasRightPress(f.bench);
    EXPECT_DOUBLE_EQ(f.state.typedCorner1.x, 100);
    EXPECT_EQ(f.commandBox.text, "命令:");
    EXPECT_EQ(f.state.pendingCommand, pending::kIdle);
}

TEST(CanvasTools, StatusBarShowsThePointer) {
    Canvas f;
    f.Move(120, 45);
    // The status bar and the pointer fields show canvas pixels, not millimetres.
    EXPECT_EQ(f.statusBar.Pane(0), " X:120  Y:45");
    EXPECT_EQ(f.state.pointerX, 120);
    EXPECT_EQ(f.state.pointerY, 45);
}

TEST(PaneHitTest, IndexedRowsGiveThePlainPassResults) {
    Canvas f;
    // Three units side by side, divided irregularly, plus free shapes and a text that the
    // searches must skip, and a seam.
    f.Frame(20, 30, 220, 330);
    f.Bar(EntityType::Mullion, 120, 30, 120, 330, 1);
    f.Bar(EntityType::Transom, 20, 150, 120, 150, 1);
    f.Bar(EntityType::Transom, 120, 250, 220, 250, 1);
    f.Frame(260, 30, 520, 200);
    f.Bar(EntityType::Mullion, 350, 30, 350, 200, 2);
    f.Bar(EntityType::Mullion, 430, 30, 430, 200, 2);
    f.Frame(260, 206, 520, 330);
    f.Bar(EntityType::HorizontalSeam, 260, 203, 520, 203, 2);
    f.table.AppendFreeShape(EntityType::FreeLine, 6000, 500, 7000, 500);
    f.table.AppendText(6000, 3000, "12", 0, 10);
    f.bench.Repaint();
    int hits = 0, checked = 0;
    // The probes step 17 pixels across and 23 down, across the whole canvas. Steps that do not
    // divide the layout's spacing land both inside panes and on bars.
    for (int y = 5; y < f.canvas.Height(); y += 23) {
        for (int x = 3; x < f.canvas.Width(); x += 17) {
            PaneRect fast = PaneHitTest(f.table, f.state.view, f.canvas, x, y);
            PaneRect plain = test::PlainPaneHitTest(f.table, f.state.view, f.canvas, x, y);
            ASSERT_EQ(fast.found, plain.found) << x << "," << y;
            EXPECT_EQ(fast.left, plain.left);
            EXPECT_EQ(fast.top, plain.top);
            EXPECT_EQ(fast.right, plain.right);
            EXPECT_EQ(fast.bottom, plain.bottom);
            EXPECT_EQ(fast.unitNo, plain.unitNo);
            hits += fast.found;
            ++checked;
        }
    }
    // Requiring more than a tenth of the probes to hit, but fewer than all, shows the grid checks
    // both finding a pane and finding none.
    EXPECT_GT(hits, checked / 10);
    EXPECT_LT(hits, checked);
}

}  // namespace
}  // namespace kandrel
