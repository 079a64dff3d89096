// The one place a clicked point is made: whether the pending command or the command line's
// question takes a point now, and the snapped millimetres a click gives. The F3, F8 and F9
// switches and the grid step are set here too.
#pragma once

#include <optional>
#include <string>

#include "commands/workbench.h"
#include "document/snap.h"

namespace kandrel {

// Whether a click now gives a point (a frame corner, a bar's place, a line's end, a move's or a
// copy's point, an answer to a point question): only then do snaps act and the marker show.
bool TakesPoint(Workbench& bench);

// A press gives a first point; a drag's later points are squared to it in ortho mode and a
// moving selection is no target for them.
enum class PointRole { Press, Current };

// The point a click at the pixel (x, y) gives now, in millimetres of the model.
SnappedPoint PointedAt(Workbench& bench, int x, int y, PointRole role = PointRole::Current);

// The coordinate along one axis (x when `vertical`) that a click at the pixel (x, y) gives a bar
// or a joint between `low` and `high`: the snapped one when it lies strictly between them,
// else the pixel's own (a corner of the next pane is no place for this one's bar).
double PlaceAlong(Workbench& bench, int x, int y, bool vertical, double low, double high);

// Where the pointer would snap now; nullopt when no point is taken or the pointer's own place
// is what a click gives.
std::optional<SnappedPoint> SnapUnderPointer(Workbench& bench);

enum class SnapSwitch { Object, Ortho, Grid };

// Flips one mode and says so in the log ("<正交 开>").
void ToggleSnap(Workbench& bench, SnapSwitch which);
bool SnapIsOn(const SnapModes& modes, SnapSwitch which);
// "对象捕捉", "正交", "栅格".
const char* SnapSwitchName(SnapSwitch which);
// "端点", "中点", "交点", "圆心", "栅格"; empty for None.
const char* SnapKindName(SnapKind kind);

// The question the grid step is asked with, and its answer: a step in millimetres. A step that
// is out of range is refused with a line in the log and the old one kept.
inline constexpr const char* kGridStepQuestion = "栅格间距（毫米）:";
bool SetGridStep(Workbench& bench, double step);

}  // namespace kandrel
