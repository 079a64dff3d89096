// The pane hit test as first written: every search position reads and parses every row. The
// tests compare the indexed one with it, and the benchmark measures what the index saves.
#pragma once

#include "commands/pane_hit_test.h"
#include "document/number_text.h"

namespace kandrel::test {

inline PaneRect PlainPaneHitTest(const EntityTable& t, const ViewTransform& v, const Canvas& c,
                                 int x, int y) {
    const int w = c.Width(), h = c.Height();
    auto stops = [&](int px, int py) {
        auto v = c.ReadPixel(px, py);
        return v != 0xFFFFFF && v != 0x808080;
    };
    // First finds where ink stops on each side. It scans left along row y, then up column x only
    // if the left scan hit ink, and handles right and down the same way. A side whose scan never
    // stops stays at the click.
    int left = x, top = y, right = x, bottom = y;
    bool leftStopped = false, rightStopped = false;
    for (int k = 0; k < w && !leftStopped; ++k) leftStopped = stops(--left, y);
    if (leftStopped)
        for (int k = 0; k < w; ++k)
            if (stops(x, --top)) break;
    for (int k = 0; k < w && !rightStopped; ++k) rightStopped = stops(++right, y);
    if (rightStopped)
        for (int k = 0; k < w; ++k)
            if (stops(x, ++bottom)) break;
    // Only rows whose type code is below 3 can bound a pane. Row 0 is skipped by every loop below.
    auto bar = [&](int r) { return t.ReadInt(r, kTypeCode) < 3; };
    // Turns a stored millimetre coordinate into a pixel: the x columns go through ScreenX, the
    // others through ScreenY.
    auto at = [&](int r, int col) {
        const double mm = t.ReadReal(r, col);
        return PixelOf(col == kX1 || col == kX2 ? v.ScreenX(mm) : v.ScreenY(mm));
    };
    // Each side's search starts one pixel past the stop found above. The step counters are never
    // reset, so each side moves at most w or h pixels in total over the whole nested search.
    int lp = left, tp = top, rp = right, bp = bottom, ls = 0, ts = 0, rs = 0, bs = 0;
    while (ls++ < w) {
        --lp;
        for (int r1 = 1; r1 < t.RowCount(); ++r1) {
            if (!bar(r1) || at(r1, kX1) != lp) continue;
            while (ts++ < h) {
                --tp;
                for (int r2 = 1; r2 < t.RowCount(); ++r2) {
                    if (!bar(r2) || at(r2, kY1) != tp) continue;
                    while (rs++ < w) {
                        ++rp;
                        for (int r3 = 1; r3 < t.RowCount(); ++r3) {
                            if (!bar(r3) || at(r3, kX2) != rp) continue;
                            while (bs++ < h) {
                                ++bp;
                                for (int r4 = 1; r4 < t.RowCount(); ++r4) {
                                    if (!bar(r4) || at(r4, kY2) != bp) continue;
                                    // The first match found on all four sides wins. The unit
                                    // number comes from the bottom edge's row.
                                    return {true, t.ReadReal(r1, kX1), t.ReadReal(r2, kY1),
                                            t.ReadReal(r3, kX2), t.ReadReal(r4, kY2),
                                            t.ReadInt(r4, kUnitNo)};
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    // An empty PaneRect means no set of bars was found within the limits.
    return {};
}

}  // namespace kandrel::test
