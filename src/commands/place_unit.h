// Placing a unit built in the 设计中心: the command line asks for its top-left corner, which a
// click or a typed point answers, and the whole unit goes in as one undo step.
#pragma once

#include "commands/workbench.h"
#include "document/unit_to_place.h"

namespace kandrel {

inline constexpr const char* kPlaceUnitQuestion = "指定门窗插入点(左上角):";

namespace action {
// File toolbar 21.
inline constexpr const char* kDesignCentre = "design-centre";
}  // namespace action

// Keeps the unit and asks where it goes.
void StartPlacingUnit(Workbench& bench, UnitToPlace unit);
// Puts the waiting unit's top-left corner at (x, y) millimetres; refused with a log line when
// its 编号 is taken by now. False when no unit was waiting.
bool PlaceUnitAt(Workbench& bench, double x, double y);
// Forgets the waiting unit (Esc, an empty answer).
void CancelPlacingUnit(Workbench& bench);

}  // namespace kandrel
