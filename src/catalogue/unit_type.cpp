/*
 * Turns a recursive Layout (a pane split by mullions or transoms into parts, down to panes
 * carrying an opening symbol) into the rows of a whole unit, and back. BuildUnit checks the
 * overall size and frame head, then walks the layout depth first, using Divide to turn each
 * division text into part sizes and emitting the frame, each division's bars and each leaf's
 * symbol row. DescribeUnit goes the other way, reading one drawn unit's frame, bars and symbols
 * into a Layout whose texts come from DivisionText. The JSON readers apply the same part-count and
 * depth limits, so a described unit reads back.
 */
#include "catalogue/unit_type.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>

#include "document/frame_shape.h"
#include "document/number_text.h"

namespace kandrel::catalogue {

namespace {

constexpr double kTolerance = 0.5;  // mm: bars placed by hand meet their panes within this
// Most parts a single division may have; DescribeUnit and ReadLayout both enforce it.
constexpr int kMostParts = 20;
// DescribeUnit refuses a division at depth 6 and ReadLayout refuses any object deeper than 6, so
// both allow divisions at depths 0 to 5 and leaves down to 6.
constexpr int kDeepest = 6;
// TypesFromJson refuses a document whose kind differs or whose version is below 1 or above
// kJsonVersion.
constexpr const char* kJsonKind = "kandrel-unit-types";
constexpr int kJsonVersion = 1;

// Strips only spaces and tabs at both ends; all-blank text gives an empty string.
std::string Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// The whole text must be one finite number; from_chars takes no leading space or plus sign, so
// "600" reads but "+600" and "600mm" do not.
std::optional<double> Number(const std::string& text) {
    double v = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, v);
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(v)) return std::nullopt;
    return v;
}

// One item of a division text: a size in millimetres or a weighted share of the rest.
struct Item {
    // Millimetres for a size, the weight for a share; always above zero once Items accepts it.
    double value = 0;
    bool share = false;
};

// The items, or the reason they cannot be read; empty text gives no items (equal parts).
std::vector<Item> Items(const std::string& divisions, int count, const std::string& what,
                        std::string& error) {
    std::vector<Item> items;
    // Full-width characters are folded first, then the text is trimmed; blank text means equal
    // parts and returns no items and no error.
    const std::string text = Trim(FoldFullWidth(divisions));
    if (text.empty()) return items;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        // On the last item comma is npos, and substr clamps the oversized length to the end of the
        // text.
        const std::string item = Trim(std::string_view(text).substr(start, comma - start));
        Item parsed;
        if (!item.empty() && item.back() == '*') {
            parsed.share = true;
            const std::string weight = Trim(item.substr(0, item.size() - 1));
            // A bare * has weight 1 and "2*" has 2; an unreadable number becomes -1 so the check
            // below rejects it.
            const std::optional<double> w = weight.empty() ? std::optional<double>(1) : Number(weight);
            parsed.value = w ? *w : -1;
        } else {
            const std::optional<double> size = Number(item);
            parsed.value = size ? *size : -1;
        }
        // The negated test refuses zero as well, so "0*", "-5" and the empty item between ",," all
        // fail here.
        if (!(parsed.value > 0)) {
            error = what + "中的“" + item + "”不是尺寸：请写毫米数（如 600）、* 或 2*。";
            return {};
        }
        items.push_back(parsed);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // Only the count is checked here; sums against a total wait for Divide.
    if (static_cast<int>(items.size()) != count) {
        error = what + "应有" + FormatInt(count) + "项（用逗号分开），现有" +
                FormatInt(static_cast<long long>(items.size())) + "项。";
        return {};
    }
    return items;
}

// Rounded to one decimal, halves away from zero, for the messages.
std::string Mm(double v) { return FormatReal(RoundHalfAway(v, 1)); }

