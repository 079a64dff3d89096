// Panning with the middle button, whatever command is pending: the button's press, release and
// the pointer's movement while it is held, as the application-wide watcher reports them.
#pragma once

#include "commands/workbench.h"

namespace kandrel {

void MiddleButtonPressed(Workbench& bench);
// Leaves the idle state 997, in which a left drag neither draws a band nor selects.
void MiddleButtonReleased(Workbench& bench);
// Any pointer movement anywhere; pans only while the button is held. The pan follows the
// pointer's last position over the canvas, so movement elsewhere gives steps of zero length.
void MiddleButtonMoved(Workbench& bench);

}  // namespace kandrel
