// Splices: a frame cut into two joined frames at a clicked or typed place. Bars across the
// joint are cut, bars ending on it end at the new frame edges, and a bar that runs the whole
// frame near the place becomes the joint itself; anything else is refused with the reason.
#pragma once

#include <string>

#include "commands/pane_hit_test.h"
#include "commands/workbench.h"

namespace kandrel {

// The click of hh (a horizontal joint) or ss (a standing one): picks the frame around the pane
// under (x, y) and asks on the command line where the joint goes, the click as default.
void SpliceHorizontal(Workbench& bench, int x, int y);
void SpliceVertical(Workbench& bench, int x, int y);

// The smallest frame row containing a pane, 0 when there is none. (The pane's own unit number
// comes from whichever row bounds it below, which may be a neighbouring unit's frame in line.)
int FrameAroundPane(const EntityTable& table, const PaneRect& pane);

// Cuts the picked frame so that the second frame starts `offset` millimetres from its top (or
// left) edge, as one undo step. Empty when done; otherwise why not, and nothing changed.
std::string SpliceFrameAt(Workbench& bench, const PickedPane& frame, double offset);

}  // namespace kandrel
