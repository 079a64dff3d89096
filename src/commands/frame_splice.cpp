// The splice of a frame that may hold bars and opening symbols. Positions are worked along the
// cut axis ("a": y for hh, x for ss) and across it ("c").
#include "commands/frame_splice.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "commands/pane_bars.h"
#include "commands/pointer_snap.h"
#include "document/number_text.h"

namespace kandrel {

namespace {

// Column indices and bar types for one joint direction: a1 and a2 index the columns along the cut
// axis, c1 and c2 those across it, so one body of code serves both hh and ss.
struct Axis {
    int a1, a2, c1, c2;
    EntityType across;  // bars the joint cuts through
    EntityType along;   // bars the joint runs beside (or becomes)
    EntityType seam;
    const char* label;
};

// For hh the axis along is y, so mullions are cut and a transom may become the joint;
// kStandingJoint swaps both roles.
const Axis kHorizontalJoint{kY1, kY2, kX1, kX2, EntityType::Mullion, EntityType::Transom,
                            EntityType::HorizontalSeam, "水平拼接"};
const Axis kStandingJoint{kX1, kX2, kY1, kY2, EntityType::Transom, EntityType::Mullion,
                          EntityType::VerticalSeam, "垂直拼接"};

bool IsType(const EntityTable& t, int row, EntityType type) {
    return t.Read(row, kTypeCode) == TypeCodeText(type);
}

// Takes an opening-symbol code only when the stored text is exactly that number written out, not
// merely text that reads as it.
bool IsSymbol(const EntityTable& t, int row) {
    const int code = t.ReadInt(row, kTypeCode);
    return code >= static_cast<int>(EntityType::ApexLeft) &&
           code <= static_cast<int>(EntityType::ApexBothSides) &&
           t.Read(row, kTypeCode) == FormatInt(code);
}

// A row's ends along and across, in ascending order.
struct Span {
    double lo, hi;
    bool reversed;  // the stored first value is the greater one
};

// Example: a bar stored with y1 = 1800 and y2 = 200 gives lo 200, hi 1800 and reversed true, so
// its direction can be written back later.
Span SpanOf(const EntityTable& t, int row, int first, int second) {
    const double a = t.ReadReal(row, first), b = t.ReadReal(row, second);
    return {std::min(a, b), std::max(a, b), a > b};
}

// x1, y1, x2, y2 from the two axes.
struct Corners {
    double x1, y1, x2, y2;
};
// Maps (along, across) back to x and y: for a horizontal joint along is y, so x1 = c1 and y1 = a1.
Corners CornersOf(const Axis& ax, double a1, double c1, double a2, double c2) {
    if (ax.a1 == kY1) return {c1, a1, c2, a2};
    return {a1, c1, a2, c2};
}

int Append(EntityTable& w, const Axis& ax, EntityType type, double a1, double c1, double a2,
           double c2, int unit) {
    const Corners k = CornersOf(ax, a1, c1, a2, c2);
    return w.AppendEntity(type, k.x1, k.y1, k.x2, k.y2, unit);
}

// Finds the picked frame again by unit and all four corners, searching from row 1; 0 when no frame
// matches that rectangle any more.
int FindFrame(const EntityTable& t, const PickedPane& p) {
    for (int r = 1; r < t.RowCount(); ++r)
        if (IsType(t, r, EntityType::Frame) && t.ReadInt(r, kUnitNo) == p.unitNo &&
            RealEqual(t.ReadReal(r, kX1), p.left) && RealEqual(t.ReadReal(r, kY1), p.top) &&
            RealEqual(t.ReadReal(r, kX2), p.right) && RealEqual(t.ReadReal(r, kY2), p.bottom))
            return r;
    return 0;
}

// What happens to one row inside the frame.
struct RowCut {
    int row;
    double lo, hi;  // its new span along the cut axis
    bool reversed;
    bool split;     // a second piece runs from the second frame's edge to `splitTo`
    double splitTo;
};

}  // namespace

// Keeps the containing frame of least area, so among nested frames the innermost wins; on equal
// area the first row found stays.
int FrameAroundPane(const EntityTable& t, const PaneRect& pane) {
    int best = 0;
    double bestArea = 0;
    for (int r = 1; r < t.RowCount(); ++r) {
        if (!IsType(t, r, EntityType::Frame)) continue;
        const double x1 = t.ReadReal(r, kX1), y1 = t.ReadReal(r, kY1);
        const double x2 = t.ReadReal(r, kX2), y2 = t.ReadReal(r, kY2);
        if (RealGreater(x1, pane.left) || RealGreater(y1, pane.top) ||
            RealLess(x2, pane.right) || RealLess(y2, pane.bottom))
            continue;
        const double area = (x2 - x1) * (y2 - y1);
        if (best == 0 || area < bestArea) best = r, bestArea = area;
    }
    return best;
}

namespace {

void AskWhereToSplice(Workbench& b, int x, int y, bool standing) {
    const PaneRect pane = PaneHitTest(b, x, y);
    if (!pane.found) return;
    const int frame = FrameAroundPane(b.table, pane);
    if (frame == 0) {
        b.ports.commandLog.Append("不能在此拼接：没有找到这一格所在的外框。\r\n");
        return;
    }
    const EntityTable& t = b.table;
    // The frame's own rectangle and unit number are passed on, not the pane's, so the distance
    // asked for is measured from the frame's edge.
    const PaneRect whole{true, t.ReadReal(frame, kX1), t.ReadReal(frame, kY1),
                         t.ReadReal(frame, kX2), t.ReadReal(frame, kY2),
                         t.ReadInt(frame, kUnitNo)};
    AskSpliceDistance(b, whole, standing,
                      PlaceAlong(b, x, y, standing, standing ? whole.left : whole.top,
                                 standing ? whole.right : whole.bottom));
}

}  // namespace

void SpliceHorizontal(Workbench& bench, int x, int y) { AskWhereToSplice(bench, x, y, false); }
void SpliceVertical(Workbench& bench, int x, int y) { AskWhereToSplice(bench, x, y, true); }

std::string SpliceFrameAt(Workbench& bench, const PickedPane& p, double offset) {
    const Axis& ax = p.vertical ? kStandingJoint : kHorizontalJoint;
    const EntityTable& t = bench.table;
    const int frame = FindFrame(t, p);
    if (frame == 0) return "外框已经改变";
    const double a1 = p.vertical ? p.left : p.top, a2 = p.vertical ? p.right : p.bottom;
    const double c1 = p.vertical ? p.top : p.left, c2 = p.vertical ? p.bottom : p.right;
    const double joint = kSpliceJointMm;
    const std::string alongName(KindNameOf(ax.along)), acrossName(KindNameOf(ax.across));

    // The frame's own rows: same unit, lying inside it.
    auto inside = [&](int r) {
        if (r == frame || t.ReadInt(r, kUnitNo) != p.unitNo) return false;
        const Span a = SpanOf(t, r, ax.a1, ax.a2), c = SpanOf(t, r, ax.c1, ax.c2);
        return !RealLess(a.lo, a1) && !RealGreater(a.hi, a2) && !RealLess(c.lo, c1) &&
               !RealGreater(c.hi, c2);
    };
    std::vector<int> rows;
    for (int r = 1; r < t.RowCount(); ++r)
        if (inside(r)) rows.push_back(r);

    // A bar from one side of the frame to the other near the place becomes the joint: a drafter
    // who clicks beside a transom means to splice there.
    double at = a1 + offset;
    // `at` is where the second frame starts; the seam lies joint / 2 before it and the first frame
    // ends a whole joint before it. Example: a frame from 0 to 2000 with offset 1000 gives a
    // second frame from 1000, a seam at 1000 − joint / 2 and a first frame ending at 1000 − joint.
    int jointBar = 0;
    double nearest = joint;
    for (int r : rows) {
        if (!IsType(t, r, ax.along)) continue;
        const Span c = SpanOf(t, r, ax.c1, ax.c2);
        const double d = std::fabs(t.ReadReal(r, ax.a1) - (at - joint / 2));
        // Only an along bar spanning the frame edge to edge within one joint of the seam line
        // qualifies; at equal distance the later row wins.
        if (RealEqual(c.lo, c1) && RealEqual(c.hi, c2) && d <= nearest) jointBar = r, nearest = d;
    }
    // Moves the split so that the seam falls exactly on that bar.
    if (jointBar != 0) at = t.ReadReal(jointBar, ax.a1) + joint / 2;
    const double upperEnd = at - joint;
    // Refused when either frame would have no length along the cut axis.
    if (!RealGreater(upperEnd, a1) || !RealLess(at, a2))
        return "那根" + alongName + "离外框边不到" + FormatReal(joint / 2) + "毫米，拼出的框没有" +
               (p.vertical ? "宽度" : "高度");

    std::vector<RowCut> cuts;
    for (int r : rows) {
        if (r == jointBar) continue;
        const bool bar = IsType(t, r, ax.across), symbol = IsSymbol(t, r);
        if (IsType(t, r, ax.along)) {
            const double pos = t.ReadReal(r, ax.a1);
            // An along bar other than the joint that lies in the gap between the two frames fits
            // neither of them.
            if (RealGreater(pos, upperEnd) && RealLess(pos, at))
                return jointBar != 0 ? "拼接处有两根" + alongName + "靠得太近"
                                     : "拼接缝会压在一根不通到外框两边的" + alongName + "上";
            continue;
        }
        // Only across bars and opening symbols are cut; every other row is left as it is.
        if (!bar && !symbol) continue;
        const Span s = SpanOf(t, r, ax.a1, ax.a2);
        const bool bodyBefore = RealLess(s.lo, upperEnd), bodyAfter = RealGreater(s.hi, at);
        // Crossing the whole gap: a bar is shortened to end at the first frame and continued by a
        // second piece from the second frame, while an opening symbol cannot be split.
        if (bodyBefore && bodyAfter) {
            if (symbol) return "拼接缝会穿过一个带开启符号的窗格";
            cuts.push_back({r, s.lo, upperEnd, s.reversed, true, s.hi});
        } else if (bodyBefore) {
            // A row reaching into the gap is clipped back to the first frame's end; one ending
            // before the gap stays untouched.
            if (RealGreater(s.hi, upperEnd)) cuts.push_back({r, s.lo, upperEnd, s.reversed, false, 0});
        } else if (bodyAfter) {
            if (RealLess(s.lo, at)) cuts.push_back({r, at, s.hi, s.reversed, false, 0});
        } else {
            // A row lying wholly inside the gap fits neither frame.
            return symbol ? std::string("拼接缝会压在一个开启符号上")
                          : "拼接缝会压在一根" + acrossName + "上";
        }
    }

    // Every refusal returns before this point, so a refused splice never reaches Edit and leaves
    // the table as it was.
    bench.Edit(ax.label, [&] {
        EntityTable& w = bench.Editing();
        // Read before the frame is shortened, so the new frame reaches the old end.
        const double oldEnd = t.ReadReal(frame, ax.a2);
        w.WriteReal(frame, ax.a2, upperEnd);
        Append(w, ax, EntityType::Frame, at, c1, oldEnd, c2, p.unitNo);
        const double seam = at - joint / 2;
        // The chosen bar is retyped as the seam instead of a new seam being drawn beside it.
        if (jointBar != 0) {
            w.Write(jointBar, kKindName, KindNameOf(ax.seam));
            w.Write(jointBar, kTypeCode, TypeCodeText(ax.seam));
        } else {
            Append(w, ax, ax.seam, seam, c1, seam, c2, p.unitNo);
        }
        for (const RowCut& cut : cuts) {
            // Writes back by the stored direction: for a reversed bar lo goes to a2 and hi to a1.
            w.WriteReal(cut.row, cut.reversed ? ax.a2 : ax.a1, cut.lo);
            w.WriteReal(cut.row, cut.reversed ? ax.a1 : ax.a2, cut.hi);
            if (!cut.split) continue;
            // The second piece keeps the bar's colour and any further cells.
            const double across1 = t.ReadReal(cut.row, ax.c1), across2 = t.ReadReal(cut.row, ax.c2);
            const int piece =
                Append(w, ax, ax.across, at, across1, cut.splitTo, across2, p.unitNo);
            for (int col = kUnitNo + 1; col < w.ColumnCount(); ++col)
                w.Write(piece, col, std::string(t.Read(cut.row, col)));
        }
    });
    // An empty string tells the caller the splice was done.
    return {};
}

}  // namespace kandrel