// Why a head does not fit the box, or empty.
std::string HeadProblem(const std::string& head, double width, double height) {
    const FrameShape shape = ParseFrameShape(head);
    switch (shape.head) {
        case FrameHead::Segment:
            // The rise may reach half the width (with 1e-9 slack) but must stay below the height;
            // at width 900 the limit is 450 mm.
            if (shape.rise > width / 2 + 1e-9 || shape.rise >= height)
                return "拱高" + Mm(shape.rise) + "毫米太大：不能超过宽度的一半（" + Mm(width / 2) +
                       "），并须小于高度。";
            return {};
        case FrameHead::Semicircle:
            // The height must exceed half the width; at width 1200 it must be over 600 mm.
            if (width / 2 >= height) return "半圆顶的高度必须大于宽度的一半（" + Mm(width / 2) + "毫米）。";
            return {};
        case FrameHead::Round:
            if (std::fabs(width - height) > 0.05) return "圆窗的宽度和高度必须相同。";
            return {};
        // Any other parsed head kind is refused as an invalid description.
        default: return "外框的弧顶描述“" + head + "”无效。";
    }
}

}  // namespace

const std::vector<SymbolChoice>& SymbolChoices() {
    // BuildUnit casts these codes straight to entity types, and DescribeUnit reads symbols back
    // from types 3 to 10; kNoSymbol has a name too, so a pane without a symbol passes SymbolName's
    // check.
    static const std::vector<SymbolChoice> choices = {
        {5, "固定"},        {3, "左开"},        {4, "右开"}, {7, "上悬"}, {6, "下悬"},
        {8, "推拉（两扇）"}, {9, "推拉（四扇）"}, {10, "对开"}, {kNoSymbol, "无符号"},
    };
    return choices;
}

const char* SymbolName(int code) {
    for (const SymbolChoice& c : SymbolChoices())
        if (c.code == code) return c.name;
    // An unknown code gives an empty name, which ReadLayout uses to reject the code.
    return "";
}

const std::vector<UnitType>& BuiltinTypes() {
    // Leaves are marked vertical, the value ReadLayout and DescribeUnit give every leaf, so
    // built-in layouts compare equal after a JSON round trip.
    auto leaf = [](int symbol) { return Layout{symbol, true, "", {}, {}}; };
    auto split = [](bool vertical, std::string divisions, std::vector<Layout> parts) {
        return Layout{kNoSymbol, vertical, std::move(divisions), std::move(parts), {}};
    };
    auto headed = [](Layout layout, const char* head) {
        layout.head = head;
        return layout;
    };
    // Built once on first call, every entry flagged built-in. E.g. 带亮子的门 with "*,2100" at 2600 mm
    // high gives a 500 mm fixed light above a 2100 mm door.
    static const std::vector<UnitType> types = {
        {"固定窗", leaf(5), 1200, 1200, true},
        {"单扇平开窗", leaf(3), 700, 1200, true},
        {"双扇平开窗", split(true, "", {leaf(3), leaf(4)}), 1500, 1400, true},
        {"三扇平开窗", split(true, "", {leaf(3), leaf(5), leaf(4)}), 2100, 1500, true},
        {"上悬+固定", split(false, "500,*", {leaf(7), leaf(5)}), 1200, 1600, true},
        {"固定+平开（上下）", split(false, "500,*", {leaf(5), leaf(3)}), 900, 1800, true},
        {"两扇推拉窗", leaf(8), 1500, 1400, true},
        {"四扇推拉窗", leaf(9), 2400, 1500, true},
        {"门", leaf(3), 900, 2100, true},
        {"带亮子的门", split(false, "*,2100", {leaf(5), leaf(3)}), 900, 2600, true},
        {"对开门", leaf(10), 1500, 2100, true},
        {"弧顶平开窗", headed(leaf(3), "A300"), 900, 1500, true},
        {"半圆顶固定窗", headed(leaf(5), "S"), 1200, 1500, true},
        {"半圆亮子双扇平开窗", headed(split(false, "600,*", {leaf(5), split(true, "", {leaf(3), leaf(4)})}), "S"),
         1200, 2000, true},
        {"圆窗", headed(leaf(5), "O"), 900, 900, true},
    };
    return types;
}

