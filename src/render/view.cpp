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

// The coordinates are the drawing: a view smaller than a pixel or far beyond any screen
// rounds them in their 13 digits until the shapes are gone for good, so such a step is
// refused.
constexpr double kSmallestExtent = 1.0;

// Whether scaling every entity coordinate by `factor` about (px, py) keeps the drawing at
// least a pixel across (when it had an extent) and within kLargestCoordinate.
bool ZoomKeepsDrawing(const EntityTable& table, double factor, int px, int py) {
    double lo[2] = {HUGE_VAL, HUGE_VAL}, hi[2] = {-HUGE_VAL, -HUGE_VAL}, largest = 0;
    for (int i = 1; i < table.RowCount(); ++i) {
        for (int column : {kX1, kY1, kX2, kY2}) {
            const int axis = column == kX1 || column == kX2 ? 0 : 1;
            const double p = axis == 0 ? px : py;
            const double v = p + factor * (table.ReadReal(i, column) - p);
            lo[axis] = std::min(lo[axis], v);
            hi[axis] = std::max(hi[axis], v);
            largest = std::max(largest, std::abs(v));
        }
    }
    if (table.RowCount() < 2) return true;
    if (factor > 1) return largest <= kLargestCoordinate;
    const double extent = std::max(hi[0] - lo[0], hi[1] - lo[1]);
    return extent == 0 || extent >= kSmallestExtent;
}

// Every coordinate of every entity row, read and written back as a real, column by column in
// the order given.
template <class Step>
void RewriteRows(EntityTable& table, const int (&columns)[4], Step step) {
    for (int i = 1; i < table.RowCount(); ++i) {
        for (int column : columns) {
            const bool isX = column == kX1 || column == kX2;
            table.WriteReal(i, column, step(table.ReadReal(i, column), isX));
        }
    }
}

}  // namespace

int WheelNotches(int angleDelta) { return angleDelta / 120; }

void WheelZoom(EntityTable& table, DrawingState& state, Canvas& canvas, int notches, int px,
               int py) {
    notches = std::max(notches, -kMostNotchesTowardsUser);
    const double b = -0.2 * notches;
    if (!ZoomKeepsDrawing(table, 1 - b, px, py)) {
        Repaint(table, state, canvas);
        return;
    }
    RewriteRows(table, {kX1, kY1, kX2, kY2},
                [&](double v, bool isX) { return v + b * ((isX ? px : py) - v); });
    ViewPlacement& at = state.placement;
    at = {(1 - b) * at.scale, at.x + b * (px - at.x), at.y + b * (py - at.y),
          at.refX + b * (px - at.refX)};
    // The reference span follows, so the scale (and with it every label) keeps real sizes.
    for (int column : {kRefX2, kRefX1}) {
        const double v = table.ReadReal(0, column);
        table.WriteReal(0, column, v + b * (px - v));
    }
    Repaint(table, state, canvas);
}

void PanStep(EntityTable& table, DrawingState& state, Canvas& canvas, int fromX, int fromY, int toX,
             int toY) {
    const double dx = fromX - toX, dy = fromY - toY;
    RewriteRows(table, {kY1, kY2, kX1, kX2},
                [&](double v, bool isX) { return v - (isX ? dx : dy); });
    state.placement.x -= dx;
    state.placement.y -= dy;
    Repaint(table, state, canvas);
}

void CentreDrawing(EntityTable& table, DrawingState& state, Canvas& canvas, bool repaint) {
    const int n = table.RowCount();
    if (n > 1) {
        // A: the top-left corner of a row that is at once no further right and strictly
        // higher; B likewise bottom-right. For an ordinary drawing: its outer frames' corners.
        double ax = table.ReadReal(1, kX1), ay = table.ReadReal(1, kY1);
        double bx = table.ReadReal(1, kX2), by = table.ReadReal(1, kY2);
        for (int i = 2; i < n; ++i) {
            const double x1 = table.ReadReal(i, kX1), y1 = table.ReadReal(i, kY1);
            if (!RealGreater(x1, ax) && RealLess(y1, ay)) ax = x1, ay = y1;
            const double x2 = table.ReadReal(i, kX2), y2 = table.ReadReal(i, kY2);
            if (!RealLess(x2, bx) && RealGreater(y2, by)) bx = x2, by = y2;
        }
        // Room for the overall dimensions right of and below the drawing.
        const double cx = ax + ((bx + 60) - ax) / 2;
        const double cy = ay + ((by + 60) - ay) / 2;
        const double dx = cx - canvas.Width() / 2.0;
        const double dy = cy - canvas.Height() / 2.0;
        for (int i = 1; i < n; ++i) {
            for (int column : {kY1, kY2})
                table.WriteReal(i, column, table.ReadReal(i, column) - dy);
        }
        for (int i = 1; i < n; ++i) {
            for (int column : {kX1, kX2})
                table.WriteReal(i, column, table.ReadReal(i, column) - dx);
        }
        state.placement.x -= dx;
        state.placement.y -= dy;
    }
    if (repaint) Repaint(table, state, canvas);
}

void InvertCanvas(Canvas& canvas) { canvas.InvertRectangle(0, 0, canvas.Width(), canvas.Height()); }

void ToggleDimensionMode(DrawingState& state) {
    state.dimensionMode =
        state.dimensionMode == kDigitDimensions ? kLetterDimensions : kDigitDimensions;
}

}  // namespace kandrel
