// 匹配: a picked text hands its colour and size to the texts clicked after it, one step each.
#include "commands/match_tool.h"

#include <gtest/gtest.h>

#include "commands/canvas_tools.h"
#include "commands/command_line.h"
#include "support/fake_workbench_ports.h"

namespace kandrel {
namespace {

struct MatchFixture : test::WiredBench {
    int source, target, frame;
    MatchFixture() {
        table.FillReferenceRowIfEmpty(1000, 3000);
        frame = table.AppendEntity(EntityType::Frame, 1000, 1000, 3000, 2500, 1);
        source = table.AppendText(200, 200, "甲乙", 0x0000FF, 18);
        target = table.AppendText(200, 3000, "丙", 0, 9);
        bench.Repaint();
    }
};

TEST(MatchTool, PicksTheElementUnderThePointer) {
    MatchFixture f;
    const struct {
        int x, y, row;
    } cases[] = {
        {25, 25, f.source},   // inside the text's box
        {60, 30, f.source},   // the second character
        {102, 180, f.frame},  // on the frame's left edge
        {200, 180, -1},       // inside the frame, on no line
        {500, 500, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PickElement(f.table, f.state.view, c.x, c.y), c.row) << c.x << "," << c.y;
}

TEST(MatchTool, TargetsTakeColourAndSizeOneStepEachUntilEsc) {
    MatchFixture f;
    const int second = f.table.AppendText(2000, 3000, "丁", 0x00FF00, 12);
    f.bench.Repaint();
    StartMatch(f.bench);
    f.Click(102, 180);  // a frame has neither field: it cannot be the source
    EXPECT_EQ(f.state.matchSource, 0u);
    f.Click(25, 25);
    f.Click(25, 305);
    f.Click(205, 305);
    for (int row : {f.target, second}) {
        EXPECT_EQ(f.table.Read(row, kInkColor), f.table.Read(f.source, kInkColor));
        EXPECT_EQ(f.table.Read(row, kTextSize), f.table.Read(f.source, kTextSize));
    }
    EXPECT_EQ(f.table.Read(f.target, kUnitNo), "丙") << "the content stays";
    EXPECT_EQ(f.bench.History().StepCount(), 2);
    EXPECT_EQ(f.bench.History().UndoLabel(), "匹配");
    f.bench.History().Undo();
    EXPECT_EQ(f.table.Read(second, kInkColor), "65280");

    CanvasCharacter(f.bench, key::kEscape);
    EXPECT_EQ(f.state.pendingCommand, pending::kIdle);
    f.Click(205, 305);
    EXPECT_TRUE(f.bench.History().CanRedo()) << "after Esc a click matches nothing";
}

}  // namespace
}  // namespace kandrel
