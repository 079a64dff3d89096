/*
 * Opens the unit properties window, either at once for a selected unit or after a pick.
 * StartUnitProperties sets kPickUnit as the pending command. PickUnitAt then converts pixels to
 * model coordinates, marks that unit's rows and triggers the open action.
 */
#include "commands/unit_commands.h"

#include "document/unit_properties.h"

namespace kandrel {

void StartUnitProperties(Workbench& b) {
    if (SelectedUnit(b.table, b.state.selectionMarks)) {
        b.actions.Trigger(action::kOpenUnitProperties);
        return;
    }
    // With no units at all, no pick is armed and nothing stays pending.
    if (UnitNumbers(b.table).empty()) {
        b.ports.commandLog.Append(kNoUnitsText);
        return;
    }
    b.state.pendingCommand = pending::kPickUnit;
    b.ports.commandLog.Append(kPickUnitPrompt);
}

void PickUnitAt(Workbench& b, int x, int y) {
    const int unit = UnitAtPoint(b.table, b.state.view.ModelX(x), b.state.view.ModelY(y));
    if (!unit) {
        b.ports.commandLog.Append(kNoUnitHereText);
        return;
    }
    // The unit shows selected while its window is open, as a box selection would show it.
    const std::string unitText = std::to_string(unit);
    // There is one mark per row after row 0, so row r maps to index r-1. Rows of type code "17"
    // stay unmarked.
    b.state.selectionMarks.assign(static_cast<std::size_t>(b.table.RowCount() - 1), 0);
    for (int r = 1; r < b.table.RowCount(); ++r)
        if (b.table.Read(r, kUnitNo) == unitText && b.table.Read(r, kTypeCode) != "17")
            b.state.selectionMarks[static_cast<std::size_t>(r - 1)] = 1;
    b.Repaint();
    b.actions.Trigger(action::kOpenUnitProperties);
}

}  // namespace kandrel