Division Divide(const std::string& divisions, int count, double total, const std::string& what) {
    Division d;
    const std::vector<Item> items = Items(divisions, count, what, d.error);
    if (!d.error.empty()) return d;
    if (items.empty()) {
        // No items means equal parts, e.g. 1500 in 2 gives 750 and 750.
        d.sizes.assign(static_cast<size_t>(count), total / count);
    } else {
        double fixed = 0, weights = 0;
        for (const Item& i : items) (i.share ? weights : fixed) += i.value;
        // With only fixed sizes they must add up to the total within 0.05 mm; they are then used
        // as written, not scaled.
        if (weights == 0 && std::fabs(fixed - total) > 0.05) {
            d.error = what + "的尺寸之和" + Mm(fixed) + "毫米不等于所分的" + Mm(total) +
                      "毫米；可把其中一项写成 * 取余下的尺寸。";
            return d;
        }
        const double rest = total - fixed;
        // Shares split what the fixed sizes leave by weight: "500,*" over 1600 gives 500 and 1100,
        // and "600,2*,*" over 1800 gives 600, 800 and 400.
        for (const Item& i : items) d.sizes.push_back(i.share ? rest * i.value / weights : i.value);
    }
    // Fixed sizes above the total leave a negative rest, so the shares fall below the minimum and
    // are caught here too; on failure the sizes are cleared.
    for (size_t k = 0; k < d.sizes.size(); ++k)
        if (d.sizes[k] < kSmallestPane - 1e-9) {
            d.error = what + "的第" + FormatInt(static_cast<long long>(k + 1)) + "格只有" +
                      Mm(d.sizes[k]) + "毫米，每格至少" + Mm(kSmallestPane) + "毫米。";
            d.sizes.clear();
            return d;
        }
    return d;
}

std::string DivisionCaption(const Layout& division) {
    return std::string(division.vertical ? "宽度分格" : "高度分格") + "（" +
           FormatInt(static_cast<long long>(division.parts.size())) + "格）";
}

Built BuildUnit(const Layout& layout, double width, double height) {
    Built built;
    // NaN fails every comparison, so isfinite is needed to refuse it along with sizes outside
    // kSmallestPane to kLargestSide.
    for (auto [size, name] : {std::pair{width, "宽度"}, std::pair{height, "高度"}})
        if (!std::isfinite(size) || size < kSmallestPane || size > kLargestSide) {
            built.error = std::string(name) + "必须在" + Mm(kSmallestPane) + "到" +
                          Mm(kLargestSide) + "毫米之间。";
            return built;
        }
    // The head is checked only when present; an empty head is a rectangle.
    if (!layout.head.empty()) {
        built.error = HeadProblem(layout.head, width, height);
        if (!built.error.empty()) return built;
    }
    // The frame is always the first row, the one AppendUnit writes the head to.
    std::vector<BuiltRow> rows{{EntityType::Frame, 0, 0, width, height}};
    std::function<bool(const Layout&, double, double, double, double)> build =
        [&](const Layout& node, double left, double top, double right, double bottom) {
            if (node.Leaf()) {
                // A leaf without a symbol adds no row; a symbol code becomes its entity type
                // directly.
                if (node.symbol != kNoSymbol)
                    rows.push_back({static_cast<EntityType>(node.symbol), left, top, right, bottom});
                return true;
            }
            const double span = node.vertical ? right - left : bottom - top;
            // Errors are labelled with the division's caption, e.g. "宽度分格（2格）".
            const Division d = Divide(node.divisions, static_cast<int>(node.parts.size()), span,
                                      DivisionCaption(node));
            if (!d.error.empty()) {
                built.error = d.error;
                return false;
            }
            std::vector<double> edges{node.vertical ? left : top};
            for (double s : d.sizes) edges.push_back(edges.back() + s);
            // Summing sizes can miss the far edge by rounding or by the 0.05 mm Divide allows;
            // snapping it makes the last part end exactly on the pane edge.
            edges.back() = node.vertical ? right : bottom;  // no drift at the far edge
            // Only interior edges get a bar, spanning the whole pane; e.g. equal halves of 1500 x
            // 1400 give one mullion at x 750 from 0 to 1400.
            for (size_t k = 1; k + 1 < edges.size(); ++k)
                rows.push_back(node.vertical
                                   ? BuiltRow{EntityType::Mullion, edges[k], top, edges[k], bottom}
                                   : BuiltRow{EntityType::Transom, left, edges[k], right, edges[k]});
            // Parts are built after their bars, so an inner bar always follows the bar that bounds
            // its pane.
            for (size_t k = 0; k < node.parts.size(); ++k) {
                const bool ok = node.vertical
                                    ? build(node.parts[k], edges[k], top, edges[k + 1], bottom)
                                    : build(node.parts[k], left, edges[k], right, edges[k + 1]);
                if (!ok) return false;
            }
            return true;
        };
    // On any failure the collected rows are dropped, so the result holds either rows or an error.
    if (build(layout, 0, 0, width, height)) built.rows = std::move(rows);
    return built;
}

