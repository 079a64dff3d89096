#include "render/dimensions.h"

#include <QFontMetricsF>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <optional>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "document/frame_shape.h"
#include "document/number_text.h"
#include "document/ordered_text_map.h"
#include "render/fonts.h"

namespace kandrel {

namespace {

constexpr std::int32_t kDimensionPen = 0xFF0000;  // blue
constexpr std::int32_t kLabelBackground = 0xFFFFFF;
constexpr double kOverallOffset = 60;
constexpr double kChainOffset = 30;
// Half the frame profile on the screen: dimensions reach the frame symbol's outer edge.
constexpr double kScreenProfileHalf = 3;
// A label character and line in the dimension font (宋体 9 points at 96 dots per inch).
constexpr double kLabelCharWidth = 6;
constexpr double kLabelHeight = 12;

// The unit a UnitNo text names: only the plain decimal text of a positive number ("7", not
// "07", " 7" or "7.0") puts a row into a unit.
std::optional<long long> UnitOfText(std::string_view text) {
    if (text.empty() || text.size() > 18 || text[0] < '1' || text[0] > '9') return std::nullopt;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

struct UnitRow {
    int row;
    double x1, y1, x2, y2;
};

struct Box {
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    bool operator==(const Box&) const = default;
};

// The first row sets the box as stored (a reversed row stays reversed); later rows only
// widen it.
Box UnitBox(const std::vector<UnitRow>& rows) {
    Box b;
    bool first = true;
    for (const UnitRow& r : rows) {
        if (first) {
            b = {r.x1, r.y1, r.x2, r.y2};
            first = false;
            continue;
        }
        for (double x : {r.x1, r.x2}) {
            if (RealLess(x, b.xmin)) b.xmin = x;
            if (RealGreater(x, b.xmax)) b.xmax = x;
        }
        for (double y : {r.y1, r.y2}) {
            if (RealLess(y, b.ymin)) b.ymin = y;
            if (RealGreater(y, b.ymax)) b.ymax = y;
        }
    }
    return b;
}

// What a unit's dimensions need beside its rows: the view and the screen's profile reach.
struct Layout {
    const ViewTransform& view;
    bool letterMode;
    double profileHalf;
    long long unit;
};

// The distinct coordinate texts (distinct as texts: "100" and "100.0" both count), as
// numbers in ascending order.
std::vector<double> SortedDistinct(const OrderedTextMap& texts) {
    std::vector<double> values;
    values.reserve(texts.Size());
    for (const std::string& key : texts.Keys()) values.push_back(ReadReal(key));
    std::sort(values.begin(), values.end());
    return values;
}

// The chain between consecutive stops; its outer ends reach the frame symbol's outer edge.
// The chain between consecutive stops (millimetres), placed by `toView`; its outer ends reach
// the frame symbol's outer edge.
template <class ToView, class Add>
void Chain(const std::vector<double>& stops, const Layout& at, const char* letter, ToView toView,
           Add add) {
    const std::size_t k = stops.size();
    if (k < 3) return;
    for (std::size_t i = 0; i + 1 < k; ++i) {
        const double a = toView(stops[i]), b = toView(stops[i + 1]);
        const double from = i == 0 ? a - at.profileHalf : a;
        const double to = i + 2 == k ? b + at.profileHalf : b;
        add(from, to,
             at.letterMode ? letter + FormatInt(static_cast<long long>(i) + 1)
                           : LengthText(stops[i], stops[i + 1]),
             a, b);
    }
}

// Where a unit's two groups of dimensions stand: the heights from the line x = heightsAt, their
// offsets times `heightsSide` (1 right as usual, -1 left, a fraction closer to fit a gap); the
// widths from y = widthsAt likewise (positive below).
struct Placement {
    double heightsAt, heightsSide, widthsAt, widthsSide;
};

void DimensionUnit(const EntityTable& table, const std::vector<UnitRow>& rows, const Layout& at,
                   const Placement& place, std::vector<Dimension>& out) {
    const ViewTransform& v = at.view;
    const Box mm = UnitBox(rows);
    const Box b{v.ScreenX(mm.xmin), v.ScreenY(mm.ymin), v.ScreenX(mm.xmax), v.ScreenY(mm.ymax)};
    const double half = at.profileHalf, scale = v.ViewScale();
    const bool letters = at.letterMode;
    const double hx = place.heightsAt, wy = place.widthsAt;
    out.push_back({hx, b.ymin - half, hx, b.ymax + half, place.heightsSide * kOverallOffset / scale,
                   letters ? "H" : LengthText(mm.ymin, mm.ymax), b.ymin, b.ymax, at.unit});
    out.push_back({b.xmin - half, wy, b.xmax + half, wy, place.widthsSide * kOverallOffset / scale,
                   letters ? "W" : LengthText(mm.xmin, mm.xmax), b.xmin, b.xmax, at.unit});

    // Frames, bars and seams (codes below 3) divide the unit.
    OrderedTextMap ys, xs;
    for (const UnitRow& r : rows) {
        const std::string_view code = table.Read(r.row, kTypeCode);
        if (RealLess(ReadReal(code), 3)) {
            ys.Add(std::string(table.Read(r.row, kY1)), "");
            ys.Add(std::string(table.Read(r.row, kY2)), "");
        }
        if (ReadInt(code) <= 2) {
            xs.Add(std::string(table.Read(r.row, kX1)), "");
            xs.Add(std::string(table.Read(r.row, kX2)), "");
        }
    }
    const double chainOffset = kChainOffset / scale;
    Chain(SortedDistinct(ys), at, "H", [&](double y) { return v.ScreenY(y); },
          [&](double from, double to, std::string l, double m1, double m2) {
              out.push_back({hx, from, hx, to, place.heightsSide * chainOffset, std::move(l), m1,
                             m2, at.unit});
          });
    Chain(SortedDistinct(xs), at, "W", [&](double x) { return v.ScreenX(x); },
          [&](double from, double to, std::string l, double m1, double m2) {
              out.push_back({from, wy, to, wy, place.widthsSide * chainOffset, std::move(l), m1, m2,
                             at.unit});
          });

    // An arched head's rise with its radius, a round window's radius: beside the frame, from
    // the crown down to the springing (the centre).
    for (const UnitRow& r : rows) {
        if (table.Read(r.row, kFrameShape).empty()) continue;
        const std::optional<CurvedOutline> o = OutlineOfRow(table, r.row);
        if (!o) continue;
        const double low = o->round ? o->cy : o->springY;
        const std::string radius = "R" + LengthText(0, o->r);
        const std::string label = letters ? (o->round ? "R" : "F R")
                                  : o->round ? radius
                                             : LengthText(o->top, low) + " " + radius;
        // On the side away from the heights.
        const double side = place.heightsSide < 0 ? 1 : -1;
        const double x = side > 0 ? v.ScreenX(o->right) + half : v.ScreenX(o->left) - half;
        const double top = v.ScreenY(o->top), bottom = v.ScreenY(low);
        out.push_back({x, top - half, x, bottom, side * kOverallOffset / scale, label, top, bottom, at.unit});
    }
}

// The units' boxes on the view, found by area through a grid, so that a drawing of many units
// asks each unit's neighbours only.
class UnitBoxes {
public:
    void Add(const Box& b) {
        boxes_.push_back({std::min(b.xmin, b.xmax), std::min(b.ymin, b.ymax),
                          std::max(b.xmin, b.xmax), std::max(b.ymin, b.ymax)});
    }
    const Box& operator[](std::size_t i) const { return boxes_[i]; }
    std::size_t Size() const { return boxes_.size(); }
    void Index(double reach) {
        double sum = 0;
        for (const Box& b : boxes_) sum += (b.xmax - b.xmin) + (b.ymax - b.ymin);
        // About a unit across, and not so small that a dimension's band covers many cells.
        cell_ = std::max(sum / (2.0 * double(std::max<std::size_t>(boxes_.size(), 1))), reach / 4);
        if (!std::isfinite(cell_) || cell_ < 1) cell_ = 1;
        firstCell_.resize(boxes_.size());
        // Units drawn over one another (a copy left in place) stand in the way as one: only
        // the first of equal boxes is listed.
        std::vector<std::size_t> order(boxes_.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        auto key = [&](std::size_t i) {  // by the bits, which order even a NaN
            const Box& b = boxes_[i];
            auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
            return std::tuple(bits(b.xmin), bits(b.ymin), bits(b.xmax), bits(b.ymax), i);
        };
        std::sort(order.begin(), order.end(), [&](auto a, auto b) { return key(a) < key(b); });
        for (std::size_t k = 0; k < order.size(); ++k)
            if (k == 0 || !(boxes_[order[k]] == boxes_[order[k - 1]])) listed_.push_back(order[k]);
        std::sort(listed_.begin(), listed_.end());
        for (std::size_t i : listed_) {
            if (!Gridded(boxes_[i])) {
                huge_.push_back(i);
                continue;
            }
            firstCell_[i] = {Cell(boxes_[i].xmin), Cell(boxes_[i].ymin)};
            for (long long cx = Cell(boxes_[i].xmin); cx <= Cell(boxes_[i].xmax); ++cx)
                for (long long cy = Cell(boxes_[i].ymin); cy <= Cell(boxes_[i].ymax); ++cy)
                    grid_[Key(cx, cy)].push_back(i);
        }
    }
    // Each box (other than `self`) that overlaps `area`, once: a box listed in several cells is
    // taken in the first of them that the area covers.
    template <class F>
    void Overlapping(const Box& area, std::size_t self, F&& f) const {
        auto visit = [&](std::size_t i) {
            if (!(boxes_[i] == boxes_[self]) && Overlaps(boxes_[i], area)) f(boxes_[i]);
        };
        if (!Gridded(area) || Cells(area) > double(listed_.size())) {
            for (std::size_t i : listed_) visit(i);
            return;
        }
        for (std::size_t i : huge_) visit(i);
        const long long x0 = Cell(area.xmin), y0 = Cell(area.ymin);
        for (long long cx = x0; cx <= Cell(area.xmax); ++cx)
            for (long long cy = y0; cy <= Cell(area.ymax); ++cy)
                if (auto it = grid_.find(Key(cx, cy)); it != grid_.end())
                    for (std::size_t i : it->second)
                        if (std::max(firstCell_[i].first, x0) == cx &&
                            std::max(firstCell_[i].second, y0) == cy)
                            visit(i);
    }
    static bool Overlaps(const Box& a, const Box& b) {
        return a.xmin < b.xmax && b.xmin < a.xmax && a.ymin < b.ymax && b.ymin < a.ymax;
    }

private:
    static long long Key(long long cx, long long cy) { return cx * 1000003LL + cy; }
    long long Cell(double v) const { return static_cast<long long>(std::floor(v / cell_)); }
    double Cells(const Box& b) const {
        return (std::floor(b.xmax / cell_) - std::floor(b.xmin / cell_) + 1) *
               (std::floor(b.ymax / cell_) - std::floor(b.ymin / cell_) + 1);
    }
    // Finite and spread over few enough cells to be listed in each.
    bool Gridded(const Box& b) const {
        const double limit = 1e12;
        for (double v : {b.xmin, b.ymin, b.xmax, b.ymax})
            if (!(std::fabs(v / cell_) < limit)) return false;
        return Cells(b) <= 64;
    }
    std::vector<Box> boxes_;
    std::unordered_map<long long, std::vector<std::size_t>> grid_;
    std::vector<std::size_t> huge_;
    std::vector<std::size_t> listed_;  // the first of each group of equal boxes, ascending
    std::vector<std::pair<long long, long long>> firstCell_;  // of each gridded box
    double cell_ = 1;
};

// How many units in a row a unit's dimensions stand out past at most; beyond them they stay
// where the last step put them.
constexpr std::size_t kMostHops = 8;

// A unit's dimensions keep off the other units: where the heights (widths) on the right
// (below) would run over another unit they go to the left (above); where that side is taken
// too they draw closer to fit the gap before the nearer unit, and where the units touch they
// stand out past the units in the way.
Placement PlaceAwayFromOthers(const UnitBoxes& boxes, std::size_t self, double half,
                              double scale) {
    const Box& b = boxes[self];
    const double reachH = 1.5 * kOverallOffset / scale, reachW = 1.2 * kOverallOffset / scale;
    const double narrowest = kChainOffset / scale / 3;
    const Box own{b.xmin - half, b.ymin - half, b.xmax + half, b.ymax + half};
    // The box around every unit that enters `area` along the way the dimensions stand out
    // (`acrossY`: the area spans the unit's height, so a unit counts when it enters the area's
    // x range and meets its y range, touching included: an extension line would run along its
    // edge). Units lying over this one cannot be kept off and are not counted.
    auto inTheWay = [&](const Box& area, bool acrossY) {
        std::optional<Box> met;
        const double touch = 1e-6 * (reachH + std::fabs(area.xmax) + std::fabs(area.ymax));
        const Box wide{area.xmin - touch, area.ymin - touch, area.xmax + touch, area.ymax + touch};
        boxes.Overlapping(wide, self, [&](const Box& o) {
            if (UnitBoxes::Overlaps(o, b)) return;
            const bool enters = acrossY ? o.xmin < area.xmax && area.xmin < o.xmax &&
                                              o.ymin <= area.ymax && area.ymin <= o.ymax
                                        : o.ymin < area.ymax && area.ymin < o.ymax &&
                                              o.xmin <= area.xmax && area.xmin <= o.xmax;
            if (!enters) return;
            if (!met) met = o;
            met->xmin = std::min(met->xmin, o.xmin), met->ymin = std::min(met->ymin, o.ymin);
            met->xmax = std::max(met->xmax, o.xmax), met->ymax = std::max(met->ymax, o.ymax);
        });
        return met;
    };
    // The heights' place; the widths' is found the same way with x and y exchanged.
    struct Side {
        double at, side;
    };
    auto placeGroup = [&](bool heights) {
        auto t = [heights](const Box& x) { return heights ? x : Box{x.ymin, x.xmin, x.ymax, x.xmax}; };
        const Box tb = t(b), to = t(own);
        const double reach = heights ? reachH : reachW;
        auto way = [&](const Box& area) {
            std::optional<Box> met = inTheWay(t(area), heights);
            if (met) met = t(*met);
            return met;
        };
        Side s{tb.xmax, 1};
        const auto after = way({to.xmax, tb.ymin, tb.xmax + reach, tb.ymax});
        if (!after) return s;
        const auto before = way({tb.xmin - reach, tb.ymin, to.xmin, tb.ymax});
        const double afterGap = after->xmin - half - to.xmax,
                     beforeGap = before ? to.xmin - before->xmax - half : 0;
        if (!before) {
            s = {tb.xmin, -1};
        } else if (afterGap >= narrowest) {
            s.side = afterGap / reach;
        } else if (beforeGap >= narrowest) {
            s = {tb.xmin, -beforeGap / reach};
        } else {
            for (std::size_t step = 0; step < std::min(boxes.Size(), kMostHops); ++step) {
                const auto met = way({std::max(s.at, to.xmax), tb.ymin, s.at + reach, tb.ymax});
                if (!met || met->xmax + half <= s.at) break;
                s.at = met->xmax + half;
            }
        }
        return s;
    };
    const Side h = placeGroup(true), w = placeGroup(false);
    Placement p{h.at, h.side, w.at, w.side};
    return p;
}

}  // namespace

bool IsLetterMode(const DrawingState& state) { return state.dimensionMode != kDigitDimensions; }

// Units are found by grouping the rows once rather than scanning the table for every number
// up to the greatest one, so a stray large number costs nothing.
std::vector<Dimension> ComputeDimensions(const EntityTable& table, const ViewTransform& view,
                                         bool letterMode, bool toScale) {
    std::vector<Dimension> out;
    const int n = table.RowCount();
    if (n < 2) return out;

    // A Text row keeps its words in the UnitNo column; whatever they say, it belongs to no
    // unit, or a label "1" under a window would stretch that window's dimensions.
    const std::string textCode = TypeCodeText(EntityType::Text);
    auto isText = [&](int row) { return table.Read(row, kTypeCode) == textCode; };

    // The greatest UnitNo read as a real, truncated, bounds the unit numbers.
    double greatest = 0;
    for (int i = 1; i < n; ++i)
        if (!isText(i)) greatest = std::max(greatest, ReadReal(table.Read(i, kUnitNo)));
    const long long lastUnit = TruncToInt(greatest);
    if (lastUnit < 1) return out;

    std::vector<std::pair<long long, int>> members;  // (unit, row), rows in table order
    for (int i = 1; i < n; ++i) {
        if (isText(i)) continue;
        std::optional<long long> unit = UnitOfText(table.Read(i, kUnitNo));
        if (unit && *unit <= lastUnit) members.emplace_back(*unit, i);
    }
    std::sort(members.begin(), members.end());

    struct Unit {
        long long number;
        std::vector<UnitRow> rows;
    };
    std::vector<Unit> units;
    for (std::size_t at = 0; at < members.size();) {
        Unit& u = units.emplace_back(Unit{members[at].first, {}});
        for (; at < members.size() && members[at].first == u.number; ++at) {
            const int r = members[at].second;
            u.rows.push_back({r, table.ReadReal(r, kX1), table.ReadReal(r, kY1),
                              table.ReadReal(r, kX2), table.ReadReal(r, kY2)});
        }
    }
    const double half = toScale ? 0 : kScreenProfileHalf, scale = view.ViewScale();
    UnitBoxes boxes;
    for (const Unit& u : units) {
        const Box mm = UnitBox(u.rows);
        boxes.Add({view.ScreenX(mm.xmin), view.ScreenY(mm.ymin), view.ScreenX(mm.xmax),
                   view.ScreenY(mm.ymax)});
    }
    if (units.size() > 1) boxes.Index(1.5 * kOverallOffset / scale);
    for (std::size_t i = 0; i < units.size(); ++i) {
        const Box mm = UnitBox(units[i].rows);
        Placement place{view.ScreenX(mm.xmax), 1, view.ScreenY(mm.ymax), 1};
        if (units.size() > 1) {
            const Placement away = PlaceAwayFromOthers(boxes, i, half, scale);
            // Moved off the default side only; the stored (possibly reversed) edge otherwise.
            if (away.heightsSide < 0 || away.heightsAt != boxes[i].xmax) place.heightsAt = away.heightsAt;
            if (away.widthsSide < 0 || away.widthsAt != boxes[i].ymax) place.widthsAt = away.widthsAt;
            place.heightsSide = away.heightsSide;
            place.widthsSide = away.widthsSide;
        }
        DimensionUnit(table, units[i].rows, {view, letterMode, half, units[i].number}, place, out);
    }
    return out;
}

void LabelRoom::Place(double& x, double& y, double w, double h, bool down) {
    // Moving only forward, past the box it meets, ends after at most one step a placed box.
    for (std::size_t step = 0; step <= placed_.size(); ++step) {
        const auto met = std::find_if(placed_.begin(), placed_.end(), [&](const Box& b) {
            return x < b.right && b.left < x + w && y < b.bottom && b.top < y + h;
        });
        if (met == placed_.end()) break;
        // Side by side a blank's width apart, so two numbers never read as one.
        if (down)
            y = met->bottom + 2;
        else
            x = met->right + kLabelCharWidth;
    }
    placed_.push_back({x, y, x + w, y + h});
}

void DrawDimension(Canvas& canvas, double x1, double y1, double x2, double y2, double offset,
                   const std::string& label, LabelRoom* room) {
    auto near0 = [](double v) { return std::fabs(v) <= kRealTolerance; };
    // Ends on an axis mark a unit without rows. A dimension moved to the left of (or above) a
    // unit stands on the unit's own edge, which may lie on the axis, and is drawn.
    if (offset >= 0 && near0(x1 - x2) && near0(x1)) return;
    if (offset >= 0 && near0(y1 - y2) && near0(y2)) return;

    canvas.SetTextBackground(kLabelBackground);
    canvas.SetTextColor(0);
    canvas.SetPenColor(kDimensionPen);
    canvas.SetPenWidth(1);
    canvas.SetPenStyle(PenStyle::Solid);
    canvas.SetFont("宋体", 9);

    // The screen snaps to its pixels; paper keeps the true ends and measures the label in the
    // font it prints with, which may be wider than the screen's character cells.
    const bool paper = canvas.MeasuresToScale();
    auto t = [paper](double v) { return paper ? v : double(PixelOf(v)); };
    // Labels are digits, signs, points and letters: one byte per character in any encoding.
    double w = t(2.0 * static_cast<double>(label.size()));
    double labelWidth = kLabelCharWidth * static_cast<double>(label.size());
    double labelHeight = kLabelHeight;
    if (paper) {
        QFont font = MakeFont("宋体", 9);
        font.setStyleStrategy(QFont::PreferAntialias);
        const QFontMetricsF metrics(font);
        labelWidth = metrics.horizontalAdvance(QString::fromStdString(label));
        labelHeight = metrics.height();
        w = labelWidth / 2;
    }
    // A label that would spill over its segment's ends goes just past the second end instead,
    // so the labels of a short segment and its neighbour (a splice's seam) stay apart.
    if (std::fabs(y2 - y1) > kRealTolerance) {
        // Vertical, to the right of the points; the arrows open inwards from both ends.
        const double p = x1 + offset, q = x2 + offset, gap = offset < 0 ? -5 : 5;
        canvas.DrawLine(t(x1 + gap), t(y1), t(p), t(y1));
        canvas.DrawLine(t(x2 + gap), t(y2), t(q), t(y2));
        canvas.DrawLine(t(p), t(y1), t(q), t(y2));
        canvas.DrawLine(t(p), t(y1), t(p + 3), t(y1 + 10));
        canvas.DrawLine(t(p), t(y1), t(p - 3), t(y1 + 10));
        canvas.DrawLine(t(q), t(y2), t(q + 3), t(y2 - 10));
        canvas.DrawLine(t(q), t(y2), t(q - 3), t(y2 - 10));
        const double top = (y1 + y2) / 2 - 2;
        const bool fits = top >= std::min(y1, y2) && top + labelHeight <= std::max(y1, y2);
        double x = t((p + q) / 2 - w), y = fits ? t(top) : t(std::max(y1, y2)) + 2;
        if (room) room->Place(x, y, labelWidth, labelHeight, true);
        canvas.SetWritePosition(x, y);
    } else {
        // Horizontal, below the points.
        const double p = y1 + offset, q = y2 + offset, gap = offset < 0 ? -5 : 5;
        canvas.DrawLine(t(x1), t(y1 + gap), t(x1), t(p));
        canvas.DrawLine(t(x2), t(y2 + gap), t(x2), t(q));
        canvas.DrawLine(t(x1), t(p), t(x2), t(q));
        canvas.DrawLine(t(x1), t(p), t(x1 + 10), t(p + 3));
        canvas.DrawLine(t(x1), t(p), t(x1 + 10), t(p - 3));
        canvas.DrawLine(t(x2), t(q), t(x2 - 10), t(q + 3));
        canvas.DrawLine(t(x2), t(q), t(x2 - 10), t(q - 3));
        const double left = (x1 + x2) / 2 - w;
        const bool fits = left >= std::min(x1, x2) && left + labelWidth <= std::max(x1, x2);
        double x = fits ? t(left) : t(std::max(x1, x2)) + 2, y = t((p + q) / 2 - 6);
        if (room) room->Place(x, y, labelWidth, labelHeight, false);
        canvas.SetWritePosition(x, y);
    }
    // The opaque background covers the dimension line behind the label.
    canvas.WriteText(label);
}

void DrawDimensions(Canvas& canvas, const std::vector<Dimension>& dimensions) {
    LabelRoom room;
    long long unit = 0;
    for (const Dimension& d : dimensions) {
        if (d.unit != unit) room.Clear(), unit = d.unit;
        DrawDimension(canvas, d.x1, d.y1, d.x2, d.y2, d.offset, d.label, &room);
    }
}

void AnnotateDimensions(const EntityTable& table, const DrawingState& state, Canvas& canvas) {
    DrawDimensions(canvas, ComputeDimensions(table, state.view, IsLetterMode(state),
                                             canvas.MeasuresToScale()));
}

}  // namespace kandrel
