// 复制 and 镜像 of selected units, typed, clicked and from the toolbar.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "commands/canvas_tools.h"
#include "commands/command_line.h"
#include "commands/copy_mirror.h"
#include "commands/drawing_tools.h"
#include "commands/toolbar_table.h"
#include "document/number_text.h"
#include "render/dimensions.h"
#include "support/fake_workbench_ports.h"

namespace kandrel {
namespace {

// Unit 1: a frame 1000 × 1200 with a mullion at 400, 左开 in the left pane and 上悬 in the
// right one; unit 2 lies below it. Only unit 1's frame is selected.
struct Drafter : test::WiredBench {
    // Rows after this: 0 reference, 1 unit 1's frame, 2 unit 2's frame, 3 the mullion, 4 the 左开
    // symbol, 5 the 上悬 symbol.
    Drafter() {
        RegisterDrawingToolActions(bench);
        Type("w\n0,0\n@1000,1200\nw\n0,2000\n@800,800\n");
        table.AppendEntity(EntityType::Mullion, 400, 0, 400, 1200, 1);
        table.AppendEntity(EntityType::ApexLeft, 0, 0, 400, 1200, 1);
        table.AppendEntity(EntityType::ApexTop, 400, 0, 1000, 1200, 1);
        // A repaint after the direct appends.
        bench.Repaint();
        // Only the frame row is marked. The copies and mirrors below still carry its mullion and
        // symbols, so a marked frame brings its whole unit.
        state.selectionMarks = {1, 0, 0, 0, 0};
    }
    // "type x1,y1 x2,y2 unit" of a row.
    std::string Row(int row) const {
        // Each cell is copied into a std::string before being joined.
        auto cell = [&](int c) { return std::string(table.Read(row, c)); };
        return cell(kTypeCode) + " " + cell(kX1) + "," + cell(kY1) + " " + cell(kX2) + "," +
               cell(kY2) + " " + cell(kUnitNo);
    }
    std::vector<std::string> Rows(int first) const {
        std::vector<std::string> rows;
        for (int r = first; r < table.RowCount(); ++r) rows.push_back(Row(r));
        return rows;
    }
    void Button(const char* hint) {
        // Every toolbar row with a matching hint fires its action.
        for (const ToolbarRow& row : DrawingToolbarTable())
            if (row.hint == hint) bench.actions.Trigger(row.action);
    }
    // The width labels of a unit: the overall one, then the chain left to right.
    std::vector<std::string> WidthLabels(long long unit) const {
        std::vector<std::tuple<double, double, std::string>> found;
        // Horizontal dimensions are the ones with y1 equal to y2.
        for (const Dimension& d : ComputeDimensions(table, state.view, false))
            if (d.unit == unit && d.y1 == d.y2)
                found.emplace_back(d.measuredFrom, -d.measuredTo, d.label);
        // Sorting by start, then by the larger end first through the negated value, puts the
        // overall width before the chain pieces that share its start. For unit 1 that gives 1000,
        // then 400, then 600.
        std::sort(found.begin(), found.end());
        std::vector<std::string> labels;
        for (auto& f : found) labels.push_back(std::get<2>(f));
        return labels;
    }
};

// Rows 1..5 as Row prints them. Type codes are 0 frame, 1 mullion, 3 左开 and 7 上悬.
const std::vector<std::string> kUnitOne = {
    "0 0,0 1000,1200 1", "0 0,2000 800,2800 2", "1 400,0 400,1200 1", "3 0,0 400,1200 1",
    "7 400,0 1000,1200 1"};

TEST(CopyUnits, EachPointPlacesOneCopyWithNewUnitNumbersUntilEscOrEnter) {
    const struct Case {
        const char* keys;
        std::vector<std::string> copies;  // rows appended, in order
    } cases[] = {
        // "@" counts from the point before, so two equal steps lay a row of copies.
        {"co\n0,0\n@1500,0\n@1500,0\n\x1b",
         {"0 1500,0 2500,1200 3", "1 1900,0 1900,1200 3", "3 1500,0 1900,1200 3",
          "7 1900,0 2500,1200 3", "0 3000,0 4000,1200 4", "1 3400,0 3400,1200 4",
          "3 3000,0 3400,1200 4", "7 3400,0 4000,1200 4"}},
        // Absolute points measure from the base; Enter alone ends.
        {"co\n100,100\n1600.5,-400\n\n",
         {"0 1500.5,-500 2500.5,700 3", "1 1900.5,-500 1900.5,700 3", "3 1500.5,-500 1900.5,700 3",
          "7 1900.5,-500 2500.5,700 3"}},
        // Full-width input.
        {"co\n０,０\n＠１２００，０\n\x1b",
         {"0 1200,0 2200,1200 3", "1 1600,0 1600,1200 3", "3 1200,0 1600,1200 3",
          "7 1600,0 2200,1200 3"}},
    };
    for (const Case& c : cases) {
        Drafter d;
        // History steps before the keys are typed.
        const int steps = d.bench.History().StepCount();
        d.Type(c.keys);
        EXPECT_EQ(d.Rows(1), [&] {
            std::vector<std::string> all = kUnitOne;
            all.insert(all.end(), c.copies.begin(), c.copies.end());
            return all;
        }()) << c.keys;
        EXPECT_EQ(d.commandBox.text, kCommandPrompt) << c.keys;
        EXPECT_EQ(d.state.pendingCommand, pending::kIdle);
        // Each copy adds four rows and exactly one undo step.
        EXPECT_EQ(d.bench.History().StepCount(), steps + static_cast<int>(c.copies.size()) / 4)
            << c.keys;
        // Undo takes back one copy at a time.
        ASSERT_TRUE(d.bench.History().Undo());
        // Six rows before, plus the copies, minus the four rows of the last copy. For the first
        // case that is 6 + 8 - 4 = 10.
        EXPECT_EQ(d.table.RowCount(), 6 + static_cast<int>(c.copies.size()) - 4) << c.keys;
    }
}

TEST(CopyUnits, TheToolbarButtonAndClicksAtAZoomedViewCopyAlike) {
    Drafter d;
    // Clicks are converted through this zoomed view, so matching copies show the click path goes
    // from pixels back to millimetres.
    d.state.view = {5, 20, 30};  // zoomed in and panned
    d.bench.Repaint();
    const ViewTransform& v = d.state.view;
    d.commandLog.text.clear();
    d.Button("复制");
    // A toolbar start echoes with no typed word before │复制│.
    EXPECT_EQ(d.commandLog.text, "命令:│复制│\r\n");
    EXPECT_EQ(d.commandBox.text, kCopyBaseQuestion);
    d.Click(PixelOf(v.ScreenX(100)), PixelOf(v.ScreenY(100)));
    EXPECT_EQ(d.commandBox.text, kCopySecondQuestion);
    // Clicked points count from the base, not from the last copy. 1300 and 2500 give offsets of
    // 1200 and 2400.
    d.Click(PixelOf(v.ScreenX(1300)), PixelOf(v.ScreenY(100)));
    d.Click(PixelOf(v.ScreenX(2500)), PixelOf(v.ScreenY(100)));
    // The originals stay selected between the copies.
    EXPECT_EQ(d.state.selectionMarks[0], 1);
    EXPECT_EQ(d.commandBox.text, kCopySecondQuestion);
    d.Type("\x1b");
    // Six rows plus two copies of four rows each.
    ASSERT_EQ(d.table.RowCount(), 14);
    EXPECT_EQ(d.Row(6), "0 1200,0 2200,1200 3");
    EXPECT_EQ(d.Row(10), "0 2400,0 3400,1200 4");
    EXPECT_EQ(d.Row(13), "7 2800,0 3400,1200 4");
    // The copy of the unit measures exactly like the original.
    EXPECT_EQ(d.WidthLabels(4), d.WidthLabels(1));
}

TEST(CopyUnits, NothingSelectedOrABadPointCopiesNothing) {
    {
        Drafter d;
        d.state.selectionMarks.clear();
        d.Button("复制");
        // With no marks, copy logs a message and never asks for a base point.
        EXPECT_NE(d.commandLog.text.find(kNothingToCopy), std::string::npos);
        EXPECT_EQ(d.commandBox.text, kCommandPrompt);
        EXPECT_EQ(d.state.pendingCommand, pending::kIdle);
    }
    {
        Drafter d;
        // 1e400 is refused as out of range, and the second-point question stays open.
        d.Type("co\n0,0\n@1e400,0\n");
        EXPECT_NE(d.commandLog.text.find("超出范围"), std::string::npos);
        EXPECT_EQ(d.commandBox.text, kCopySecondQuestion);
        d.Type("\x1b");
        // Esc after the refusal leaves the drawing as it was.
        EXPECT_EQ(d.Rows(1), kUnitOne);
    }
}

TEST(MirrorUnits, LeftOpeningBecomesRightOpeningAtMirroredPlaces) {
    const struct Case {
        const char* keys;
        std::vector<std::string> rows;  // every row afterwards
    } cases[] = {
        // Vertical axis through the selection's centre (x = 500), originals replaced.
        {"mi\n\n\n\n",
         {"0 0,0 1000,1200 1", "0 0,2000 800,2800 2", "1 600,0 600,1200 1", "4 600,0 1000,1200 1",
          "7 0,0 600,1200 1"}},
        // Vertical axis through x = 1500, originals kept: the mirror is unit 3.
        {"mi\nv\n1500,0\ny\n",
         {"0 0,0 1000,1200 1", "0 0,2000 800,2800 2", "1 400,0 400,1200 1", "3 0,0 400,1200 1",
          "7 400,0 1000,1200 1", "0 2000,0 3000,1200 3", "1 2600,0 2600,1200 3",
          "4 2600,0 3000,1200 3", "7 2000,0 2600,1200 3"}},
        // Horizontal axis at y = 1200: 左开 stays, 上悬 becomes 下悬.
        {"mi\nh\n0,1200\nn\n",
         {"0 0,1200 1000,2400 1", "0 0,2000 800,2800 2", "1 400,1200 400,2400 1",
          "3 0,1200 400,2400 1", "6 400,1200 1000,2400 1"}},
    };
    for (const Case& c : cases) {
        Drafter d;
        const int steps = d.bench.History().StepCount();
        d.Type(c.keys);
        EXPECT_EQ(d.Rows(1), c.rows) << c.keys;
        EXPECT_EQ(d.commandBox.text, kCommandPrompt) << c.keys;
        EXPECT_EQ(d.state.pendingCommand, pending::kIdle);
        // A mirror is one undo step whether or not the originals are kept.
        EXPECT_EQ(d.bench.History().StepCount(), steps + 1) << c.keys;
        ASSERT_TRUE(d.bench.History().Undo());
        // One undo restores the five original rows.
        EXPECT_EQ(d.Rows(1), kUnitOne) << c.keys;
    }
}

TEST(MirrorUnits, TheMirroredUnitMeasuresInReverseOrder) {
    Drafter d;
    // Overall width, then left pane, then right pane.
    const std::vector<std::string> original = {"1000", "400", "600"};
    EXPECT_EQ(d.WidthLabels(1), original);
    d.Button("镜像");
    // Default direction, default axis, then keep the originals, so the mirror becomes unit 3.
    d.Type("\n\ny\n");
    EXPECT_EQ(d.WidthLabels(1), original);
    // The mirror's chain runs 600 then 400 from the left, the reverse of the original.
    EXPECT_EQ(d.WidthLabels(3), (std::vector<std::string>{"1000", "600", "400"}));
}

TEST(MirrorUnits, AClickGivesTheAxisAndWrongAnswersAskAgain) {
    Drafter d;
    d.state.view = {5, 20, 30};
    d.bench.Repaint();
    const ViewTransform& v = d.state.view;
    // x is not a direction. The hint is logged and the direction question stays.
    d.Type("mi\nx\n");
    EXPECT_NE(d.commandLog.text.find("请输入 v（竖直轴）或 h（水平轴）。"), std::string::npos);
    EXPECT_EQ(d.commandBox.text, kMirrorDirectionQuestion);
    // Three values are not a point, so the axis question stays.
    d.Type("v\n1,2,3\n");
    EXPECT_EQ(d.commandBox.text, kMirrorAxisQuestion);
    // A click at x 1000 mm sets the axis there.
    d.Click(PixelOf(v.ScreenX(1000)), PixelOf(v.ScreenY(50)));
    EXPECT_EQ(d.commandBox.text, kMirrorKeepQuestion);
    // Any keep answer other than the accepted ones asks again.
    d.Type("maybe\n");
    EXPECT_EQ(d.commandBox.text, kMirrorKeepQuestion);
    // Enter takes the default and replaces the originals. 左开 over 0..400 becomes 4 over 1600..2000
    // about x 1000.
    d.Type("\n");
    EXPECT_EQ(d.Row(1), "0 1000,0 2000,1200 1");
    EXPECT_EQ(d.Row(4), "4 1600,0 2000,1200 1");

    Drafter none;
    none.state.selectionMarks.clear();
    // With nothing marked, mirror stops at once and changes no rows.
    none.Type("mi\n");
    EXPECT_NE(none.commandLog.text.find(kNothingToMirror), std::string::npos);
    EXPECT_EQ(none.commandBox.text, kCommandPrompt);
    EXPECT_EQ(none.Rows(1), kUnitOne);
}

}  // namespace
}  // namespace kandrel