// Divisions only, parent before its parts; the pointers point into the layout and stay valid only
// while no parts vector in it is resized.
std::vector<Layout*> Divisions(Layout& layout) {
    std::vector<Layout*> out;
    if (layout.Leaf()) return out;
    out.push_back(&layout);
    for (Layout& part : layout.parts)
        for (Layout* d : Divisions(part)) out.push_back(d);
    return out;
}

// Leaves in part order, with the same pointer rule as Divisions.
std::vector<Layout*> Leaves(Layout& layout) {
    if (layout.Leaf()) return {&layout};
    std::vector<Layout*> out;
    for (Layout& part : layout.parts)
        for (Layout* l : Leaves(part)) out.push_back(l);
    return out;
}

std::string DivisionText(const std::vector<double>& sizes, bool proportional) {
    // Empty sizes, or sizes all within 0.05 mm of the first, give empty text, which means equal
    // parts.
    if (sizes.empty()) return {};
    const bool equal = std::all_of(sizes.begin(), sizes.end(), [&](double s) {
        return std::fabs(s - sizes.front()) < 0.05;
    });
    if (equal) return {};
    // Fixed sizes leave the largest part to take what the others leave, so the type still fits
    // any overall size.
    const size_t rest = static_cast<size_t>(std::max_element(sizes.begin(), sizes.end()) - sizes.begin());
    std::string text;
    for (size_t k = 0; k < sizes.size(); ++k) {
        if (k) text += ",";
        text += proportional ? Mm(sizes[k]) + "*" : k == rest ? "*" : Mm(sizes[k]);
    }
    return text;
}

