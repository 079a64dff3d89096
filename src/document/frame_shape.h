// Arched and round units: a Frame row whose spare eleventh cell names its head (a segmental
// arc of a given rise, a semicircle) or makes it a round window. The row keeps its box, so
// selecting, moving, copying and the units' dimensions treat it as any frame; an empty cell
// is the plain rectangle, and a reader that knows only rectangles draws the box.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/entity_table.h"

namespace kandrel {

// A Frame row's head (the same spare column a FreeArc row keeps its bulge in).
inline constexpr int kFrameShape = kArcBulge;

enum class FrameHead { Flat, Segment, Semicircle, Round };

struct FrameShape {
    FrameHead head = FrameHead::Flat;
    double rise = 0;  // mm, Segment only
    bool Curved() const { return head != FrameHead::Flat; }
    bool operator==(const FrameShape&) const = default;
};

// "" (flat), "A<rise>" (segmental arc), "S" (semicircle), "O" (round); anything else reads
// as flat, so a damaged cell draws the plain box.
std::string FrameShapeText(const FrameShape& shape);
FrameShape ParseFrameShape(std::string_view text);
// The shape of `row` when it is a Frame row, else flat.
FrameShape FrameShapeOf(const EntityTable& table, int row);
// Chinese name for the log and the panel: 弧顶, 半圆顶, 圆窗.
const char* FrameShapeName(FrameHead head);

// The outline of a curved frame in any one frame of coordinates (millimetres or a view's
// pixels, y downward): the box, and the circle whose part above the springing line is the
// head. Inside means inside the box and, above the springing line, inside the circle; a
// round window is all circle.
struct CurvedOutline {
    double left = 0, top = 0, right = 0, bottom = 0;
    double cx = 0, cy = 0, r = 0;
    double springY = 0;  // the round window's is its bottom: nothing lies below the curve
    bool round = false;

    double Rise() const { return springY - top; }
    // The head's angle at the centre, radians (π for a semicircle, 2π for a round window).
    double SweepRadians() const;
    // Arc length of the head (the whole circle for a round window).
    double ArcLength() const { return r * SweepRadians(); }
    bool Contains(double x, double y, double tolerance = 1e-9) const;
    // The curve's y above x (the top of the inside there); nullopt outside the circle's span.
    std::optional<double> TopAt(double x) const;
    // The curve's y below x for a round window; the box bottom for an arched one.
    std::optional<double> BottomAt(double x) const;
    // The same outline `by` further in (negative: out): box and circle alike, springing kept.
    CurvedOutline Inset(double by) const;

    // The parts of the segment inside, as (x1, y1, x2, y2) each.
    struct Segment {
        double x1, y1, x2, y2;
    };
    std::vector<Segment> Clip(double x1, double y1, double x2, double y2) const;
    // The pieces of the circle that bound the inside within the box l..r, t..b, as start and
    // sweep in degrees (counter-clockwise as seen, 0 at three o'clock).
    struct ArcPiece {
        double startDeg, sweepDeg;
    };
    std::vector<ArcPiece> ArcPiecesWithin(double l, double t, double r, double b) const;
};

// The outline of a box with `shape`, or nullopt for a flat head. A rise larger than half the
// width or than the height is cut down to what the box holds; a round window takes the circle
// of the box's smaller side, centred.
std::optional<CurvedOutline> OutlineOf(double left, double top, double right, double bottom,
                                       const FrameShape& shape);
// The outline of Frame row `row` in millimetres.
std::optional<CurvedOutline> OutlineOfRow(const EntityTable& table, int row);

// The curved frames of a drawing, gathered once per drawing pass.
struct CurvedFrame {
    int row;
    std::string unit;  // the UnitNo text
    CurvedOutline mm;
};
std::vector<CurvedFrame> CurvedFramesOf(const EntityTable& table);
// The curved frame of `row`'s unit whose box holds the row's box, or nullptr.
const CurvedFrame* CurvedFrameAround(const std::vector<CurvedFrame>& frames,
                                     const EntityTable& table, int row);

// The radius of a segmental arc over `width` with `rise`: (w²/4 + rise²) / (2·rise).
double ArcRadius(double width, double rise);

}  // namespace kandrel
