/*
 * Keeps a unit from the 设计中心 in bench.state.unitToPlace until a point arrives. It then checks the
 * unit's properties and appends all its rows in one edit. StartPlacingUnit and CancelPlacingUnit
 * set and clear both the waiting unit and the pending command. PlaceUnitAt uses up the waiting
 * unit whether or not the insertion is refused.
 */
#include "commands/place_unit.h"

#include "catalogue/unit_type.h"
#include "commands/command_line.h"
#include "document/number_text.h"

namespace kandrel {

namespace {

void Prompt(Workbench& bench, const char* line) {
    CommandBoxPort& box = bench.ports.commandBox;
    box.SetText(line);
    box.Focus();
    box.MoveCaretToEnd();
}

}  // namespace

void StartPlacingUnit(Workbench& bench, UnitToPlace unit) {
    bench.ports.commandLog.Append("│设计中心│" + unit.name + "\r\n");
    bench.state.unitToPlace = std::move(unit);
    bench.state.pendingCommand = pending::kPlaceUnit;
    bench.state.selectionMarks.clear();
    bench.canvas.SetPointerShape(PointerShape::Cross);
    Prompt(bench, kPlaceUnitQuestion);
}

void CancelPlacingUnit(Workbench& bench) {
    bench.state.unitToPlace.reset();
    // The pending command is reset only while it is still kPlaceUnit, so cancelling after another
    // command has taken over leaves that command alone.
    if (bench.state.pendingCommand == pending::kPlaceUnit) bench.state.pendingCommand = pending::kIdle;
}

bool PlaceUnitAt(Workbench& bench, double x, double y) {
    if (!bench.state.unitToPlace) return false;
    // The unit is taken out and cleared first, so a refusal also ends placing and a second call
    // returns false.
    const UnitToPlace unit = std::move(*bench.state.unitToPlace);
    CancelPlacingUnit(bench);
    if (!unit.properties.Empty())
        if (auto why = CheckUnitProperties(bench.table, bench.table.NextUnitNo(), unit.properties)) {
            bench.ports.commandLog.Append("未插入：" + *why + "\r\n");
            Prompt(bench, kCommandPrompt);
            return true;
        }
    int unitNo = 0;
    bench.Edit("插入" + unit.name, [&] {
        unitNo = catalogue::AppendUnit(bench.Editing(), unit.rows, x, y, unit.properties, unit.head);
    });
    // The first built row supplies the width and height in the log line.
    const BuiltRow& frame = unit.rows.front();
    bench.ports.commandLog.Append("已插入“" + unit.name + "” " + FormatReal(frame.x2 - frame.x1) +
                                  "×" + FormatReal(frame.y2 - frame.y1) + "，第" +
                                  FormatInt(unitNo) + "樘。\r\n");
    bench.Repaint();
    bench.Panel().RefreshEntityList();
    Prompt(bench, kCommandPrompt);
    return true;
}

}  // namespace kandrel
