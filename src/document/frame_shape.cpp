/*
 * Reads and writes the head shape that a Frame row keeps in its spare column, and turns a frame's
 * box and head into a CurvedOutline, the geometry used to clip bars and draw arcs. ParseFrameShape
 * and FrameShapeText convert between the cell text and FrameShape. OutlineOf builds the box, the
 * circle and the springing line. CurvedFramesOf collects the outline of every row whose shape cell
 * parses as a curved Frame. CurvedFrameAround then finds, for a bar's row, the curved frame of the
 * same unit that holds it. Clip and ArcPiecesWithin cut segments and the circle to the inside of
 * an outline.
 */
#include "document/frame_shape.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "document/arc_geometry.h"
#include "document/number_text.h"

namespace kandrel {

namespace {

// Shorter pieces are what is left of a tangent: nothing to draw.
constexpr double kShortest = 1e-6;

}  // namespace

std::string FrameShapeText(const FrameShape& shape) {
    switch (shape.head) {
        // The rise is written with FormatReal, and ParseFrameShape reads it back after the leading
        // 'A'.
        case FrameHead::Segment: return "A" + FormatReal(shape.rise);
        case FrameHead::Semicircle: return "S";
        case FrameHead::Round: return "O";
        default: return {};
    }
}

FrameShape ParseFrameShape(std::string_view text) {
    if (text == "S") return {FrameHead::Semicircle, 0};
    if (text == "O") return {FrameHead::Round, 0};
    if (text.size() > 1 && text[0] == 'A') {
        double rise = 0;
        const char* end = text.data() + text.size();
        auto [stop, error] = std::from_chars(text.data() + 1, end, rise);
        // The whole rest of the text must parse as a finite positive number, so "A0", "A-5" and
        // "A12x" all read as flat.
        if (error == std::errc() && stop == end && std::isfinite(rise) && rise > 0)
            return {FrameHead::Segment, rise};
    }
    return {};
}

FrameShape FrameShapeOf(const EntityTable& table, int row) {
    // This is an exact text comparison with the Frame type code "0".
    if (table.Read(row, kTypeCode) != "0") return {};
    return ParseFrameShape(table.Read(row, kFrameShape));
}

const char* FrameShapeName(FrameHead head) {
    switch (head) {
        case FrameHead::Segment: return "弧顶";
        case FrameHead::Semicircle: return "半圆顶";
        case FrameHead::Round: return "圆窗";
        default: return "";
    }
}

// For example, width 1000 and rise 250 give (250000 + 62500) / 500 = 625. A rise of half the width
// gives a radius of half the width, which is a semicircle.
double ArcRadius(double width, double rise) { return (width * width / 4 + rise * rise) / (2 * rise); }

double CurvedOutline::SweepRadians() const {
    if (round) return 2 * std::numbers::pi;
    const double half = (right - left) / 2;
    // For a semicircle the half width equals r, so the result is 2·asin(1) = π. The clamp keeps
    // rounding from pushing the ratio past 1.
    return 2 * std::asin(std::clamp(half / r, -1.0, 1.0));
}

bool CurvedOutline::Contains(double x, double y, double tol) const {
    if (x < left - tol || x > right + tol || y < top - tol || y > bottom + tol) return false;
    // Below the springing line the inside of an arched frame is the whole box.
    if (!round && y >= springY - tol) return true;
    return std::hypot(x - cx, y - cy) <= r + tol;
}

std::optional<double> CurvedOutline::TopAt(double x) const {
    const double dx = x - cx;
    if (std::fabs(dx) > r) return std::nullopt;
    const double y = cy - std::sqrt(r * r - dx * dx);
    // Within the box the circle meets the springing line exactly at the box sides. Past the sides
    // it dips below that line, so for an arch the springing caps the value.
    return round ? y : std::min(y, springY);
}

std::optional<double> CurvedOutline::BottomAt(double x) const {
    if (!round) return x < left || x > right ? std::nullopt : std::optional<double>(bottom);
    const double dx = x - cx;
    if (std::fabs(dx) > r) return std::nullopt;
    return cy + std::sqrt(r * r - dx * dx);
}

CurvedOutline CurvedOutline::Inset(double by) const {
    CurvedOutline o = *this;
    o.left += by, o.top += by, o.right -= by, o.bottom -= by;
    // The circle stays concentric and shrinks by the same amount. For an arch the springing line
    // stays put, so Rise() shrinks by `by`.
    o.r = std::max(0.0, r - by);
    if (round) o.springY = o.bottom;
    return o;
}

std::vector<CurvedOutline::Segment> CurvedOutline::Clip(double x1, double y1, double x2,
                                                        double y2) const {
    const double dx = x2 - x1, dy = y2 - y1;
    // The parameter ranges (0..1 along the segment) inside the circle and below the springing.
    std::vector<std::pair<double, double>> spans;
    const double a = dx * dx + dy * dy;
    const double fx = x1 - cx, fy = y1 - cy;
    if (a > 0) {
        // This is the quadratic in t for |P1 + t·d − C| = r. For example, (0, 0) to (10, 0)
        // against a circle at (5, 0) with r = 2 gives t = 0.3 to 0.7, the piece (3, 0) to (7, 0).
        const double b = 2 * (fx * dx + fy * dy), c = fx * fx + fy * fy - r * r;
        const double disc = b * b - 4 * a * c;
        if (disc >= 0) {
            const double s = std::sqrt(disc);
            spans.emplace_back((-b - s) / (2 * a), (-b + s) / (2 * a));
        }
    } else if (fx * fx + fy * fy <= r * r) {
        spans.emplace_back(0, 1);
    }
    if (!round) {
        if (std::fabs(dy) < 1e-12) {
            if (y1 >= springY) spans.emplace_back(0, 1);
        } else {
            const double t = (springY - y1) / dy;
            // The half-plane y ≥ springY begins at t when y grows along the segment, and ends
            // there when y falls. The bounds −1 and 2 lie outside 0..1 and are clamped next.
            spans.emplace_back(dy > 0 ? std::pair{t, 2.0} : std::pair{-1.0, t});
        }
    }
    for (auto& [from, to] : spans) from = std::max(from, 0.0), to = std::min(to, 1.0);
    // Sorting by start lets overlapping spans merge into their union, the circle's span together
    // with the part below the springing.
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<double, double>> merged;
    for (const auto& s : spans) {
        if (s.second <= s.first) continue;
        if (!merged.empty() && s.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, s.second);
        else
            merged.push_back(s);
    }
    std::vector<Segment> out;
    const double length = std::sqrt(a);
    for (const auto& [from, to] : merged)
        if ((to - from) * length > kShortest)
            out.push_back({x1 + dx * from, y1 + dy * from, x1 + dx * to, y1 + dy * to});
    return out;
}

std::vector<CurvedOutline::ArcPiece> CurvedOutline::ArcPiecesWithin(double l, double t, double rt,
                                                                    double b) const {
    std::vector<ArcPiece> out;
    // A radius of at most kShortest, or NaN, yields no pieces.
    if (!(r > kShortest)) return out;
    // Where the circle crosses the box's sides and the springing line.
    std::vector<double> cuts;
    auto crossX = [&](double x) {
        const double d = (x - cx) / r;
        if (std::fabs(d) > 1) return;
        const double a = std::acos(d) * kDegreesPerRadian;
        cuts.push_back(NormalDegrees(a)), cuts.push_back(NormalDegrees(-a));
    };
    auto crossY = [&](double y) {
        const double d = (cy - y) / r;  // sin of the angle, y growing downward
        if (std::fabs(d) > 1) return;
        const double a = std::asin(d) * kDegreesPerRadian;
        cuts.push_back(NormalDegrees(a)), cuts.push_back(NormalDegrees(180 - a));
    };
    crossX(l), crossX(rt), crossY(t), crossY(b);
    if (!round) crossY(springY);
    std::sort(cuts.begin(), cuts.end());
    // The tolerance grows with the radius, so large circles stand the same relative rounding.
    const double tol = 1e-7 * std::max(1.0, r);
    auto keeps = [&](double deg) {
        const double x = cx + r * std::cos(deg / kDegreesPerRadian), y = cy - r * std::sin(deg / kDegreesPerRadian);
        return x >= l - tol && x <= rt + tol && y >= t - tol && y <= b + tol &&
               (round || y <= springY + tol);
    };
    if (cuts.empty()) {
        // With no crossing, the circle is either wholly kept or wholly dropped, so its top point
        // decides for all of it.
        if (keeps(90)) out.push_back({0, 360});
        return out;
    }
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        const double from = cuts[i];
        // Each pair of neighbouring cuts bounds one arc, and the last wraps round to the first
        // plus 360. An arc is kept when its midpoint is inside, and it joins the previous piece
        // when they meet.
        const double to = i + 1 < cuts.size() ? cuts[i + 1] : cuts[0] + 360;
        if (to - from < 1e-9 || !keeps((from + to) / 2)) continue;
        if (!out.empty() && std::fabs(out.back().startDeg + out.back().sweepDeg - from) < 1e-9)
            out.back().sweepDeg += to - from;
        else
            out.push_back({from, to - from});
    }
    // A piece running on past 360 joins the first.
    if (out.size() > 1 && std::fabs(out.back().startDeg + out.back().sweepDeg - 360 - out[0].startDeg) < 1e-9) {
        // The merged piece starts at the last piece's start, so its sweep runs past 360.
        out[0].startDeg = out.back().startDeg;
        out[0].sweepDeg += out.back().sweepDeg;
        out.pop_back();
    }
    return out;
}

