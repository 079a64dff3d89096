// Bars at typed distances and panes divided into equal parts, driven as a drafter does: a
// command word, a click in the pane, the answers typed on the command line.
#include "commands/pane_bars.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "commands/canvas_tools.h"
#include "commands/command_line.h"
#include "document/number_text.h"
#include "render/dimensions.h"
#include "render/view.h"
#include "support/drafter.h"

namespace kandrel {
namespace {

using test::Drafter;

// A window 1500 x 1200 at (0, 0) with a mullion at 500: panes [0, 500] and [500, 1500].
void DrawWindow(Drafter& d) {
    d.Type("w\n0,0\n@1500,1200\n");
    d.table.AppendEntity(EntityType::Mullion, 500, 0, 500, 1200, 1);
    d.bench.Repaint();
}

TEST(PaneBars, ATypedDistanceIsExactAtEveryZoomInEitherPane) {
    const struct Case {
        int notches;
        const char* word;
        double clickX, clickY;
        const char* typed;
        const char* row;
        const char* label;
    } cases[] = {
        {0, "s", 300, 600, "250", "竖梃 250,0 250,1200", "250"},
        {1, "s", 1240, 600, "750", "竖梃 1250,0 1250,1200", "750"},
        {3, "s", 1230, 300, "750", "竖梃 1250,0 1250,1200", "750"},
        {-2, "s", 1270, 900, "750", "竖梃 1250,0 1250,1200", "750"},
        {-1, "h", 1000, 430, "442", "横梃 500,442 1500,442", "442"},
        {2, "h", 200, 760, "750", "横梃 0,750 500,750", "750"},
    };
    for (const Case& c : cases) {
        Drafter d;
        DrawWindow(d);
        WheelZoom(d.table, d.state, d.canvas, c.notches, 211, 97);
        d.Type(std::string(c.word) + "\n");
        d.ClickAt(c.clickX, c.clickY);
        EXPECT_EQ(d.table.RowCount(), 3) << c.row << ": nothing is placed before the answer";
        d.Type(std::string(c.typed) + "\n");
        EXPECT_EQ(d.Rows(3), std::vector<std::string>{c.row}) << c.notches;
        EXPECT_EQ(d.table.Read(3, kUnitNo), "1");
        EXPECT_TRUE(d.HasLabel(c.label)) << c.row;
        EXPECT_EQ(d.commandBox.text, kCommandPrompt);
        ASSERT_TRUE(d.bench.History().Undo());
        EXPECT_EQ(d.table.RowCount(), 3) << "one undo step";
    }
}

TEST(PaneBars, TheClickIsTheDefaultAndEnterKeepsIt) {
    Drafter d;
    DrawWindow(d);
    d.state.view = {2.5, -250, 7};  // four times zoomed in and panned
    d.bench.Repaint();
    d.Type("s\n");
    const int x = PixelOf(d.state.view.ScreenX(1249.7)), y = PixelOf(d.state.view.ScreenY(600));
    d.Click(x, y);
    const double clicked = d.state.view.ModelX(x);
    const std::string offered = FormatReal(MeasuredMillimetres(clicked - 500));
    EXPECT_EQ(d.commandBox.text, "指定竖梃到左边的距离<" + offered + ">:");
    d.Type("\n");
    ASSERT_EQ(d.table.RowCount(), 4);
    EXPECT_DOUBLE_EQ(d.table.ReadReal(3, kX1), clicked);
    EXPECT_NE(d.commandLog.text.find("指定竖梃到左边的距离<" + offered + ">:\r\n"),
              std::string::npos);

    d.Type("h\n");
    d.ClickAt(200, 300);
    EXPECT_EQ(d.commandBox.text, "指定横梃到上边的距离<300>:");
    // A right click answers with what is typed so far, as Enter.
    CanvasRightPress(d.bench);
    EXPECT_EQ(d.Rows(4), std::vector<std::string>{"横梃 0,300 500,300"});
}

TEST(PaneBars, ADistanceOutsideThePaneOrNoNumberIsAskedAgain) {
    const struct Case {
        const char* typed;
        const char* message;
    } cases[] = {
        {"0", "距离必须大于0且小于窗格的宽度1000，请重新输入。"},
        {"1000", "距离必须大于0且小于窗格的宽度1000，请重新输入。"},
        {"-20", "距离必须大于0且小于窗格的宽度1000，请重新输入。"},
        {"1e9", "距离必须大于0且小于窗格的宽度1000，请重新输入。"},
        {"75o", "距离│75o│不是数值，请重新输入。"},
        {"=750", "距离│=750│不是数值，请重新输入。"},
    };
    for (const Case& c : cases) {
        Drafter d;
        DrawWindow(d);
        d.Type("s\n");
        d.ClickAt(1000, 600);
        const std::string question = d.commandBox.text;
        const int steps = d.bench.History().StepCount();
        d.Type(std::string(c.typed) + "\n");
        EXPECT_NE(d.commandLog.text.find(std::string(c.message) + "\r\n"), std::string::npos)
            << c.typed << "\n" << d.commandLog.text;
        EXPECT_EQ(d.commandBox.text, question) << c.typed;
        EXPECT_EQ(d.table.RowCount(), 3) << c.typed;
        EXPECT_EQ(d.bench.History().StepCount(), steps) << c.typed;
        // The question stays answerable; full-width digits count as typed.
        d.Type("７５０\n");
        EXPECT_EQ(d.Rows(3), std::vector<std::string>{"竖梃 1250,0 1250,1200"}) << c.typed;
    }
}

TEST(PaneBars, EscapePlacesNothing) {
    Drafter d;
    DrawWindow(d);
    d.Type("h\n");
    d.ClickAt(200, 300);
    d.Type("450\x1b");
    EXPECT_EQ(d.table.RowCount(), 3);
    EXPECT_EQ(d.commandBox.text, kCommandPrompt);
    EXPECT_FALSE(d.state.pickedPane.has_value());
    // A click outside every pane asks nothing.
    d.Type("s\n");
    d.ClickAt(3000, 3000);
    EXPECT_EQ(d.commandBox.text, kCommandPrompt);
    EXPECT_EQ(d.table.RowCount(), 3);
}

// An undo while the question is open may take the pane away (here: the mullion that made it):
// the question is dropped rather than a bar placed in a pane that no longer exists.
TEST(PaneBars, AnUndoOrRedoWhileAskedDropsTheQuestion) {
    Drafter d;
    d.Type("w\n0,0\n@1500,1200\ns\n");
    d.ClickAt(500, 300);
    d.Type("\n");  // the mullion at 500
    ASSERT_EQ(d.table.RowCount(), 3);
    d.Type("s\n");
    d.ClickAt(1000, 300);  // the right pane [500, 1500]
    ASSERT_TRUE(d.state.pickedPane.has_value());
    ASSERT_TRUE(d.bench.History().Undo());  // as the toolbar's 撤销 does
    EXPECT_FALSE(d.state.pickedPane.has_value());
    EXPECT_EQ(d.commandBox.text, kCommandPrompt);
    d.Type("250\n");
    EXPECT_EQ(d.table.RowCount(), 2);  // the frame alone: no bar from the old pane
}

TEST(PaneBars, DivisionIntoEqualPartsIsOneStep) {
    const struct Case {
        const char* answers;
        std::vector<std::string> rows;
    } cases[] = {
        {"\n\n", {"竖梃 1000,0 1000,1200"}},
        {"s\n3\n", {"竖梃 833.3333333333,0 833.3333333333,1200",
                    "竖梃 1166.666666667,0 1166.666666667,1200"}},
        {"h\n4\n", {"横梃 500,300 1500,300", "横梃 500,600 1500,600", "横梃 500,900 1500,900"}},
        // Refused answers are asked again; the right ones still divide.
        {"x\nh\n1\n2.5\n101\n\n", {"横梃 500,600 1500,600"}},
    };
    for (const Case& c : cases) {
        Drafter d;
        DrawWindow(d);
        d.Type("fg\n");
        EXPECT_EQ(d.commandBox.text, kDividePaneQuestion);
        d.ClickAt(1100, 500);
        EXPECT_EQ(d.commandBox.text, "指定等分方向[竖梃(s)/横梃(h)]<s>:");
        d.Type(c.answers);
        EXPECT_EQ(d.Rows(3), c.rows) << c.answers;
        EXPECT_EQ(d.commandBox.text, kCommandPrompt) << c.answers;
        ASSERT_TRUE(d.bench.History().Undo());
        EXPECT_EQ(d.table.RowCount(), 3) << c.answers;
    }
    Drafter d;
    DrawWindow(d);
    d.Type("fg\n");
    d.ClickAt(1100, 500);
    d.Type("h\n1\n");
    EXPECT_NE(d.commandLog.text.find("等分数必须是2到100之间的整数，请重新输入。\r\n"),
              std::string::npos);
    EXPECT_EQ(d.commandBox.text, "输入等分数<2>:");
    d.Type("\x1b");
    EXPECT_EQ(d.table.RowCount(), 3);
    // The parts measure the same in the labels.
    d.Type("fg\n");
    d.ClickAt(1100, 500);
    d.Type("s\n4\n");
    EXPECT_TRUE(d.HasLabel("250"));
}

}  // namespace
}  // namespace kandrel
