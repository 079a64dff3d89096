#include "render/dimensions.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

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

void DimensionUnit(const EntityTable& table, const std::vector<UnitRow>& rows, const Layout& at,
                   std::vector<Dimension>& out) {
    const ViewTransform& v = at.view;
    const Box mm = UnitBox(rows);
    const Box b{v.ScreenX(mm.xmin), v.ScreenY(mm.ymin), v.ScreenX(mm.xmax), v.ScreenY(mm.ymax)};
    const double half = at.profileHalf, scale = v.ViewScale();
    const bool letters = at.letterMode;
    out.push_back({b.xmax, b.ymin - half, b.xmax, b.ymax + half, kOverallOffset / scale,
                   letters ? "H" : LengthText(mm.ymin, mm.ymax), b.ymin, b.ymax, at.unit});
    out.push_back({b.xmin - half, b.ymax, b.xmax + half, b.ymax, kOverallOffset / scale,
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
              out.push_back({b.xmax, from, b.xmax, to, chainOffset, std::move(l), m1, m2, at.unit});
          });
    Chain(SortedDistinct(xs), at, "W", [&](double x) { return v.ScreenX(x); },
          [&](double from, double to, std::string l, double m1, double m2) {
              out.push_back({from, b.ymax, to, b.ymax, chainOffset, std::move(l), m1, m2, at.unit});
          });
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

    std::vector<UnitRow> rows;
    for (std::size_t at = 0; at < members.size();) {
        rows.clear();
        const long long unit = members[at].first;
        for (; at < members.size() && members[at].first == unit; ++at) {
            const int r = members[at].second;
            rows.push_back({r, table.ReadReal(r, kX1), table.ReadReal(r, kY1),
                            table.ReadReal(r, kX2), table.ReadReal(r, kY2)});
        }
        DimensionUnit(table, rows, {view, letterMode, toScale ? 0 : kScreenProfileHalf, unit}, out);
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
    if (near0(x1 - x2) && near0(x1)) return;
    if (near0(y1 - y2) && near0(y2)) return;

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
        const double p = x1 + offset, q = x2 + offset;
        canvas.DrawLine(t(x1 + 5), t(y1), t(p), t(y1));
        canvas.DrawLine(t(x2 + 5), t(y2), t(q), t(y2));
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
        const double p = y1 + offset, q = y2 + offset;
        canvas.DrawLine(t(x1), t(y1 + 5), t(x1), t(p));
        canvas.DrawLine(t(x2), t(y2 + 5), t(x2), t(q));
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
