// The pane hit test reads the picture, then the bar rows. The rows are parsed once per test and
// indexed by coordinate, so each search position costs a lookup instead of a pass over every
// row; the positions and the row order the searches see are those of a plain pass.
#include "commands/pane_hit_test.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "document/frame_shape.h"
#include "document/number_text.h"
#include "render/repaint.h"

namespace kandrel {

namespace {

constexpr std::int32_t kWhite = 0xFFFFFF;

bool StopsScan(const Canvas& canvas, int x, int y) {
    const std::int32_t c = canvas.ReadPixel(x, y);
    return c != kWhite && c != kNoticeColor;
}

// Walks from (x, y) by (dx, dy) for at most `limit` pixels: the last column (or row) visited,
// and whether a drawn pixel stopped the walk there.
std::pair<int, bool> Scan(const Canvas& canvas, int x, int y, int dx, int dy, int limit) {
    for (int k = 1; k <= limit; ++k) {
        x += dx;
        y += dy;
        if (StopsScan(canvas, x, y)) return {dx ? x : y, true};
    }
    return {dx ? x : y, false};
}

// The bar rows (TypeCode below 3) keyed by the integer part of one coordinate, in table order
// within each key.
class RowsOnLine {
public:
    void Add(int position, int row) { entries_.emplace_back(position, row); }
    void Sort() { std::sort(entries_.begin(), entries_.end()); }
    template <class F>
    bool ForEachAt(int position, F&& f) const {
        auto it = std::lower_bound(entries_.begin(), entries_.end(), std::make_pair(position, 0));
        for (; it != entries_.end() && it->first == position; ++it)
            if (f(it->second)) return true;
        return false;
    }

private:
    std::vector<std::pair<int, int>> entries_;
};

// One outward walk of the row searches; it keeps its place between calls (never rewound).
struct Walk {
    int position;
    int step;
    int stepsLeft;
    bool Next() {
        if (stepsLeft <= 0) return false;
        --stepsLeft;
        position += step;
        return true;
    }
};

// The pixel the view draws a row's coordinate on.
int ViewPixel(const EntityTable& table, const ViewTransform& view, int row, int column) {
    const double mm = table.ReadReal(row, column);
    return PixelOf(column == kX1 || column == kX2 ? view.ScreenX(mm) : view.ScreenY(mm));
}

}  // namespace

PaneRect PaneHitTest(const EntityTable& table, const ViewTransform& view, const Canvas& canvas,
                     int x, int y) {
    const int width = canvas.Width(), height = canvas.Height();

    auto [left, leftStopped] = Scan(canvas, x, y, -1, 0, width);
    int top = leftStopped ? Scan(canvas, x, y, 0, -1, width).first : y;
    auto [right, rightStopped] = Scan(canvas, x, y, 1, 0, width);
    int bottom = rightStopped ? Scan(canvas, x, y, 0, 1, width).first : y;

    RowsOnLine byX1, byY1, byX2, byY2;
    for (int r = 1; r < table.RowCount(); ++r) {
        if (table.ReadInt(r, kTypeCode) >= 3) continue;
        byX1.Add(ViewPixel(table, view, r, kX1), r);
        byY1.Add(ViewPixel(table, view, r, kY1), r);
        byX2.Add(ViewPixel(table, view, r, kX2), r);
        byY2.Add(ViewPixel(table, view, r, kY2), r);
    }
    for (RowsOnLine* rows : {&byX1, &byY1, &byX2, &byY2}) rows->Sort();

    Walk leftWalk{left, -1, width}, topWalk{top, -1, height};
    Walk rightWalk{right, 1, width}, bottomWalk{bottom, 1, height};
    PaneRect pane;
    // Each search tries the rows on its line in table order; a row found starts the next one.
    auto search = [](Walk& walk, const RowsOnLine& rows, auto&& inner) {
        while (walk.Next())
            if (rows.ForEachAt(walk.position, inner)) return true;
        return false;
    };
    search(leftWalk, byX1, [&](int leftRow) {
        return search(topWalk, byY1, [&](int topRow) {
            return search(rightWalk, byX2, [&](int rightRow) {
                return search(bottomWalk, byY2, [&](int bottomRow) {
                    pane.found = true;
                    pane.left = table.ReadReal(leftRow, kX1);
                    pane.top = table.ReadReal(topRow, kY1);
                    pane.right = table.ReadReal(rightRow, kX2);
                    pane.bottom = table.ReadReal(bottomRow, kY2);
                    pane.unitNo = table.ReadInt(bottomRow, kUnitNo);
                    return true;
                });
            });
        });
    });
    // Outside an arched or round frame's curve, though inside its box, is no pane.
    if (pane.found) {
        const double mx = view.ModelX(x), my = view.ModelY(y);
        for (const CurvedFrame& f : CurvedFramesOf(table)) {
            const CurvedOutline& o = f.mm;
            if (mx >= o.left && mx <= o.right && my >= o.top && my <= o.bottom && !o.Contains(mx, my))
                pane.found = false;
        }
    }
    return pane;
}

PaneRect PaneHitTest(Workbench& bench, int x, int y) {
    std::vector<int>& marks = bench.state.selectionMarks;
    if (std::find(marks.begin(), marks.end(), 1) == marks.end())
        return PaneHitTest(bench.table, bench.state.view, bench.canvas, x, y);
    // Selected rows are drawn dotted and the scan would slip through the gaps in their lines:
    // it reads a picture without the selection, which is then drawn again.
    std::vector<int> kept = std::move(marks);
    marks.clear();
    bench.Repaint();
    const PaneRect pane = PaneHitTest(bench.table, bench.state.view, bench.canvas, x, y);
    marks = std::move(kept);
    bench.Repaint();
    return pane;
}

}  // namespace kandrel
