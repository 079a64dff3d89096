// Where a pointed point lands: on the corners, ends, midpoints and crossings of the drawing
// within a pick radius of screen pixels, else on the millimetre grid, and square to a base
// point in ortho mode. Works on the table and the view alone, so every target agrees.
#pragma once

#include <optional>
#include <vector>

#include "document/drawing_state.h"
#include "document/entity_table.h"
#include "document/view_transform.h"

namespace kandrel {

// How far from the pointer object snap looks, in pixels of the view.
inline constexpr double kSnapPickRadiusPx = 10;

// What the point snapped to; None is the pointer's own place (ortho may still square it).
enum class SnapKind { None, Endpoint, Midpoint, Intersection, Centre, Grid };

struct SnappedPoint {
    TypedPoint at;
    SnapKind kind = SnapKind::None;
    // Ortho moved it onto the horizontal or vertical through the base.
    bool squared = false;

    bool Snapped() const { return kind != SnapKind::None || squared; }
};

struct SnapRequest {
    // The base a second point is squared to in ortho mode (the first point of a line, a move's
    // base); none for a first point.
    std::optional<TypedPoint> orthoBase;
    // Rows with a flag here (index row − 1) are no targets: a moving selection must not catch
    // its own corners.
    const std::vector<int>* skipped = nullptr;
    double pickRadiusPx = kSnapPickRadiusPx;
};

// The point for the pixel (px, py). Object snap, when on and something lies within the pick
// radius, wins over grid and ortho; otherwise the grid rounds the point and ortho squares it.
SnappedPoint SnapPoint(const EntityTable& table, const ViewTransform& view, const SnapModes& modes,
                       double px, double py, const SnapRequest& request = {});

// The nearest object snap target within `radiusMm` of (x, y) millimetres, if any.
std::optional<SnappedPoint> NearestObjectSnap(const EntityTable& table, double x, double y,
                                              double radiusMm,
                                              const std::vector<int>* skipped = nullptr);

// (x, y) on the grid of `step` millimetres from the origin; a step that is not a positive
// finite number leaves it.
TypedPoint OnGrid(TypedPoint p, double step);

// `p` moved onto the horizontal or the vertical through `base`, whichever it is nearer.
TypedPoint Squared(TypedPoint p, TypedPoint base);

// Steps a user may choose, in millimetres.
inline constexpr double kSmallestGridStep = 0.1;
inline constexpr double kLargestGridStep = 100000;
bool UsableGridStep(double step);

}  // namespace kandrel
