/*
 * Finds where a pointer lands on the drawing. Each call gathers targets from the entity table:
 * segment and box-edge ends and midpoints, and arc and circle centres. It adds the crossings of
 * the segments passing near the pointer and keeps the nearest target, with ties broken by kind.
 * SnapPoint turns the pixel into millimetres through the view and tries object snap first. Only
 * when nothing is caught does it round to the grid and square to the ortho base. No state is kept
 * between calls.
 */
#include "document/snap.h"

#include <cmath>

#include "document/arc_geometry.h"

namespace kandrel {

namespace {

struct Segment {
    TypedPoint a, b;
};

struct Targets {
    std::vector<SnappedPoint> points;
    std::vector<Segment> segments;
};

// A segment is kept whole for the nearness and crossing tests and also gives three points;
// (0,0)-(10,4) adds endpoints (0,0) and (10,4) and a midpoint at (5,2).
void AddSegment(Targets& t, TypedPoint a, TypedPoint b) {
    t.segments.push_back({a, b});
    t.points.push_back({a, SnapKind::Endpoint});
    t.points.push_back({b, SnapKind::Endpoint});
    t.points.push_back({{(a.x + b.x) / 2, (a.y + b.y) / 2}, SnapKind::Midpoint});
}

// Four edges; their shared ends are listed twice, which the nearest search does not mind.
void AddBox(Targets& t, double x1, double y1, double x2, double y2) {
    AddSegment(t, {x1, y1}, {x2, y1});
    AddSegment(t, {x2, y1}, {x2, y2});
    AddSegment(t, {x2, y2}, {x1, y2});
    AddSegment(t, {x1, y2}, {x1, y1});
}

bool Finite(double v) { return std::isfinite(v); }

Targets CollectTargets(const EntityTable& table, const std::vector<int>* skipped) {
    Targets t;
    // Row 0 gives no targets, and row r is looked up at skipped index r - 1; rows past the end of
    // a shorter skipped vector stay targets, as do rows whose flag is anything but 1.
    for (int r = 1; r < table.RowCount(); ++r) {
        const size_t mark = static_cast<size_t>(r - 1);
        if (skipped && mark < skipped->size() && (*skipped)[mark] == 1) continue;
        if (table.Read(r, kTypeCode).empty()) continue;
        const double x1 = table.ReadReal(r, kX1), y1 = table.ReadReal(r, kY1);
        const double x2 = table.ReadReal(r, kX2), y2 = table.ReadReal(r, kY2);
        // One non-finite coordinate drops the whole row, so no NaN or infinity reaches the
        // distance and crossing arithmetic.
        if (!Finite(x1) || !Finite(y1) || !Finite(x2) || !Finite(y2)) continue;
        switch (static_cast<EntityType>(table.ReadInt(r, kTypeCode))) {
            case EntityType::Frame:
            case EntityType::FreeRectangle:
                AddBox(t, x1, y1, x2, y2);
                break;
            case EntityType::Mullion:
            case EntityType::Transom:
            case EntityType::HorizontalSeam:
            case EntityType::VerticalSeam:
            case EntityType::FreeLine:
                AddSegment(t, {x1, y1}, {x2, y2});
                break;
            // An arc is not a segment here, so it has no midpoint and takes part in no crossings;
            // its centre is added only when ArcFromBulge yields an arc.
            case EntityType::FreeArc: {
                t.points.push_back({{x1, y1}, SnapKind::Endpoint});
                t.points.push_back({{x2, y2}, SnapKind::Endpoint});
                if (auto arc = ArcFromBulge(x1, y1, x2, y2, table.ReadReal(r, kArcBulge)))
                    t.points.push_back({{arc->cx, arc->cy}, SnapKind::Centre});
                break;
            }
            // A circle gives only its centre, the midpoint of its two stored points, and no points
            // on its outline.
            case EntityType::FreeCircle:
                t.points.push_back({{(x1 + x2) / 2, (y1 + y2) / 2}, SnapKind::Centre});
                break;
            default:
                break;  // opening symbols fill their pane; texts have no geometry to catch
        }
    }
    return t;
}

double Distance(TypedPoint p, TypedPoint q) { return std::hypot(p.x - q.x, p.y - q.y); }

double DistanceToSegment(TypedPoint p, const Segment& s) {
    const double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y;
    const double length2 = dx * dx + dy * dy;
    // u is where p projects onto the segment, as a fraction of its length, clamped to 0..1 so that
    // past an end the distance is to that end. A zero-length segment uses u = 0. Example:
    // (0,0)-(10,0) with p at (15,3) gives u 1.5, clamped to 1, distance hypot(5,3) ≈ 5.83.
    double u = length2 > 0 ? ((p.x - s.a.x) * dx + (p.y - s.a.y) * dy) / length2 : 0;
    u = u < 0 ? 0 : u > 1 ? 1 : u;
    return Distance(p, {s.a.x + u * dx, s.a.y + u * dy});
}

// Where two segments cross or touch, ends included (a mullion's end on a transom counts).
std::optional<TypedPoint> Crossing(const Segment& s, const Segment& t) {
    const double rx = s.b.x - s.a.x, ry = s.b.y - s.a.y;
    const double qx = t.b.x - t.a.x, qy = t.b.y - t.a.y;
    const double denom = rx * qy - ry * qx;
    const double scale = std::hypot(rx, ry) * std::hypot(qx, qy);
    // denom is the cross product, |r||q| times the sine of the angle, so comparing it with scale
    // tests the angle whatever the lengths; collinear overlapping segments also give no point, as
    // does any zero-length segment.
    if (scale == 0 || std::fabs(denom) <= 1e-12 * scale) return std::nullopt;  // parallel
    const double wx = t.a.x - s.a.x, wy = t.a.y - s.a.y;
    // u and v are the fractions along s and t at which the lines meet; kSlack lets a meeting a
    // hair beyond an end still count despite rounding.
    const double u = (wx * qy - wy * qx) / denom;
    const double v = (wx * ry - wy * rx) / denom;
    constexpr double kSlack = 1e-9;
    if (u < -kSlack || u > 1 + kSlack || v < -kSlack || v > 1 + kSlack) return std::nullopt;
    // The axis-parallel bars and edges of a drawing cross at their exact stored values.
    if (rx == 0 && qy == 0) return TypedPoint{s.a.x, t.a.y};
    // For a vertical s and horizontal t, or the reverse, the crossing is built from the stored
    // coordinates themselves, so it is exact rather than s.a plus a rounded u times the length.
    if (ry == 0 && qx == 0) return TypedPoint{t.a.x, s.a.y};
    return TypedPoint{s.a.x + u * rx, s.a.y + u * ry};
}

// Ties go to the kind a drafter means more often: a corner before a crossing before a centre
// before a midpoint.
int Rank(SnapKind kind) {
    // None and Grid, which no object target carries, fall to the lowest rank.
    switch (kind) {
        case SnapKind::Endpoint:
            return 0;
        case SnapKind::Intersection:
            return 1;
        case SnapKind::Centre:
            return 2;
        case SnapKind::Midpoint:
            return 3;
        default:
            return 4;
    }
}

}  // namespace

std::optional<SnappedPoint> NearestObjectSnap(const EntityTable& table, double x, double y,
                                              double radiusMm, const std::vector<int>* skipped) {
    const TypedPoint p{x, y};
    Targets t = CollectTargets(table, skipped);

    // Only segments that pass near the pointer can cross near it.
    std::vector<const Segment*> near;
    for (const Segment& s : t.segments)
        if (DistanceToSegment(p, s) <= radiusMm) near.push_back(&s);
    // Pairs are tested only among near segments, quadratic in their count. Adjacent box edges meet
    // at their shared corner, so a corner also becomes an Intersection; Rank then keeps the
    // Endpoint there.
    for (size_t i = 0; i < near.size(); ++i)
        for (size_t j = i + 1; j < near.size(); ++j)
            if (auto c = Crossing(*near[i], *near[j]))
                t.points.push_back({*c, SnapKind::Intersection});

    std::optional<SnappedPoint> best;
    double bestDistance = 0;
    // Distances within 1e-9 of the best count as a tie, won only by a lower rank; an Endpoint and
    // an Intersection at one point give the Endpoint in either order. !(d <= radiusMm) also
    // rejects a NaN distance.
    for (const SnappedPoint& candidate : t.points) {
        const double d = Distance(p, candidate.at);
        if (!(d <= radiusMm)) continue;
        const bool closer = !best || d < bestDistance - 1e-9 ||
                            (d <= bestDistance + 1e-9 && Rank(candidate.kind) < Rank(best->kind));
        if (closer) {
            best = candidate;
            bestDistance = d;
        }
    }
    return best;
}

TypedPoint OnGrid(TypedPoint p, double step) {
    // Rounding is per axis from the origin: with step 5, x = 12.6 gives round(2.52) = 3, so 15.
    if (!UsableGridStep(step)) return p;
    // + 0.0 turns the -0 of a small negative value into 0, which reads better in a cell.
    return {std::round(p.x / step) * step + 0.0, std::round(p.y / step) * step + 0.0};
}

TypedPoint Squared(TypedPoint p, TypedPoint base) {
    // An exact diagonal goes horizontal: base (0,0) and p (3,3) give (3,0).
    if (std::fabs(p.x - base.x) >= std::fabs(p.y - base.y)) return {p.x, base.y};
    return {base.x, p.y};
}

bool UsableGridStep(double step) {
    return std::isfinite(step) && step >= kSmallestGridStep && step <= kLargestGridStep;
}

SnappedPoint SnapPoint(const EntityTable& table, const ViewTransform& view, const SnapModes& modes,
                       double px, double py, const SnapRequest& request) {
    SnappedPoint result{{view.ModelX(px), view.ModelY(py)}, SnapKind::None};
    // A caught target is returned as it stands, neither grid-rounded nor squared, and its squared
    // flag stays false.
    if (modes.object) {
        // The pick radius is converted from pixels to model millimetres, so the catch distance
        // stays the same on screen at every zoom.
        const double radius = view.ModelLength(request.pickRadiusPx);
        if (auto hit = NearestObjectSnap(table, result.at.x, result.at.y, radius, request.skipped))
            return *hit;
    }
    if (modes.grid && UsableGridStep(modes.gridStep)) {
        result.at = OnGrid(result.at, modes.gridStep);
        result.kind = SnapKind::Grid;
    }
    // Squaring follows the grid, so the point keeps its grid-rounded coordinate along the line
    // through the base and takes the base's on the other; kind stays Grid or None, and squared
    // records the move.
    if (modes.ortho && request.orthoBase) {
        result.at = Squared(result.at, *request.orthoBase);
        result.squared = true;
    }
    return result;
}

}  // namespace kandrel