std::optional<Layout> DescribeUnit(const EntityTable& t, int unitNo, bool proportional,
                                   std::string& error, double* width, double* height) {
    struct Box {
        double left, top, right, bottom;
    };
    // Rows are matched by comparing the unit column's text with the number formatted the same way.
    const std::string unitText = FormatInt(unitNo);
    std::vector<Box> frames, mullions, transoms;
    std::vector<std::pair<int, Box>> symbols;
    std::string head;
    for (int r = 1; r < t.RowCount(); ++r) {
        if (t.Read(r, kUnitNo) != unitText) continue;
        const std::string_view code = t.Read(r, kTypeCode);
        if (code == "17") continue;
        const double x1 = t.ReadReal(r, kX1), y1 = t.ReadReal(r, kY1);
        const double x2 = t.ReadReal(r, kX2), y2 = t.ReadReal(r, kY2);
        // Boxes are normalised so left ≤ right and top ≤ bottom however the row was drawn.
        const Box b{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
        const int type = ReadInt(code);
        // Only a code 0 frame supplies the head; -1 and -2 rows count as frames but leave the head
        // empty.
        if (code == "0") frames.push_back(b), head = FrameShapeText(FrameShapeOf(t, r));
        else if (code == "1") mullions.push_back(b);
        else if (code == "2") transoms.push_back(b);
        else if (code == "-1" || code == "-2") frames.push_back(b);
        else if (type >= 3 && type <= 10 && FormatInt(type) == code) symbols.emplace_back(type, b);
    }
    if (frames.empty()) {
        error = "第" + unitText + "樘没有外框。";
        return std::nullopt;
    }
    if (frames.size() > 1) {
        error = "第" + unitText + "樘由几个外框拼接而成，只能把单个外框的门窗存为类型。";
        return std::nullopt;
    }
    const Box frame = frames.front();
    // Both frame sides must reach the minimum pane size.
    if (frame.right - frame.left < kSmallestPane || frame.bottom - frame.top < kSmallestPane) {
        error = "第" + unitText + "樘的外框太小。";
        return std::nullopt;
    }
    auto near = [](double a, double b) { return std::fabs(a - b) <= kTolerance; };
    std::function<std::optional<Layout>(const Box&, int)> describe =
        [&](const Box& r, int depth) -> std::optional<Layout> {
        // Mullions are tried first: a pane fully crossed by both kinds becomes a vertical
        // division, and the transoms are found again inside each part.
        for (bool vertical : {true, false}) {
            std::vector<double> cuts;
            for (const Box& b : vertical ? mullions : transoms) {
                const double at = vertical ? b.left : b.top;
                const double lo = vertical ? r.left : r.top, hi = vertical ? r.right : r.bottom;
                // A bar cuts the pane only if it spans the pane's whole extent and lies more than
                // 0.5 mm inside it; bars within 0.5 mm of a cut already found count once.
                const bool spans = vertical ? b.top <= r.top + kTolerance && b.bottom >= r.bottom - kTolerance
                                            : b.left <= r.left + kTolerance && b.right >= r.right - kTolerance;
                if (spans && at > lo + kTolerance && at < hi - kTolerance &&
                    std::none_of(cuts.begin(), cuts.end(), [&](double c) { return near(c, at); }))
                    cuts.push_back(at);
            }
            if (cuts.empty()) continue;
            // These limits match ReadLayout's, so whatever is described here also reads back from
            // JSON.
            if (depth >= kDeepest || cuts.size() + 1 > kMostParts) {
                error = "第" + unitText + "樘的分格太多，不能存为类型。";
                return std::nullopt;
            }
            std::sort(cuts.begin(), cuts.end());
            Layout node{kNoSymbol, vertical, "", {}, {}};
            std::vector<double> edges{vertical ? r.left : r.top};
            edges.insert(edges.end(), cuts.begin(), cuts.end());
            edges.push_back(vertical ? r.right : r.bottom);
            std::vector<double> sizes;
            // Each part's box is described in turn; one failure fails the whole unit.
            for (size_t k = 0; k + 1 < edges.size(); ++k) {
                sizes.push_back(edges[k + 1] - edges[k]);
                const Box part = vertical ? Box{edges[k], r.top, edges[k + 1], r.bottom}
                                          : Box{r.left, edges[k], r.right, edges[k + 1]};
                std::optional<Layout> inner = describe(part, depth + 1);
                if (!inner) return std::nullopt;
                node.parts.push_back(std::move(*inner));
            }
            node.divisions = DivisionText(sizes, proportional);
            return node;
        }
        // No bar crosses the whole pane: a bar that ends inside it cannot be a division.
        for (bool vertical : {true, false})
            for (const Box& b : vertical ? mullions : transoms) {
                // A bar whose midpoint lies inside the pane yet does not cross it makes the pane
                // undescribable; bars on the pane's own edges are not inside and pass.
                const double mx = (b.left + b.right) / 2, my = (b.top + b.bottom) / 2;
                if (mx > r.left + kTolerance && mx < r.right - kTolerance &&
                    my > r.top + kTolerance && my < r.bottom - kTolerance) {
                    error = "第" + unitText + "樘有不贯通窗格的" + (vertical ? "竖梃" : "横梃") +
                            "，不能存为类型。";
                    return std::nullopt;
                }
            }
        Layout leaf{kNoSymbol, true, "", {}, {}};
        // A symbol matches when all four sides meet the pane within 0.5 mm; if several match, the
        // last row read wins.
        for (const auto& [type, b] : symbols)
            if (near(b.left, r.left) && near(b.top, r.top) && near(b.right, r.right) &&
                near(b.bottom, r.bottom))
                leaf.symbol = type;
        return leaf;
    };
    // Width and height are written only when the description succeeds.
    std::optional<Layout> layout = describe(frame, 0);
    if (layout) {
        layout->head = head;
        if (width) *width = frame.right - frame.left;
        if (height) *height = frame.bottom - frame.top;
    }
    return layout;
}

// --- JSON ------------------------------------------------------------------------------------

namespace {

// Leaves keep only their symbol and divisions only split, text and parts, so a leaf's vertical
// flag is not stored; head appears only when set.
QJsonObject LayoutObject(const Layout& l) {
    QJsonObject o;
    if (!l.head.empty()) o[QStringLiteral("head")] = QString::fromStdString(l.head);
    if (l.Leaf()) {
        o[QStringLiteral("symbol")] = l.symbol;
        return o;
    }
    o[QStringLiteral("split")] = l.vertical ? QStringLiteral("mullions") : QStringLiteral("transoms");
    o[QStringLiteral("divisions")] = QString::fromStdString(l.divisions);
    QJsonArray parts;
    for (const Layout& p : l.parts) parts.append(LayoutObject(p));
    o[QStringLiteral("parts")] = parts;
    return o;
}

bool ReadLayout(const QJsonValue& v, Layout& out, int depth, std::string& error) {
    if (!v.isObject()) {
        error = "分格描述不是对象";
        return false;
    }
    if (depth > kDeepest) {
        error = "分格层次超过" + FormatInt(kDeepest) + "层";
        return false;
    }
    const QJsonObject o = v.toObject();
    // A split key makes the object a division whatever else it holds; it then needs 2 to
    // kMostParts parts.
    if (o.contains(QStringLiteral("split"))) {
        const QString split = o.value(QStringLiteral("split")).toString();
        if (split != QLatin1String("mullions") && split != QLatin1String("transoms")) {
            error = "分格方向“" + split.toStdString() + "”无效";
            return false;
        }
        const QJsonValue parts = o.value(QStringLiteral("parts"));
        if (!parts.isArray() || parts.toArray().size() < 2 || parts.toArray().size() > kMostParts) {
            error = "分格应有2到" + FormatInt(kMostParts) + "格";
            return false;
        }
        const QJsonValue divisions = o.value(QStringLiteral("divisions"));
        // Absent divisions mean equal parts, since toString on an undefined value gives empty
        // text.
        if (!divisions.isUndefined() && !divisions.isString()) {
            error = "分格尺寸应为文字";
            return false;
        }
        out = Layout{kNoSymbol, split == QLatin1String("mullions"), divisions.toString().toStdString(), {}, {}};
        for (const QJsonValue& p : parts.toArray()) {
            out.parts.emplace_back();
            if (!ReadLayout(p, out.parts.back(), depth + 1, error)) return false;
        }
        std::string itemsError;
        // Checks the divisions text against the part count only; sizes against a total wait for
        // Divide when the unit is built.
        Items(out.divisions, static_cast<int>(out.parts.size()), "分格", itemsError);
        if (!itemsError.empty()) {
            error = itemsError;
            return false;
        }
        return true;
    }
    const QJsonValue symbol = o.value(QStringLiteral("symbol"));
    const double code = symbol.toDouble(-1);
    // The symbol must be a JSON number, a whole one, with a name in SymbolChoices; a missing key
    // reads as -1 and fails.
    if (!symbol.isDouble() || code != std::floor(code) || std::string(SymbolName(static_cast<int>(code))).empty()) {
        error = "开启符号无效";
        return false;
    }
    out = Layout{static_cast<int>(code), true, "", {}, {}};
    return true;
}

// The outermost layout's head, checked.
bool ReadHead(const QJsonValue& v, Layout& out, std::string& error) {
    // Only the outermost object's head is read; heads inside parts are ignored.
    const QJsonValue head = v.toObject().value(QStringLiteral("head"));
    if (head.isUndefined()) return true;
    out.head = head.toString().toStdString();
    // The head must be text that parses to a curved shape; whether it fits the size is left to
    // BuildUnit.
    if (!head.isString() || !ParseFrameShape(out.head).Curved()) {
        error = "外框的弧顶描述无效";
        return false;
    }
    return true;
}

bool ParseObject(const std::string& json, QJsonObject& root, std::string& error) {
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(json), &parse);
    // The message names the byte offset Qt reports.
    if (parse.error != QJsonParseError::NoError) {
        error = "不是有效的JSON（第" + FormatInt(parse.offset) + "个字节附近：" +
                parse.errorString().toStdString() + "）";
        return false;
    }
    if (!doc.isObject()) {
        error = "不是门窗类型文件";
        return false;
    }
    root = doc.object();
    return true;
}

}  // namespace

