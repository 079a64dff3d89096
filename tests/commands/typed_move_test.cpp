// `m` with a base point and a second point or displacement, typed or clicked, beside the drag.
#include <gtest/gtest.h>

#include "commands/canvas_tools.h"
#include "commands/command_line.h"
#include "commands/drag_timer.h"
#include "document/number_text.h"
#include "render/dimensions.h"
#include "support/fake_workbench_ports.h"

namespace kandrel {
namespace {

// Starts from two units, the first split by a mullion at 400, so each test can check that a move
// carries selected bars along and leaves the other unit alone.
struct Drafter : test::WiredBench {
    // Two units side by side, the first one with a mullion; the first unit selected.
    Drafter() {
        Type("w\n0,0\n@1000,1200\nw\n2000,0\n@800,1200\n");
        table.AppendEntity(EntityType::Mullion, 400, 0, 400, 1200, 1);
        bench.Repaint();
        // Marks go by table row from the first frame: 1, 0, 1 picks the first frame and the
        // mullion and leaves the second frame unmarked.
        state.selectionMarks = {1, 0, 1};
    }
    // Reads the stored text as x1,y1 x2,y2, so the expected strings check the exact numbers
    // written, such as -50.5.
    std::string Corners(int row) const {
        return std::string(table.Read(row, kX1)) + "," + std::string(table.Read(row, kY1)) + " " +
               std::string(table.Read(row, kX2)) + "," + std::string(table.Read(row, kY2));
    }
};

// An @ answer is a displacement; a plain answer is a point, and the move is that point less the
// base: 400,-100 less 100,100 moves by 300,-200, so the frame goes to 300,-200.
TEST(TypedMove, ABasePointAndASecondPointMoveTheSelectionInOneStep) {
    const struct Case {
        const char* keys;
        const char* frame;
        const char* mullion;
    } cases[] = {
        {"m\n0,0\n@300,0\n", "300,0 1300,1200", "700,0 700,1200"},
        {"m\n100,100\n@-50.5,200\n", "-50.5,200 949.5,1400", "349.5,200 349.5,1400"},
        {"m\n100,100\n400,-100\n", "300,-200 1300,1000", "700,-200 700,1000"},
        // Full-width input from a Chinese input method.
        {"m\n0,0\n＠３００，０\n", "300,0 1300,1200", "700,0 700,1200"},
    };
    for (const Case& c : cases) {
        Drafter d;
        const int steps = d.bench.History().StepCount();
        d.Type(c.keys);
        EXPECT_EQ(d.Corners(1), c.frame) << c.keys;
        EXPECT_EQ(d.Corners(3), c.mullion) << c.keys;
        EXPECT_EQ(d.Corners(2), "2000,0 2800,1200") << "unselected unit stays";
        EXPECT_EQ(d.commandBox.text, kCommandPrompt);
        EXPECT_TRUE(d.state.selectionMarks.empty());
        // The whole move, frame and mullion together, is one history step, so one undo restores
        // both rows.
        EXPECT_EQ(d.bench.History().StepCount(), steps + 1) << c.keys;
        ASSERT_TRUE(d.bench.History().Undo());
        EXPECT_EQ(d.Corners(1), "0,0 1000,1200") << c.keys;
        EXPECT_EQ(d.Corners(3), "400,0 400,1200") << c.keys;
    }
}

// The labels after a move by 333.33 match those before, so only the position changed, not the
// measured sizes.
TEST(TypedMove, TheMovedUnitMeasuresTheSame) {
    Drafter d;
    std::vector<std::string> before;
    for (const Dimension& dim : ComputeDimensions(d.table, d.state.view, false))
        before.push_back(dim.label);
    d.Type("m\n0,0\n@0,333.33\n");
    std::vector<std::string> after;
    for (const Dimension& dim : ComputeDimensions(d.table, d.state.view, false))
        after.push_back(dim.label);
    EXPECT_EQ(after, before);
    EXPECT_EQ(d.table.Read(1, kY1), "333.33");
}

TEST(TypedMove, ClicksAnswerBothPointsAndADragStillMoves) {
    Drafter d;
    // At 5 mm a pixel, clicking the pixels of 100 and 350 moves the frame by 250.
    d.state.view = {5, 20, 30};  // zoomed in twice and panned
    d.bench.Repaint();
    const ViewTransform& v = d.state.view;
    d.Type("m\n");
    d.Click(PixelOf(v.ScreenX(100)), PixelOf(v.ScreenY(100)));
    EXPECT_EQ(d.commandBox.text, kMoveSecondQuestion);
    d.Click(PixelOf(v.ScreenX(350)), PixelOf(v.ScreenY(100)));
    EXPECT_EQ(d.Corners(1), "250,0 1250,1200");
    EXPECT_EQ(d.commandBox.text, kCommandPrompt);

    // The drag after `m` moves as before and leaves the question.
    d.state.selectionMarks = {0, 1, 0};
    // This time the second unit alone is selected.
    d.Type("m\n");
    d.Move(200, 100);
    CanvasLeftPress(d.bench, 200, 100);
    d.Move(210, 100);
    DragTimerTick(d.bench);
    // A 10 pixel drag at 5 mm a pixel moves the unit by 50 mm.
    CanvasLeftRelease(d.bench, 210, 100);
    EXPECT_EQ(d.Corners(2), "2050,0 2850,1200");
    EXPECT_EQ(d.commandBox.text, kCommandPrompt);
}

TEST(TypedMove, NoSelectionBadPointsAndEscapeMoveNothing) {
    {
        Drafter d;
        d.state.selectionMarks.clear();
        // The missing selection is reported once the base point is given, and the command ends.
        d.Type("m\n0,0\n");
        EXPECT_NE(d.commandLog.text.find("没有选择要移动的对象，请先框选。\r\n"),
                  std::string::npos);
        EXPECT_EQ(d.commandBox.text, kCommandPrompt);
    }
    {
        Drafter d;
        // A displacement past the range of a double is refused, and the second question stays open
        // until Escape, which moves nothing.
        d.Type("m\n0,0\n@1e400,0\n");
        EXPECT_NE(d.commandLog.text.find("超出范围"), std::string::npos);
        EXPECT_EQ(d.commandBox.text, kMoveSecondQuestion);
        d.Type("\x1b");
        EXPECT_EQ(d.Corners(1), "0,0 1000,1200");
        EXPECT_EQ(d.commandBox.text, kCommandPrompt);
    }
}

}  // namespace
}  // namespace kandrel
