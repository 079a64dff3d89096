/*
 * Reads one unit's rows from the entity table into frames, bars, seams and panes measured in
 * millimetres. Each frame starts as one pane, and each mullion or transom, in table order, splits
 * the pane that holds its centre, with every new side recording what it meets. After that, bars
 * and panes in curved frames are cut to the curve, frame sides beside a nearby seam are marked as
 * seams, the panes are sorted into reading order and opening symbols are attached to the panes
 * that hold them. UnitRows supplies the row list that ReadUnitShape expects.
 */
#include "shop/unit_geometry.h"

#include <algorithm>
#include <cmath>

#include "document/number_text.h"

namespace kandrel {

using namespace unit_shape;

namespace {

// The drawing's millimetres as the dimension labels round them: the one place the take-off and
// the engineering checks read drawing geometry.
double Measured(const EntityTable& t, int row, int column) {
    return MeasuredMillimetres(t.ReadReal(row, column));
}

bool Inside(double v, double low, double high) {
    // Strict on both sides with the tolerant comparisons, so a point on a box edge is outside it;
    // a bar centred exactly on a pane's border splits neither neighbour.
    return RealGreater(v, low) && RealLess(v, high);
}
bool Contains(const Box& b, double x, double y) {
    return Inside(x, b.left, b.right) && Inside(y, b.top, b.bottom);
}

}  // namespace

// An empty kind marks a type that is no opening symbol; ReadUnitShape relies on this to tell
// symbol rows apart.
Opening OpeningOfSymbol(EntityType type) {
    switch (type) {
        case EntityType::ApexLeft:
        case EntityType::ApexRight: return {"平开", 1};
        case EntityType::ApexBottom: return {"下悬", 1};
        case EntityType::ApexTop: return {"上悬", 1};
        case EntityType::SlidingPair: return {"推拉", 2};
        case EntityType::SlidingQuad: return {"推拉", 4};
        case EntityType::ApexBothSides: return {"对开", 2};
        default: return {};
    }
}

std::vector<int> UnitRows(const EntityTable& t, int unit) {
    const std::string unitText = FormatInt(unit);
    std::vector<int> rows;
    // Row 0 is skipped. Rows are matched by their unit number written as text, and rows whose type
    // code is "17" are left out.
    for (int r = 1; r < t.RowCount(); ++r)
        if (t.Read(r, kUnitNo) == unitText && t.Read(r, kTypeCode) != "17") rows.push_back(r);
    return rows;
}

UnitShape ReadUnitShape(const EntityTable& t, const std::vector<int>& rows) {
    UnitShape u;
    auto box = [&](int r) {
        const double x1 = Measured(t, r, kX1), x2 = Measured(t, r, kX2);
        const double y1 = Measured(t, r, kY1), y2 = Measured(t, r, kY2);
        // Corners are sorted so left ≤ right and top ≤ bottom, whichever way the row was drawn.
        return Box{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    };
    std::vector<std::pair<EntityType, Box>> symbols;
    for (int r : rows) {
        const std::string_view code = t.Read(r, kTypeCode);
        if (code == "0") {
            const Box b = box(r);
            // frames, panes and frameCurves grow together here, so frameCurves[f] belongs to
            // frames[f]; each frame's first pane has frame on all four sides.
            u.frames.push_back(b), u.panes.push_back({b});
            u.frameCurves.push_back(OutlineOf(b.left, b.top, b.right, b.bottom, FrameShapeOf(t, r)));
        }
        if (code == "1") u.bars.push_back({r, kElementMullion, box(r)});
        if (code == "2") u.bars.push_back({r, kElementTransom, box(r)});
        // seams and seamVertical are pushed in pairs to keep them parallel; "-2" is the vertical
        // one.
        if (code == "-1" || code == "-2") u.seams.push_back(box(r)), u.seamVertical.push_back(code == "-2");
        // Every row's code is tried as a symbol type, and only types with an opening kind are
        // kept.
        const EntityType type = static_cast<EntityType>(ReadInt(code));
        if (!OpeningOfSymbol(type).kind.empty()) symbols.emplace_back(type, box(r));
    }
    // Bars are applied in table order, and a bar splits only the first pane that holds its centre,
    // so the order of placing decides the panes.
    for (Bar& bar : u.bars) {
        const bool vertical = bar.element == kElementMullion;
        const double mx = bar.box.CentreX(), my = bar.box.CentreY();
        for (std::size_t i = 0; i < u.panes.size(); ++i) {
            const Pane p = u.panes[i];
            if (!Contains(p.box, mx, my)) continue;
            Pane second = p;
            if (vertical) {
                // A mullion's ends meet whatever the pane's top and bottom met before the split.
                bar.ends[0] = p.edges[kTop], bar.ends[1] = p.edges[kBottom];
                // The pane is split at the bar's centre line. Example: a frame 0–1200 wide with a
                // mullion centred at 600 becomes [0,600] with mullion on its right and an appended
                // [600,1200] with mullion on its left.
                u.panes[i].box.right = second.box.left = mx;
                u.panes[i].edges[kRight] = second.edges[kLeft] = kElementMullion;
            } else {
                bar.ends[0] = p.edges[kLeft], bar.ends[1] = p.edges[kRight];
                u.panes[i].box.bottom = second.box.top = my;
                u.panes[i].edges[kBottom] = second.edges[kTop] = kElementTransom;
            }
            // The right or lower half goes to the end of the list, so later bars can split it in
            // turn.
            u.panes.push_back(second);
            break;
        }
    }
    // Bars and panes in a curved frame: a bar ends where it meets the curve, and a pane that
    // reaches past the curve's straight part is an arched (round) pane.
    for (std::size_t f = 0; f < u.frames.size(); ++f) {
        if (!u.frameCurves[f]) continue;
        const CurvedOutline& o = *u.frameCurves[f];
        const Box& fb = u.frames[f];
        auto within = [&](const Box& b) {
            return !RealLess(b.left, fb.left) && !RealGreater(b.right, fb.right) &&
                   !RealLess(b.top, fb.top) && !RealGreater(b.bottom, fb.bottom);
        };
        for (Bar& bar : u.bars) {
            if (!within(bar.box)) continue;
            Box& b = bar.box;
            if (bar.element == kElementMullion) {
                // A mullion is clipped to the curve at its left edge's x, only where the curve
                // gives a value there.
                if (const auto top = o.TopAt(b.left)) b.top = std::max(b.top, *top);
                if (const auto bottom = o.BottomAt(b.left)) b.bottom = std::min(b.bottom, *bottom);
            } else if (o.round || RealLess(b.top, o.springY)) {
                // Half the chord of the circle at the transom's top, clamped at zero. Example:
                // r=600, cy=600, top=240 gives half=√(360000−129600)=480, so the transom runs
                // cx−480 to cx+480.
                const double half = std::sqrt(std::max(0.0, o.r * o.r - (b.top - o.cy) * (b.top - o.cy)));
                b.left = std::max(b.left, o.cx - half), b.right = std::min(b.right, o.cx + half);
            }
        }
        for (Pane& p : u.panes) {
            if (!within(p.box)) continue;
            // A pane gets the curve when any of its corners lies outside it, with 0.05 tolerance.
            const bool inside = o.Contains(p.box.left, p.box.top, 0.05) &&
                                o.Contains(p.box.right, p.box.top, 0.05) &&
                                o.Contains(p.box.left, p.box.bottom, 0.05) &&
                                o.Contains(p.box.right, p.box.bottom, 0.05);
            if (!inside) p.curve = o;
        }
    }
    // A frame side with a seam just outside it stands beside a splice coupler.
    constexpr double kCouplerGap = 100;  // mm; a splice leaves 60 at the drawing's own scale
    for (Pane& p : u.panes)
        for (std::size_t k = 0; k < u.seams.size(); ++k) {
            const Box& s = u.seams[k];
            // A vertical seam counts only if it overlaps the pane's height; its position is taken
            // from its left edge.
            if (u.seamVertical[k] && s.top < p.box.bottom && s.bottom > p.box.top) {
                // Only sides that still meet the frame change. Example: pane left at 1000, seam at
                // 940: gap 60 ≤ 100, so the left side becomes a seam.
                if (p.edges[kLeft] == kElementFrame && s.left < p.box.left && p.box.left - s.left <= kCouplerGap)
                    p.edges[kLeft] = kElementSeam;
                if (p.edges[kRight] == kElementFrame && s.left > p.box.right && s.left - p.box.right <= kCouplerGap)
                    p.edges[kRight] = kElementSeam;
            }
            if (!u.seamVertical[k] && s.left < p.box.right && s.right > p.box.left) {
                if (p.edges[kTop] == kElementFrame && s.top < p.box.top && p.box.top - s.top <= kCouplerGap)
                    p.edges[kTop] = kElementSeam;
                if (p.edges[kBottom] == kElementFrame && s.top > p.box.bottom && s.top - p.box.bottom <= kCouplerGap)
                    p.edges[kBottom] = kElementSeam;
            }
        }
    // Stable, so panes at the same top and left keep their split order.
    std::stable_sort(u.panes.begin(), u.panes.end(), [](const Pane& a, const Pane& b) {
        return RealLess(a.box.top, b.box.top) ||
               (!RealGreater(a.box.top, b.box.top) && RealLess(a.box.left, b.box.left));
    });
    // Each symbol marks the pane its centre lies in (the last one drawn wins); a symbol outside
    // every pane stands for a pane of its own box.
    for (const auto& [type, b] : symbols) {
        Pane* home = nullptr;
        for (Pane& p : u.panes)
            if (Contains(p.box, b.CentreX(), b.CentreY())) home = &p;
        if (home)
            home->symbol = type;
        else
            u.panes.push_back({b, {kElementFrame, kElementFrame, kElementFrame, kElementFrame}, type});
    }
    return u;
}

}  // namespace kandrel
