#include "render/view.h"

#include <algorithm>
#include <cmath>

#include "document/number_text.h"
#include "render/repaint.h"

namespace kandrel {

namespace {

// Four notches towards the user already shrink by 0.2; a fifth would collapse the drawing
// onto the pointer (and the next scale divide by zero), more would mirror it.
constexpr int kMostNotchesTowardsUser = 4;

// A view that shows the drawing smaller than a pixel, or pushes it past what a pixel
// coordinate can hold, shows nothing the user could zoom back to; such a step is refused.
constexpr double kSmallestExtent = 1.0;

// Whether the view scaled by `factor` about (px, py) keeps the drawing at least a pixel across
// (when it had an extent) and every coordinate within kLargestCoordinate pixels.
bool ZoomKeepsDrawing(const EntityTable& table, const ViewTransform& view, double factor, int px,
                      int py) {
    if (table.RowCount() < 2) return true;
    ViewTransform next = view;
    next.ZoomAbout(factor, px, py);
    double lo[2] = {HUGE_VAL, HUGE_VAL}, hi[2] = {-HUGE_VAL, -HUGE_VAL}, largest = 0;
    for (int i = 1; i < table.RowCount(); ++i) {
        for (int column : {kX1, kY1, kX2, kY2}) {
            const int axis = column == kX1 || column == kX2 ? 0 : 1;
            const double mm = table.ReadReal(i, column);
            const double v = axis == 0 ? next.ScreenX(mm) : next.ScreenY(mm);
            lo[axis] = std::min(lo[axis], v);
            hi[axis] = std::max(hi[axis], v);
            largest = std::max(largest, std::abs(v));
        }
    }
    if (factor > 1) return largest <= kLargestCoordinate;
    const double extent = std::max(hi[0] - lo[0], hi[1] - lo[1]);
    return extent == 0 || extent >= kSmallestExtent;
}

}  // namespace

int WheelNotches(int angleDelta) { return angleDelta / 120; }

void WheelZoom(const EntityTable& table, DrawingState& state, Canvas& canvas, int notches, int px,
               int py) {
    notches = std::max(notches, -kMostNotchesTowardsUser);
    const double factor = 1 + 0.2 * notches;
    if (ZoomKeepsDrawing(table, state.view, factor, px, py))
        state.view.ZoomAbout(factor, px, py);
    Repaint(table, state, canvas);
}

void PanStep(const EntityTable& table, DrawingState& state, Canvas& canvas, int fromX, int fromY,
             int toX, int toY) {
    state.view.Shift(toX - fromX, toY - fromY);
    Repaint(table, state, canvas);
}

void CentreDrawing(const EntityTable& table, DrawingState& state, Canvas& canvas, bool repaint) {
    const int n = table.RowCount();
    if (n > 1) {
        // A: the top-left corner of a row that is at once no further right and strictly
        // higher; B likewise bottom-right. For an ordinary drawing: its outer frames' corners.
        // The view keeps the order of the millimetres, so the corners are found in them.
        double ax = table.ReadReal(1, kX1), ay = table.ReadReal(1, kY1);
        double bx = table.ReadReal(1, kX2), by = table.ReadReal(1, kY2);
        for (int i = 2; i < n; ++i) {
            const double x1 = table.ReadReal(i, kX1), y1 = table.ReadReal(i, kY1);
            if (!RealGreater(x1, ax) && RealLess(y1, ay)) ax = x1, ay = y1;
            const double x2 = table.ReadReal(i, kX2), y2 = table.ReadReal(i, kY2);
            if (!RealLess(x2, bx) && RealGreater(y2, by)) bx = x2, by = y2;
        }
        const ViewTransform& v = state.view;
        const double left = v.ScreenX(ax), top = v.ScreenY(ay);
        // Room for the overall dimensions right of and below the drawing.
        const double cx = left + ((v.ScreenX(bx) + 60) - left) / 2;
        const double cy = top + ((v.ScreenY(by) + 60) - top) / 2;
        state.view.Shift(canvas.Width() / 2.0 - cx, canvas.Height() / 2.0 - cy);
    }
    if (repaint) Repaint(table, state, canvas);
}

void InvertCanvas(Canvas& canvas) { canvas.InvertRectangle(0, 0, canvas.Width(), canvas.Height()); }

void ToggleDimensionMode(DrawingState& state) {
    state.dimensionMode =
        state.dimensionMode == kDigitDimensions ? kLetterDimensions : kDigitDimensions;
}

}  // namespace kandrel
