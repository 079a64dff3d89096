/*
 * Decides when a pointer position should snap and builds the request for SnapPoint. A point is
 * taken when the pending command is one of the geometry tools, or when the command box shows one
 * of the point questions; otherwise the raw model coordinates are returned unsnapped. RequestFor
 * takes the ortho base from the press point during a line or move drag, or from typedCorner1 while
 * the second point of a move or copy is asked. The same file toggles and names the snap modes and
 * sets the grid step, each with a log line.
 */
#include "commands/pointer_snap.h"

#include <algorithm>

#include "commands/command_line.h"
#include "commands/copy_mirror.h"
#include "commands/place_unit.h"
#include "document/number_text.h"

namespace kandrel {

namespace {

// The command line's questions that a click answers with a point.
constexpr const char* kPointQuestions[] = {
    kFirstCornerQuestion,  kOtherCornerQuestion, kTextAnchorQuestion, kPlaceUnitQuestion,
    kArcStartQuestion,     kArcSecondQuestion,   kArcEndQuestion,     kCircleCentreQuestion,
    kCircleRadiusQuestion, kMoveBaseQuestion,    kMoveSecondQuestion, kCopyBaseQuestion,
    kCopySecondQuestion,   kMirrorAxisQuestion,
};

// The tools whose press, drag or release makes geometry at the pointer.
bool PendingTakesPoint(int pending) {
    switch (pending) {
        case pending::kFrameDrag:
        case pending::kMullion:
        case pending::kTransom:
        case pending::kHorizontalSplice:
        case pending::kVerticalSplice:
        case pending::kFreeLine:
        case pending::kFreeRectangle:
        case pending::kMove:
            return true;
        default:
            return false;
    }
}

// Compares the command box text, passed through WithoutBlanks, with the bare question constant.
bool LineIs(Workbench& bench, const char* question) {
    return WithoutBlanks(bench.ports.commandBox.Text()) == question;
}

// A drag that is under way: a line's second end, or the point a moved selection follows.
bool Dragging(const DrawingState& s, PointRole role) {
    // Only the Current point, with the left button held, during a free line or a move counts as a
    // drag.
    return role == PointRole::Current && s.leftButtonDown == 1 &&
           (s.pendingCommand == pending::kFreeLine || s.pendingCommand == pending::kMove);
}

SnapRequest RequestFor(Workbench& bench, PointRole role) {
    const DrawingState& s = bench.state;
    SnapRequest request;
    if (Dragging(s, role)) request.orthoBase = s.pressPoint;
    // Checked after the drag case, so the typed base point wins when both apply.
    if (LineIs(bench, kMoveSecondQuestion) || LineIs(bench, kCopySecondQuestion))
        request.orthoBase = s.typedCorner1;
    if (Dragging(s, role) && s.pendingCommand == pending::kMove)
        request.skipped = &s.selectionMarks;
    return request;
}

}  // namespace

bool TakesPoint(Workbench& bench) {
    if (PendingTakesPoint(bench.state.pendingCommand)) return true;
    for (const char* question : kPointQuestions)
        if (LineIs(bench, question)) return true;
    return false;
}

SnappedPoint PointedAt(Workbench& bench, int x, int y, PointRole role) {
    const ViewTransform& view = bench.state.view;
    // No snapping: the pixel is turned into millimetres and marked SnapKind::None.
    if (!TakesPoint(bench)) return {{view.ModelX(x), view.ModelY(y)}, SnapKind::None};
    return SnapPoint(bench.table, view, bench.state.snap, x, y, RequestFor(bench, role));
}

double PlaceAlong(Workbench& bench, int x, int y, bool vertical, double low, double high) {
    const SnappedPoint p = PointedAt(bench, x, y, PointRole::Press);
    const double along = vertical ? p.at.x : p.at.y;
    // The snapped coordinate is kept only strictly between low and high, in either order;
    // otherwise the raw pointer position is used, e.g. a snap onto the pane's own edge falls back
    // to the click.
    if (RealGreater(along, std::min(low, high)) && RealLess(along, std::max(low, high)))
        return along;
    const ViewTransform& view = bench.state.view;
    return vertical ? view.ModelX(x) : view.ModelY(y);
}

std::optional<SnappedPoint> SnapUnderPointer(Workbench& bench) {
    if (!TakesPoint(bench)) return std::nullopt;
    const SnappedPoint p = PointedAt(bench, bench.state.pointerX, bench.state.pointerY);
    // Returns a point only when a snap happened, and nullopt otherwise.
    if (!p.Snapped()) return std::nullopt;
    return p;
}

bool SnapIsOn(const SnapModes& modes, SnapSwitch which) {
    switch (which) {
        case SnapSwitch::Object:
            return modes.object;
        case SnapSwitch::Ortho:
            return modes.ortho;
        case SnapSwitch::Grid:
            return modes.grid;
    }
    // Reached only for a value outside the enumerators.
    return false;
}

const char* SnapSwitchName(SnapSwitch which) {
    switch (which) {
        case SnapSwitch::Object:
            return "对象捕捉";
        case SnapSwitch::Ortho:
            return "正交";
        case SnapSwitch::Grid:
            return "栅格";
    }
    return "";
}

const char* SnapKindName(SnapKind kind) {
    switch (kind) {
        case SnapKind::Endpoint:
            return "端点";
        case SnapKind::Midpoint:
            return "中点";
        case SnapKind::Intersection:
            return "交点";
        case SnapKind::Centre:
            return "圆心";
        case SnapKind::Grid:
            return "栅格";
        case SnapKind::None:
            break;
    }
    return "";
}

void ToggleSnap(Workbench& bench, SnapSwitch which) {
    SnapModes& m = bench.state.snap;
    // A reference to the chosen flag, so the toggle and the log line read the same field.
    bool& mode = which == SnapSwitch::Object  ? m.object
                 : which == SnapSwitch::Ortho ? m.ortho
                                              : m.grid;
    mode = !mode;
    bench.ports.commandLog.Append(std::string("<") + SnapSwitchName(which) +
                                  (mode ? " 开>" : " 关>") + "\r\n");
}

bool SetGridStep(Workbench& bench, double step) {
    // A refused step keeps the old one and logs the allowed range.
    if (!UsableGridStep(step)) {
        bench.ports.commandLog.Append("栅格间距须在 " + FormatReal(kSmallestGridStep) + " 到 " +
                                      FormatReal(kLargestGridStep) + " 毫米之间，仍为 " +
                                      FormatReal(bench.state.snap.gridStep) + " 毫米。\r\n");
        return false;
    }
    bench.state.snap.gridStep = step;
    bench.ports.commandLog.Append("栅格间距: " + FormatReal(step) + " 毫米\r\n");
    return true;
}

}  // namespace kandrel
