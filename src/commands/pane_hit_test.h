// Finding the pane under the pointer on the rendered picture.
#pragma once

#include "commands/workbench.h"

namespace kandrel {

// The width of a splice's joint between the two frames it makes.
inline constexpr double kSpliceJointMm = 60;

// A pane in millimetres.
struct PaneRect {
    bool found = false;
    double left = 0, top = 0, right = 0, bottom = 0;
    int unitNo = 0;
};

// Scans the canvas pixels outward from (x, y) to the nearest drawn lines, then walks outward
// from those lines to the bar rows (type below 3) that `view` draws on them.
PaneRect PaneHitTest(const EntityTable& table, const ViewTransform& view, const Canvas& canvas,
                     int x, int y);

// The same on the workbench's canvas, whatever is selected.
PaneRect PaneHitTest(Workbench& bench, int x, int y);

}  // namespace kandrel
