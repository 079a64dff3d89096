// Arcs and circles of the drawing in millimetres (y downward, as the rows hold them): an arc row
// keeps its two ends and a bulge, the tangent of a quarter of its signed sweep, which a move
// leaves unchanged; a circle row keeps its bounding square.
#pragma once

#include <numbers>
#include <optional>

namespace kandrel {

// Angles in degrees, counter-clockwise as the picture shows them (so y-up mathematics and the
// screen agree); a positive sweep runs counter-clockwise from the start.
inline constexpr double kDegreesPerRadian = 180 / std::numbers::pi;
// Degrees in [0, 360).
double NormalDegrees(double deg);

struct ArcShape {
    double cx = 0, cy = 0, r = 0;
    double startDeg = 0, sweepDeg = 0;
    double Length() const;  // r·θ
};

// The arc from (x1, y1) to (x2, y2) with `bulge`; nullopt when the ends coincide or the bulge
// is 0 or not finite (a straight line, no arc).
std::optional<ArcShape> ArcFromBulge(double x1, double y1, double x2, double y2, double bulge);
// The bulge of the arc from the first point through the second to the third; nullopt when the
// points lie on one line or two of them coincide.
std::optional<double> BulgeThrough(double x1, double y1, double xm, double ym, double x2, double y2);
// The smallest box around the arc.
struct ArcBox {
    double left, top, right, bottom;
};
ArcBox BoundsOf(const ArcShape& arc);

}  // namespace kandrel