std::optional<CurvedOutline> OutlineOf(double left, double top, double right, double bottom,
                                       const FrameShape& shape) {
    if (!shape.Curved()) return std::nullopt;
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    const double w = right - left, h = bottom - top;
    // A box with no width or no height has no outline.
    if (!(w > kShortest) || !(h > kShortest)) return std::nullopt;
    CurvedOutline o{left, top, right, bottom};
    o.cx = (left + right) / 2;
    if (shape.head == FrameHead::Round) {
        o.round = true;
        o.r = std::min(w, h) / 2;
        o.cy = (top + bottom) / 2;
        o.springY = bottom;
        return o;
    }
    // The rise is capped by half the width and by the height. For example, a 1000 × 300 box with a
    // semicircle head gets rise 300, radius about 566.7, and so a flatter segment.
    const double rise = std::min({shape.head == FrameHead::Semicircle ? w / 2 : shape.rise, w / 2, h});
    if (!(rise > kShortest)) return std::nullopt;
    o.r = ArcRadius(w, rise);
    // The centre lies r below the top, so the circle touches the box top at cx.
    o.cy = top + o.r;
    o.springY = top + rise;
    return o;
}

std::optional<CurvedOutline> OutlineOfRow(const EntityTable& table, int row) {
    return OutlineOf(table.ReadReal(row, kX1), table.ReadReal(row, kY1), table.ReadReal(row, kX2),
                     table.ReadReal(row, kY2), FrameShapeOf(table, row));
}

