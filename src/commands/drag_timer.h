// The drag timer "时钟1": move and pan drags only arm it; its tick applies everything the
// pointer moved since the last step, at most one step per period.
#pragma once

#include "commands/workbench.h"

namespace kandrel {

// One tick: a move or pan step for the movement since the last one, then the timer stops.
void DragTimerTick(Workbench& bench);

// Shifts the marked rows by (-dx, -dy) and repaints.
void MoveStep(Workbench& bench, int dx, int dy);

// Shifts the marked rows by (dx, dy) millimetres; the caller holds the edit.
void MoveSelectedRows(Workbench& bench, double dx, double dy);

}  // namespace kandrel
