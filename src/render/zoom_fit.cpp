#include "render/zoom_fit.h"

#include <algorithm>
#include <cmath>

#include "document/number_text.h"
#include "render/dimensions.h"
#include "render/repaint.h"
#include "render/view.h"

namespace kandrel {

namespace {

constexpr double kMargin = 20;
// Labels keep their size in pixels while the lines scale: room for the widest label right of
// a height dimension and for the label below a width dimension.
constexpr double kLabelRoomRight = 40;
constexpr double kLabelRoomBelow = 12;
// The canvas notice takes the last 50 pixels of the canvas's height.
constexpr double kNoticeRoom = 50;

struct Extent {
    double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
    void Add(double x, double y) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    bool Empty() const { return !(x0 <= x1 && y0 <= y1); }
};

bool Drawn(std::string_view code) {
    static const char* const kCodes[] = {"0", "1", "2",  "3",  "4",  "5",  "6", "7",
                                         "8", "9", "10", "-1", "-2", "33", "34", "35", "36"};
    return std::any_of(std::begin(kCodes), std::end(kCodes),
                       [&](const char* c) { return code == c; });
}

// Entity rows and dimension lines: everything that scales with the zoom.
Extent DrawingExtent(const EntityTable& table, const DrawingState& state) {
    Extent e;
    const ViewTransform& v = state.view;
    auto add = [&](int row, int x, int y) {
        e.Add(v.ScreenX(table.ReadReal(row, x)), v.ScreenY(table.ReadReal(row, y)));
    };
    for (int i = 1; i < table.RowCount(); ++i) {
        const std::string_view code = table.Read(i, kTypeCode);
        if (code == "17") {
            add(i, kX1, kY1);
        } else if (Drawn(code)) {
            add(i, kX1, kY1);
            add(i, kX2, kY2);
        }
    }
    for (const Dimension& d : ComputeDimensions(table, v, IsLetterMode(state))) {
        const bool vertical = std::fabs(d.y2 - d.y1) > kRealTolerance;
        e.Add(d.x1 + (vertical ? d.offset : 0), d.y1 + (vertical ? 0 : d.offset));
        e.Add(d.x2 + (vertical ? d.offset : 0), d.y2 + (vertical ? 0 : d.offset));
    }
    return e;
}

// One scale-and-move towards the fit; false when there is nothing to fit or no room.
bool FitStep(const EntityTable& table, DrawingState& state, const Canvas& canvas, bool& moved) {
    const Extent e = DrawingExtent(table, state);
    const double roomX = canvas.Width() - 2 * kMargin - kLabelRoomRight;
    const double roomY = canvas.Height() - kMargin - kNoticeRoom - kLabelRoomBelow;
    const double w = e.x1 - e.x0, h = e.y1 - e.y0;
    if (e.Empty() || !std::isfinite(w) || !std::isfinite(h) || roomX <= 0 || roomY <= 0 ||
        (w < 1 && h < 1))
        return false;
    double factor = HUGE_VAL;
    if (w >= 1) factor = std::min(factor, roomX / w);
    if (h >= 1) factor = std::min(factor, roomY / h);
    // Where the box's top-left corner lands: the box centred in the room left for it.
    const double left = kMargin + (roomX - factor * w) / 2;
    const double top = kMargin + (roomY - factor * h) / 2;
    if (std::max({std::fabs(e.x0), std::fabs(e.x1), std::fabs(e.y0), std::fabs(e.y1)}) * factor >
        kLargestCoordinate)
        return false;
    moved = std::fabs(factor - 1) > 1e-3 || std::fabs(left - e.x0) > 0.5 ||
            std::fabs(top - e.y0) > 0.5;
    if (!moved) return true;

    // Scaling about the box's corner, as the wheel scales about the pointer; then the move.
    state.view.ZoomAbout(factor, e.x0, e.y0);
    state.view.Shift(left - e.x0, top - e.y0);
    return true;
}

}  // namespace

void ZoomToFit(const EntityTable& table, DrawingState& state, Canvas& canvas) {
    // Arrows, extension gaps and labels keep their size in pixels while the drawing scales, so
    // a second step (rarely a third) settles what the first one could only estimate.
    bool moved = true;
    for (int step = 0; step < 4 && moved; ++step)
        if (!FitStep(table, state, canvas, moved)) break;
    Repaint(table, state, canvas);
}

}  // namespace kandrel