std::vector<CurvedFrame> CurvedFramesOf(const EntityTable& table) {
    std::vector<CurvedFrame> out;
    for (int r = 1; r < table.RowCount(); ++r) {
        // A row with an empty shape cell is skipped early. Any other row whose TypeCode is not
        // "0", or whose text parses as flat, still gives nullopt.
        if (table.Read(r, kFrameShape).empty()) continue;
        if (auto o = OutlineOfRow(table, r)) out.push_back({r, std::string(table.Read(r, kUnitNo)), *o});
    }
    return out;
}

const CurvedFrame* CurvedFrameAround(const std::vector<CurvedFrame>& frames,
                                     const EntityTable& table, int row) {
    if (frames.empty()) return nullptr;
    const std::string_view unit = table.Read(row, kUnitNo);
    const double x1 = table.ReadReal(row, kX1), x2 = table.ReadReal(row, kX2);
    const double y1 = table.ReadReal(row, kY1), y2 = table.ReadReal(row, kY2);
    const double tol = 1e-6;
    for (const CurvedFrame& f : frames) {
        // Units are matched by their exact UnitNo text, and a frame never surrounds its own row.
        // The first frame that matches wins, and the pointer stays valid only while `frames` is
        // unchanged.
        if (f.row == row || f.unit != unit) continue;
        const CurvedOutline& o = f.mm;
        if (std::min(x1, x2) >= o.left - tol && std::max(x1, x2) <= o.right + tol &&
            std::min(y1, y2) >= o.top - tol && std::max(y1, y2) <= o.bottom + tol)
            return &f;
    }
    return nullptr;
}

}  // namespace kandrel
