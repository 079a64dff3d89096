// 门窗特性 from the toolbar: a selected unit opens at once, otherwise the next click picks and
// selects one.
#include "commands/unit_commands.h"

#include <gtest/gtest.h>

#include "commands/canvas_tools.h"
#include "commands/command_line.h"
#include "document/unit_properties.h"
#include "support/fake_workbench_ports.h"

namespace kandrel {
namespace {

struct UnitPick : test::WiredBench {
    std::vector<int> opened;  // the selected unit each time the window was asked for
    UnitPick() {
        table.AppendEntity(EntityType::Frame, 1000, 500, 3000, 2000, 1);
        table.FillReferenceRowIfEmpty(1000, 3000);
        table.AppendEntity(EntityType::Mullion, 2000, 500, 2000, 2000, 1);
        table.AppendEntity(EntityType::Frame, 4000, 500, 5000, 2000, 2);
        bench.Repaint();
        bench.actions.Register(action::kOpenUnitProperties, [this] {
            opened.push_back(SelectedUnit(table, state.selectionMarks));
        });
    }
};

TEST(UnitCommands, SelectedUnitOpensAtOnce) {
    UnitPick f;
    f.state.selectionMarks = {0, 0, 1};
    StartUnitProperties(f.bench);
    EXPECT_EQ(f.opened, (std::vector<int>{2}));
    EXPECT_EQ(f.state.pendingCommand, pending::kIdle);
}

TEST(UnitCommands, WithoutSelectionTheNextClickPicksAndSelectsTheUnit) {
    UnitPick f;
    StartUnitProperties(f.bench);
    EXPECT_EQ(f.state.pendingCommand, pending::kPickUnit);
    EXPECT_NE(f.commandLog.Text().find(kPickUnitPrompt), std::string::npos);
    f.Click(250, 120);  // inside unit 1, right of its mullion
    EXPECT_EQ(f.opened, (std::vector<int>{1}));
    EXPECT_EQ(f.state.selectionMarks, (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(f.state.pendingCommand, pending::kIdle);

    // A click beside every unit says so and ends the pick.
    f.state.selectionMarks.clear();
    StartUnitProperties(f.bench);
    f.Click(350, 120);
    EXPECT_EQ(f.opened.size(), 1u);
    EXPECT_NE(f.commandLog.Text().find(kNoUnitHereText), std::string::npos);
    EXPECT_EQ(f.state.pendingCommand, pending::kIdle);
}

TEST(UnitCommands, EmptyDrawingSaysThereIsNothingToPick) {
    test::WiredBench f;
    StartUnitProperties(f.bench);
    EXPECT_EQ(f.state.pendingCommand, pending::kIdle);
    EXPECT_NE(f.commandLog.Text().find(kNoUnitsText), std::string::npos);
}

TEST(UnitCommands, WordXlOpensTheCutListWithItsEcho) {
    UnitPick f;
    RegisterCommandLineActions(f.bench);
    int takeoffs = 0;
    f.bench.actions.Register(action::kTakeoff, [&takeoffs] { ++takeoffs; });
    f.commandBox.text = "命令:xl";
    HandleCommandKey(f.bench, key::kEnter);
    EXPECT_EQ(takeoffs, 1);
    EXPECT_EQ(f.commandLog.Text(), "命令:xl│下料单│\r\n");
}

}  // namespace
}  // namespace kandrel