std::string LayoutToJson(const Layout& layout) {
    // Compact single-line JSON of the layout alone, without kind or version.
    return QJsonDocument(LayoutObject(layout)).toJson(QJsonDocument::Compact).toStdString();
}

std::optional<Layout> LayoutFromJson(const std::string& json, std::string& error) {
    QJsonObject root;
    Layout layout;
    if (!ParseObject(json, root, error) || !ReadLayout(root, layout, 0, error) ||
        !ReadHead(root, layout, error))
        return std::nullopt;
    return layout;
}

// The builtin flag is not written, so types read back are never built-in.
std::string TypesToJson(const std::vector<UnitType>& types) {
    QJsonArray list;
    for (const UnitType& t : types) {
        QJsonObject o;
        o[QStringLiteral("name")] = QString::fromStdString(t.name);
        o[QStringLiteral("width")] = t.width;
        o[QStringLiteral("height")] = t.height;
        o[QStringLiteral("layout")] = LayoutObject(t.layout);
        list.append(o);
    }
    QJsonObject root;
    root[QStringLiteral("kind")] = QString::fromLatin1(kJsonKind);
    root[QStringLiteral("version")] = kJsonVersion;
    root[QStringLiteral("types")] = list;
    return QJsonDocument(root).toJson(QJsonDocument::Indented).toStdString();
}

