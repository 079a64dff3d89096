/*
 * Tracks the middle button through state fields. A press records the pointer and sets
 * middleButtonHeld. Movement while it is held switches to kPan and sets the drag timer to 100. A
 * release clears the flag and sets kAfterMiddlePan.
 */
#include "commands/middle_button_pan.h"

namespace kandrel {

void MiddleButtonPressed(Workbench& bench) {
    bench.state.pressX = bench.state.pointerX;
    bench.state.pressY = bench.state.pointerY;
    bench.state.middleButtonHeld = 1;
    bench.canvas.SetPointerShape(PointerShape::Pan);
}

void MiddleButtonReleased(Workbench& bench) {
    bench.state.middleButtonHeld = 0;
    bench.state.pendingCommand = pending::kAfterMiddlePan;
    bench.canvas.SetPointerShape(PointerShape::Cross);
}

void MiddleButtonMoved(Workbench& bench) {
    if (bench.state.middleButtonHeld != 1) return;
    bench.state.pendingCommand = pending::kPan;
    bench.ports.dragTimer.SetPeriod(100);
}

}  // namespace kandrel
