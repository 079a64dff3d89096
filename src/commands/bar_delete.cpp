#include "commands/bar_delete.h"

#include <algorithm>
#include <optional>
#include <set>

#include "document/number_text.h"

namespace kandrel {

namespace {

// A bar's line: a mullion runs along y at a fixed x, a transom along x at a fixed y.
struct Line {
    int a1, a2;  // the columns along the bar
    int c;       // the column of its fixed coordinate
};

bool IsBar(const EntityTable& t, int r, EntityType type) {
    return t.Read(r, kTypeCode) == TypeCodeText(type);
}

std::optional<Line> LineOf(const EntityTable& t, int r) {
    if (IsBar(t, r, EntityType::Mullion)) return Line{kY1, kY2, kX1};
    if (IsBar(t, r, EntityType::Transom)) return Line{kX1, kX2, kY1};
    return std::nullopt;
}

bool Within(double v, double a, double b) {
    return !RealLess(v, std::min(a, b)) && !RealGreater(v, std::max(a, b));
}

// Whether row `r` (a bar across `line`, or a frame edge) passes through the point that lies
// `a` along and `c` across a bar of `line`.
bool Holds(const EntityTable& t, int r, const Line& line, double a, double c) {
    if (IsBar(t, r, EntityType::Frame)) {
        const double e1 = t.ReadReal(r, line.a1), e2 = t.ReadReal(r, line.a2);
        return (RealEqual(a, e1) || RealEqual(a, e2)) &&
               Within(c, t.ReadReal(r, line.c == kX1 ? kX1 : kY1),
                      t.ReadReal(r, line.c == kX1 ? kX2 : kY2));
    }
    const std::optional<Line> other = LineOf(t, r);
    if (!other || other->c == line.c) return false;
    return RealEqual(t.ReadReal(r, other->c), a) &&
           Within(c, t.ReadReal(r, other->a1), t.ReadReal(r, other->a2));
}

// The nearest frame edge or crossing bar of the unit beyond `a`, going in `direction`.
std::optional<double> NextStop(const EntityTable& t, const std::set<int>& gone, int unit,
                               const Line& line, double a, double c, double direction) {
    std::optional<double> best;
    auto consider = [&](double stop) {
        if (direction * (stop - a) <= kRealTolerance) return;
        if (!best || direction * (stop - *best) < 0) best = stop;
    };
    for (int r = 1; r < t.RowCount(); ++r) {
        if (gone.count(r) || t.ReadInt(r, kUnitNo) != unit) continue;
        if (IsBar(t, r, EntityType::Frame)) {
            const int c1 = line.c == kX1 ? kX1 : kY1, c2 = line.c == kX1 ? kX2 : kY2;
            if (!Within(c, t.ReadReal(r, c1), t.ReadReal(r, c2))) continue;
            consider(t.ReadReal(r, line.a1));
            consider(t.ReadReal(r, line.a2));
        } else if (const std::optional<Line> other = LineOf(t, r); other && other->c != line.c) {
            if (Within(c, t.ReadReal(r, other->a1), t.ReadReal(r, other->a2)))
                consider(t.ReadReal(r, other->c));
        }
    }
    return best;
}

}  // namespace

std::vector<BarEnd> HangingBarEnds(const EntityTable& t, const std::vector<int>& deleted) {
    const std::set<int> gone(deleted.begin(), deleted.end());
    std::vector<BarEnd> ends;
    for (int r = 1; r < t.RowCount(); ++r) {
        const std::optional<Line> line = LineOf(t, r);
        if (!line || gone.count(r)) continue;
        const double c = t.ReadReal(r, line->c);
        const int unit = t.ReadInt(r, kUnitNo);
        for (const int column : {line->a1, line->a2}) {
            const double a = t.ReadReal(r, column);
            const double other = t.ReadReal(r, column == line->a1 ? line->a2 : line->a1);
            bool onDeleted = false, held = false;
            for (int s = 1; s < t.RowCount() && !held; ++s) {
                if (s == r || !Holds(t, s, *line, a, c)) continue;
                if (gone.count(s))
                    onDeleted = onDeleted || LineOf(t, s).has_value();
                else
                    held = true;
            }
            if (!onDeleted || held) continue;
            const double direction = a < other ? -1 : 1;
            if (const auto to = NextStop(t, gone, unit, *line, a, c, direction))
                ends.push_back({r, column, *to});
        }
    }
    return ends;
}

int BarsOf(const std::vector<BarEnd>& ends) {
    std::set<int> rows;
    for (const BarEnd& e : ends) rows.insert(e.row);
    return static_cast<int>(rows.size());
}

std::vector<int> ExtendBarEnds(EntityTable& t, const std::vector<BarEnd>& ends,
                               const std::vector<int>& deleted) {
    std::set<int> gone(deleted.begin(), deleted.end()), extended;
    for (const BarEnd& e : ends) {
        t.WriteReal(e.row, e.column, e.to);
        extended.insert(e.row);
    }
    // Two bars that met on the deleted one from either side now lie along each other: one row
    // takes the whole run, as if it had been drawn so.
    std::vector<int> emptied;
    for (int r : extended) {
        if (gone.count(r)) continue;
        const Line line = *LineOf(t, r);
        for (int s = 1; s < t.RowCount(); ++s) {
            if (s == r || gone.count(s) || t.Read(s, kTypeCode) != t.Read(r, kTypeCode) ||
                t.ReadInt(s, kUnitNo) != t.ReadInt(r, kUnitNo) ||
                !RealEqual(t.ReadReal(s, line.c), t.ReadReal(r, line.c)))
                continue;
            const double r1 = std::min(t.ReadReal(r, line.a1), t.ReadReal(r, line.a2));
            const double r2 = std::max(t.ReadReal(r, line.a1), t.ReadReal(r, line.a2));
            const double s1 = std::min(t.ReadReal(s, line.a1), t.ReadReal(s, line.a2));
            const double s2 = std::max(t.ReadReal(s, line.a1), t.ReadReal(s, line.a2));
            if (!RealGreater(std::min(r2, s2), std::max(r1, s1))) continue;
            const int keep = std::min(r, s), drop = std::max(r, s);
            t.WriteReal(keep, line.a1, std::min(r1, s1));
            t.WriteReal(keep, line.a2, std::max(r2, s2));
            gone.insert(drop);
            emptied.push_back(drop);
            if (drop == r) break;
        }
    }
    return emptied;
}

}  // namespace kandrel