std::optional<std::vector<UnitType>> TypesFromJson(const std::string& json, std::string& error) {
    QJsonObject root;
    if (!ParseObject(json, root, error)) return std::nullopt;
    if (root.value(QStringLiteral("kind")).toString() != QLatin1String(kJsonKind)) {
        error = "不是门窗类型文件（缺少 \"kind\": \"" + std::string(kJsonKind) + "\"）";
        return std::nullopt;
    }
    // A missing or non-integer version reads as 0 and is refused.
    const int version = root.value(QStringLiteral("version")).toInt(0);
    if (version < 1 || version > kJsonVersion) {
        error = "文件版本" + FormatInt(version) + "不受支持，请升级本程序";
        return std::nullopt;
    }
    const QJsonValue list = root.value(QStringLiteral("types"));
    if (!list.isArray() || list.toArray().isEmpty()) {
        error = "文件中没有门窗类型";
        return std::nullopt;
    }
    std::vector<UnitType> types;
    int index = 0;
    for (const QJsonValue& v : list.toArray()) {
        const std::string where = "第" + FormatInt(++index) + "个类型";
        // A non-object entry becomes an empty object and fails on its missing name.
        const QJsonObject o = v.toObject();
        UnitType t;
        t.name = Trim(o.value(QStringLiteral("name")).toString().toStdString());
        if (t.name.empty()) {
            error = where + "没有名称";
            return std::nullopt;
        }
        // Missing sizes read as -1 and fail the range check below.
        t.width = o.value(QStringLiteral("width")).toDouble(-1);
        t.height = o.value(QStringLiteral("height")).toDouble(-1);
        if (!(t.width >= kSmallestPane && t.width <= kLargestSide && t.height >= kSmallestPane &&
              t.height <= kLargestSide)) {
            error = where + "“" + t.name + "”的宽度或高度无效";
            return std::nullopt;
        }
        std::string why;
        // The layout is checked on its own; whether it divides at this width and height is left to
        // BuildUnit.
        if (!ReadLayout(o.value(QStringLiteral("layout")), t.layout, 0, why) ||
            !ReadHead(o.value(QStringLiteral("layout")), t.layout, why)) {
            error = where + "“" + t.name + "”：" + why;
            return std::nullopt;
        }
        types.push_back(std::move(t));
    }
    return types;
}

int AppendUnit(EntityTable& table, const std::vector<BuiltRow>& rows, double x, double y,
               const UnitProperties& props, const std::string& head) {
    // All the rows share one new unit number.
    const int unitNo = table.NextUnitNo();
    bool headless = true;
    for (const BuiltRow& r : rows) {
        const int row = table.AppendEntity(r.type, x + r.x1, y + r.y1, x + r.x2, y + r.y2, unitNo);
        if (r.type != EntityType::Frame) continue;
        // Every frame row offers its x span to the reference row, which is filled only while
        // empty.
        table.FillReferenceRowIfEmpty(x + r.x1, x + r.x2);
        // The head goes only on the first frame row; BuildUnit makes exactly one frame, and makes
        // it first.
        if (headless && !head.empty()) table.Write(row, kFrameShape, head);
        headless = false;
    }
    if (!props.Empty()) WriteUnitProperties(table, unitNo, props);
    return unitNo;
}

}  // namespace kandrel::catalogue
