// Deleting a bar that other bars end on: the question, what yes, no and cancel leave in the
// rows and labels, and one undo step either way.
#include "commands/bar_delete.h"

#include <gtest/gtest.h>

#include <functional>

#include "commands/command_line.h"
#include "support/drafter.h"

namespace kandrel {
namespace {

using test::Drafter;

// A frame 1500 x 1200 (row 1) with the rows `more` adds; rows 2 on are the bars.
void DrawFrame(Drafter& d, const std::function<void(EntityTable&)>& more) {
    d.Type("w\n0,0\n@1500,1200\n");
    more(d.table);
    d.bench.Repaint();
}

// Marks the rows and answers the command line's question with Enter, as after a box selection.
void DeleteRows(Drafter& d, std::vector<int> rows) {
    d.state.selectionMarks.assign(d.table.RowCount() - 1, 0);
    for (int r : rows) d.state.selectionMarks[r - 1] = 1;
    d.Type("e\n");
    ASSERT_EQ(d.commandBox.text, kDeleteConfirmQuestion);
    d.Type("\n");
}

const char* const kQuestion =
    "所选的梃上还连着 %d 根梃的端头。\n是否把它们延伸到下一根梃或外框？\n\n"
    "是：延伸它们，再删除所选\n否：只删除所选，它们保持原样\n取消：不删除";

std::string Question(int bars) {
    char text[512];
    std::snprintf(text, sizeof text, kQuestion, bars);
    return text;
}

TEST(BarDelete, BarsEndingOnADeletedBarAreExtendedOrLeftAsAnswered) {
    // A transom across at 600 (row 2), a mullion below it at 750 (row 3), one above at 500 (4).
    auto transomAndMullions = [](EntityTable& t) {
        t.AppendEntity(EntityType::Transom, 0, 600, 1500, 600, 1);
        t.AppendEntity(EntityType::Mullion, 750, 600, 750, 1200, 1);
        t.AppendEntity(EntityType::Mullion, 500, 0, 500, 600, 1);
    };
    // Mullions in line at 750 above and below the transom: extended, they become one bar.
    auto mullionsInLine = [](EntityTable& t) {
        t.AppendEntity(EntityType::Transom, 0, 600, 1500, 600, 1);
        t.AppendEntity(EntityType::Mullion, 750, 600, 750, 1200, 1);
        t.AppendEntity(EntityType::Mullion, 750, 0, 750, 600, 1);
    };
    // A second transom at 300 stops the mullion before the frame does.
    auto twoTransoms = [](EntityTable& t) {
        t.AppendEntity(EntityType::Transom, 0, 600, 1500, 600, 1);
        t.AppendEntity(EntityType::Mullion, 750, 600, 750, 1200, 1);
        t.AppendEntity(EntityType::Transom, 0, 300, 1500, 300, 1);
    };
    // Transoms in the right pane end on a standing mullion (ss of the same thing turned round).
    auto transomsOnAMullion = [](EntityTable& t) {
        t.AppendEntity(EntityType::Mullion, 500, 0, 500, 1200, 1);
        t.AppendEntity(EntityType::Transom, 500, 400, 1500, 400, 1);
        t.AppendEntity(EntityType::Transom, 500, 800, 1500, 800, 1);
    };
    const struct Case {
        const char* name;
        std::function<void(EntityTable&)> setup;
        std::vector<int> selected;
        MessageAnswer answer;
        int asked;  // how many bars the question names; 0: no question
        std::vector<std::string> rows;
        std::vector<std::string> labels;
    } cases[] = {
        {"yes extends both mullions", transomAndMullions, {2}, MessageAnswer::Yes, 2,
         {"0 0,0 1500,1200", "1 750,0 750,1200", "1 500,0 500,1200"}, {"500", "250", "750"}},
        {"no leaves them as they were", transomAndMullions, {2}, MessageAnswer::No, 2,
         {"0 0,0 1500,1200", "1 750,600 750,1200", "1 500,0 500,600"}, {"500", "250"}},
        {"cancel deletes nothing", transomAndMullions, {2}, MessageAnswer::Cancel, 2,
         {"0 0,0 1500,1200", "2 0,600 1500,600", "1 750,600 750,1200", "1 500,0 500,600"},
         {"600"}},
        {"mullions in line join into one", mullionsInLine, {2}, MessageAnswer::Yes, 2,
         {"0 0,0 1500,1200", "1 750,0 750,1200"}, {"750"}},
        {"the next transom stops the mullion", twoTransoms, {2}, MessageAnswer::Yes, 1,
         {"0 0,0 1500,1200", "1 750,300 750,1200", "2 0,300 1500,300"}, {"300", "900"}},
        {"transoms reach the frame's left edge", transomsOnAMullion, {2}, MessageAnswer::Yes, 2,
         {"0 0,0 1500,1200", "2 0,400 1500,400", "2 0,800 1500,800"}, {"400", "1500"}},
        {"deleted with what ends on it: nothing to ask", transomAndMullions, {2, 3, 4},
         MessageAnswer::Yes, 0, {"0 0,0 1500,1200"}, {"1500"}},
        {"a bar nothing ends on", [](EntityTable& t) {
             t.AppendEntity(EntityType::Transom, 0, 600, 1500, 600, 1);
         }, {2}, MessageAnswer::Yes, 0, {"0 0,0 1500,1200"}, {"1200"}},
    };
    for (const Case& c : cases) {
        Drafter d;
        DrawFrame(d, c.setup);
        const std::vector<std::string> before = d.Coded();
        const int steps = d.bench.History().StepCount();
        d.messages.answers = {c.answer};
        DeleteRows(d, c.selected);
        if (c.asked == 0) {
            EXPECT_TRUE(d.messages.shown.empty()) << c.name;
        } else {
            ASSERT_EQ(d.messages.shown.size(), 1u) << c.name;
            EXPECT_EQ(d.messages.shown[0].text, Question(c.asked)) << c.name;
            EXPECT_EQ(d.messages.shown[0].buttons, MessageButtons::YesNoCancel) << c.name;
        }
        EXPECT_EQ(d.Coded(), c.rows) << c.name;
        for (const std::string& label : c.labels)
            EXPECT_TRUE(d.HasLabel(label)) << c.name << ": " << label;
        EXPECT_EQ(d.commandBox.text, kCommandPrompt) << c.name;
        if (c.answer == MessageAnswer::Cancel) {
            EXPECT_NE(d.commandLog.text.find("已取消删除。\r\n"), std::string::npos) << c.name;
            EXPECT_EQ(d.bench.History().StepCount(), steps) << c.name;
            continue;
        }
        EXPECT_EQ(d.bench.History().StepCount(), steps + 1) << c.name;
        ASSERT_TRUE(d.bench.History().Undo());
        EXPECT_EQ(d.Coded(), before) << c.name << ": one undo puts every row back";
        ASSERT_TRUE(d.bench.History().Redo());
        EXPECT_EQ(d.Coded(), c.rows) << c.name;
    }
}

}  // namespace
}  // namespace kandrel
