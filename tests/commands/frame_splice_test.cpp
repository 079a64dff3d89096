// Splices (hh, ss) at a clicked or typed place, over frames that are empty or hold bars and
// opening symbols: the rows saved, the labels drawn, one undo step, and the reasons given when
// a frame cannot be cut there.
#include "commands/frame_splice.h"

#include <gtest/gtest.h>

#include <functional>

#include "commands/pane_bars.h"
#include "render/view.h"
#include "support/drafter.h"

namespace kandrel {
namespace {

using test::Drafter;

// A frame 1500 x 1200 at (0, 0), unit 1, with the rows `more` adds.
void DrawFrame(Drafter& d, const std::function<void(EntityTable&)>& more) {
    // Typing "w", a corner and a relative corner draws the frame through the command line, as a
    // user would.
    d.Type("w\n0,0\n@1500,1200\n");
    // `more` may be empty, as in the cases given nullptr, so it is checked before the call; its
    // rows are appended straight to the table instead of being typed.
    if (more) more(d.table);
    // Repaints so the canvas and labels include the appended rows before a case zooms or clicks.
    d.bench.Repaint();
}

// Cut by hh at 500, this mullion becomes two rows, 0 to 440 and 500 to 1200, each ending at its
// own frame's edge.
void StandingMullion(EntityTable& t) { t.AppendEntity(EntityType::Mullion, 750, 0, 750, 1200, 1); }

// A transom across the frame at 600, a mullion below it at 750 and one above it at 500.
void TransomWithMullions(EntityTable& t) {
    t.AppendEntity(EntityType::Transom, 0, 600, 1500, 600, 1);
    // Larger y is lower, so this mullion runs from the transom down to the bottom edge; after a
    // splice on the transom it starts at 630, the lower frame's top.
    t.AppendEntity(EntityType::Mullion, 750, 600, 750, 1200, 1);
    // After a splice on the transom this mullion ends at 570, the upper frame's bottom.
    t.AppendEntity(EntityType::Mullion, 500, 0, 500, 600, 1);
}

// A mullion at 750, a transom in the left pane ending on it, a casement mark in the right pane.
void MullionTransomAndMark(EntityTable& t) {
    StandingMullion(t);
    t.AppendEntity(EntityType::Transom, 0, 400, 750, 400, 1);
    // The mark spans the right pane, so an ss cut beside the mullion keeps it whole and moves its
    // left side to 780 with the right frame.
    t.AppendEntity(EntityType::ApexLeft, 750, 0, 1500, 1200, 1);
}

TEST(FrameSplice, ATypedOrClickedPlaceCutsTheFrameAndItsBars) {
    // `notches` is applied as a wheel zoom before the command; positive values zoom in. `question`
    // is checked only when it is given, because a zoom changes the default the click produces.
    // Example: with no zoom, "hh clicked" at y 400 and Enter gives an upper frame from 0 to 340, a
    // lower one from 400 and a joint row at 370, so the 60 mm joint ends at the chosen place.
    const struct Case {
        const char* name;
        std::function<void(EntityTable&)> setup;
        int notches;
        const char* word;
        double clickX, clickY;
        const char* question;  // shown after the click at scale 1
        const char* typed;     // "" is Enter: the click
        std::vector<std::string> rows;
        std::vector<std::string> labels;
    } cases[] = {
        {"hh typed on an empty frame", nullptr, 0, "hh", 700, 400, "指定拼接位置到上边的距离<400>:",
         "750", {"0 0,0 1500,690", "0 0,750 1500,1200", "-1 0,720 1500,720"},
         {"690", "30", "450", "1200"}},
        {"hh typed, zoomed in", nullptr, 3, "hh", 700, 400, nullptr, "750",
         {"0 0,0 1500,690", "0 0,750 1500,1200", "-1 0,720 1500,720"}, {"690", "450"}},
        {"ss typed, zoomed out", nullptr, -2, "ss", 300, 900, nullptr, "750",
         {"0 0,0 690,1200", "0 750,0 1500,1200", "-2 720,0 720,1200"}, {"690", "750"}},
        {"hh clicked", nullptr, 0, "hh", 700, 400, "指定拼接位置到上边的距离<400>:", "",
         {"0 0,0 1500,340", "0 0,400 1500,1200", "-1 0,370 1500,370"}, {"340", "800"}},
        {"hh across a standing mullion cuts it in two", StandingMullion, 1, "hh", 300, 400,
         nullptr, "500",
         {"0 0,0 1500,440", "1 750,0 750,440", "0 0,500 1500,1200", "-1 0,470 1500,470",
          "1 750,500 750,1200"},
         {"440", "700", "750"}},
        // Beside a transom across the whole frame: the transom becomes the joint and the
        // mullions ending on it end at the two frames' edges.
        {"hh clicked beside a transom", TransomWithMullions, 0, "hh", 1000, 610,
         "指定拼接位置到上边的距离<610>:", "",
         {"0 0,0 1500,570", "-1 0,600 1500,600", "1 750,630 750,1200", "1 500,0 500,570",
          "0 0,630 1500,1200"},
         {"570", "30"}},
        {"hh typed on a transom", TransomWithMullions, 2, "hh", 1000, 900, nullptr, "600",
         {"0 0,0 1500,570", "-1 0,600 1500,600", "1 750,630 750,1200", "1 500,0 500,570",
          "0 0,630 1500,1200"},
         {"570"}},
        {"ss clicked beside a mullion", MullionTransomAndMark, 0, "ss", 760, 800,
         "指定拼接位置到左边的距离<760>:", "",
         {"0 0,0 720,1200", "-2 750,0 750,1200", "2 0,400 720,400", "3 780,0 1500,1200",
          "0 780,0 1500,1200"},
         {"720", "30", "400", "800"}},
    };
    // Each case builds its own Drafter, so no case sees another's rows, zoom or history.
    for (const Case& c : cases) {
        Drafter d;
        DrawFrame(d, c.setup);
        // Taken before the zoom, because the zoom must not change any stored millimetre.
        const std::vector<std::string> before = d.Coded();
        WheelZoom(d.table, d.state, d.canvas, c.notches, 130, 90);
        d.Type(std::string(c.word) + "\n");
        // The click only chooses the place; the rows must stay as they were until the distance is
        // answered.
        d.ClickAt(c.clickX, c.clickY);
        if (c.question) EXPECT_EQ(d.commandBox.text, c.question) << c.name;
        EXPECT_EQ(d.Coded(), before) << c.name << ": nothing is cut before the answer";
        // Counted after the click, so answering must add exactly one history step.
        const int steps = d.bench.History().StepCount();
        // An empty `typed` sends Enter alone and accepts the distance the click proposed.
        d.Type(std::string(c.typed) + "\n");
        EXPECT_EQ(d.Coded(), c.rows) << c.name << "\n" << d.commandLog.text;
        // The new frames and joint rows, and any bars cut in two, keep the unit number of the
        // frame they came from.
        for (int r = 1; r < d.table.RowCount(); ++r)
            EXPECT_EQ(d.table.Read(r, kUnitNo), "1") << c.name << " row " << r;
        for (const std::string& label : c.labels)
            EXPECT_TRUE(d.HasLabel(label)) << c.name << ": " << label;
        // After a successful splice the command ends and the box shows the idle prompt again.
        EXPECT_EQ(d.commandBox.text, kCommandPrompt) << c.name;
        EXPECT_EQ(d.bench.History().StepCount(), steps + 1) << c.name;
        // A single undo must restore every row, including bars that were cut or moved.
        ASSERT_TRUE(d.bench.History().Undo());
        EXPECT_EQ(d.Coded(), before) << c.name << ": one undo puts it back";
    }
}

TEST(FrameSplice, APlaceThatCannotBeCutSaysWhyAndAsksAgain) {
    const struct Case {
        const char* name;
        std::function<void(EntityTable&)> setup;
        const char* typed;
        const char* message;
    } cases[] = {
        {"on a transom that stops at a mullion",
         [](EntityTable& t) {
             // The mullion runs the full height, but the transom runs only from it to the right
             // edge, so the transom does not reach both sides of the frame.
             t.AppendEntity(EntityType::Mullion, 500, 0, 500, 1200, 1);
             t.AppendEntity(EntityType::Transom, 500, 600, 1500, 600, 1);
         },
         "620", "不能在此拼接：拼接缝会压在一根不通到外框两边的横梃上。请输入别的距离，或按 Esc 取消。"},
        {"through a marked pane",
         [](EntityTable& t) { t.AppendEntity(EntityType::ApexLeft, 0, 0, 1500, 1200, 1); }, "600",
         "不能在此拼接：拼接缝会穿过一个带开启符号的窗格。请输入别的距离，或按 Esc 取消。"},
        {"two transoms close together",
         [](EntityTable& t) {
             t.AppendEntity(EntityType::Transom, 0, 600, 1500, 600, 1);
             // These transoms are 20 apart, and the typed 640 puts the seam across both.
             t.AppendEntity(EntityType::Transom, 0, 620, 1500, 620, 1);
         },
         "640", "不能在此拼接：拼接处有两根横梃靠得太近。请输入别的距离，或按 Esc 取消。"},
        {"a transom too near the edge",
         [](EntityTable& t) { t.AppendEntity(EntityType::Transom, 0, 20, 1500, 20, 1); }, "70",
         "不能在此拼接：那根横梃离外框边不到30毫米，拼出的框没有高度。请输入别的距离，或按 Esc 取消。"},
        {"no room for the joint", nullptr, "50", "距离必须大于60且小于外框的高度1200，请重新输入。"},
        {"past the frame", nullptr, "1200", "距离必须大于60且小于外框的高度1200，请重新输入。"},
    };
    // Each case starts from a fresh drawing and history.
    for (const Case& c : cases) {
        Drafter d;
        DrawFrame(d, c.setup);
        const std::vector<std::string> before = d.Coded();
        const int steps = d.bench.History().StepCount();
        d.Type("hh\n");
        // The click opens the distance question; the typed value then replaces the proposed
        // default. Both 50 and 1200 fail the range test, and 1200 fails because the upper bound
        // equals the frame height and is exclusive.
        d.ClickAt(1000, 300);
        const std::string question = d.commandBox.text;
        d.Type(std::string(c.typed) + "\n");
        // The refusal is written to the command log as a whole line that ends in CRLF.
        EXPECT_NE(d.commandLog.text.find(std::string(c.message) + "\r\n"), std::string::npos)
            << c.name << "\n" << d.commandLog.text;
        // The same question stays in the box, so the user can type another distance without
        // starting over.
        EXPECT_EQ(d.commandBox.text, question) << c.name;
        EXPECT_EQ(d.Coded(), before) << c.name;
        // A refused place adds no history step.
        EXPECT_EQ(d.bench.History().StepCount(), steps) << c.name;
        // Esc, sent as the escape character, cancels the pending splice and leaves the drawing
        // untouched.
        d.Type("\x1b");
        EXPECT_EQ(d.commandBox.text, kCommandPrompt) << c.name;
        EXPECT_EQ(d.Coded(), before) << c.name;
    }
}

}  // namespace
}  // namespace kandrel
