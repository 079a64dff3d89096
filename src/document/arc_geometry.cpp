/*
 * Converts an arc between its bulge form (two ends and the tangent of a quarter of its signed
 * sweep) and its centre, radius, start and sweep, finds the bulge of the arc through three points,
 * and bounds an arc with a box. Each routine negates y to work in y-up coordinates, so that angles
 * run counter-clockwise as shown, and negates it back for the stored centre and points.
 */
#include "document/arc_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kandrel {

namespace {

constexpr double kNear = 1e-9;

}  // namespace

double NormalDegrees(double deg) {
    // fmod keeps the sign of deg, so -90 gives -90 and is shifted to 270, while 360 gives 0.
    double d = std::fmod(deg, 360);
    return d < 0 ? d + 360 : d;
}

double ArcShape::Length() const { return r * std::fabs(sweepDeg) / kDegreesPerRadian; }

std::optional<ArcShape> ArcFromBulge(double x1, double y1, double x2, double y2, double bulge) {
    // Worked in y-up coordinates, where a positive bulge turns counter-clockwise.
    const double ax = x1, ay = -y1, bx = x2, by = -y2;
    const double dx = bx - ax, dy = by - ay;
    const double chord = std::hypot(dx, dy);
    if (!std::isfinite(bulge) || std::fabs(bulge) < kNear || !(chord > kNear) || !std::isfinite(chord))
        return std::nullopt;
    // The signed sweep in radians: bulge 1 gives π, a half circle, and bulge -1 gives -π.
    const double theta = 4 * std::atan(bulge);
    // From the chord's middle to the centre, on the left of the chord for a positive distance.
    const double h = chord / (2 * std::tan(theta / 2));
    const double mx = (ax + bx) / 2 - dy / chord * h, my = (ay + by) / 2 + dx / chord * h;
    ArcShape arc;
    arc.cx = mx;
    arc.cy = -my;
    // fabs because a negative sweep makes the sine negative; for chord 10 and bulge 1, r = 10 /
    // (2·sin(π/2)) = 5.
    arc.r = std::fabs(chord / (2 * std::sin(theta / 2)));
    arc.startDeg = NormalDegrees(std::atan2(ay - my, ax - mx) * kDegreesPerRadian);
    arc.sweepDeg = theta * kDegreesPerRadian;
    return arc;
}

std::optional<double> BulgeThrough(double x1, double y1, double xm, double ym, double x2, double y2) {
    const double ax = x1, ay = -y1, bx = xm, by = -ym, cx = x2, cy = -y2;
    // Zero exactly when the three points are collinear; it is the divisor of the circumcentre
    // below.
    const double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
    const double span = std::max({std::hypot(bx - ax, by - ay), std::hypot(cx - bx, cy - by),
                                  std::hypot(cx - ax, cy - ay)});
    // Collinear (or coincident) within a relative tolerance: no circle passes through them.
    if (!(span > kNear) || std::fabs(d) <= 1e-9 * span * span) return std::nullopt;
    const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    const double ux = (a2 * (by - cy) + b2 * (cy - ay) + c2 * (ay - by)) / d;
    const double uy = (a2 * (cx - bx) + b2 * (ax - cx) + c2 * (bx - ax)) / d;
    const double start = std::atan2(ay - uy, ax - ux) * kDegreesPerRadian;
    const double through = NormalDegrees(std::atan2(by - uy, bx - ux) * kDegreesPerRadian - start);
    const double end = NormalDegrees(std::atan2(cy - uy, cx - ux) * kDegreesPerRadian - start);
    if (end < kNear) return std::nullopt;  // the ends coincide
    // end is the third point's angle counter-clockwise from the start: with end 90, a middle point
    // at 45 gives sweep 90, one at 200 gives -270.
    const double sweep = through < end ? end : end - 360;
    const double bulge = std::tan(sweep / kDegreesPerRadian / 4);
    if (!std::isfinite(bulge)) return std::nullopt;
    return bulge;
}

ArcBox BoundsOf(const ArcShape& a) {
    auto point = [&a](double deg) {
        const double t = deg / kDegreesPerRadian;
        return std::pair{a.cx + a.r * std::cos(t), a.cy - a.r * std::sin(t)};
    };
    const auto [sx, sy] = point(a.startDeg);
    const auto [ex, ey] = point(a.startDeg + a.sweepDeg);
    ArcBox box{std::min(sx, ex), std::min(sy, ey), std::max(sx, ex), std::max(sy, ey)};
    // Each quarter point the arc passes widens the box.
    const double from = a.sweepDeg >= 0 ? a.startDeg : a.startDeg + a.sweepDeg;
    const double span = std::fabs(a.sweepDeg);
    for (int q = 0; q < 4; ++q) {
        if (NormalDegrees(q * 90.0 - from) > span) continue;
        const auto [x, y] = point(q * 90.0);
        box.left = std::min(box.left, x), box.right = std::max(box.right, x);
        box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
    }
    return box;
}

}  // namespace kandrel
