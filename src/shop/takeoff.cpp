/*
 * Turns each chosen unit of the drawing into cut pieces, glass panes and hardware lines by the
 * rules of its profile series, collecting every failure as a problem or skipped-unit message
 * instead of stopping. `ComputeTakeoff` resolves each unit's series (the copy kept in the drawing
 * first, else the lookup), lists that series' bad rows once, and builds a `UnitContext` that
 * evaluates formulas with the unit's face widths and appends to the shared `Takeoff`. Frames, bars
 * and seams, then panes (sash, glass, bead, leaf hardware), are processed before reinforcement and
 * per-unit or per-piece hardware, which look back over that unit's slice of `pieces`. The rule
 * checks try each formula on fixed sample sizes, and `PiecesOfProfile` merges equal pieces for
 * cutting.
 */
#include "shop/takeoff.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>

#include "document/number_text.h"
#include "document/unit_properties.h"
#include "shop/kept_series.h"
#include "shop/length_formula.h"
#include "shop/unit_geometry.h"

namespace kandrel {

using namespace unit_shape;

namespace {

// Per-unit state: `series` points at the cleaned series local to one loop pass of
// `ComputeTakeoff`, `count` multiplies every quantity, and `common` holds the face widths that
// every formula can use.
struct UnitContext {
    std::string label;
    const ProfileSeries* series;
    int count;
    FormulaValues common;
    Takeoff* out;
    // Keyed by element kind; a failed deduction is cached as nullopt too, so its problem is
    // reported once per unit.
    std::map<std::string, std::optional<double>> deductions;

    std::optional<double> Value(const std::string& formula, FormulaValues values,
                                const std::string& what) {
        // `insert` does not overwrite, so a value the caller passes wins over a common one of the
        // same name.
        values.insert(common.begin(), common.end());
        const FormulaResult r = EvaluateLengthFormula(formula, values);
        if (!r.ok) {
            out->problems.push_back(label + " " + what + "：" + r.error);
            return std::nullopt;
        }
        return r.value;
    }

    std::optional<double> Length(const std::string& formula, const FormulaValues& values,
                                 const std::string& what) {
        const std::optional<double> v = Value(formula, values, what);
        if (!v) return v;
        // Rounded before the check, so 0.04 becomes 0.0 and is rejected, and −0.05 rounds away
        // from zero to −0.1.
        const double mm = RoundHalfAway(*v, 1);
        if (!RealGreater(mm, 0)) {
            out->problems.push_back(label + " " + what + "：公式“" + formula + "”得到的长度 " +
                                    FormatReal(mm) + " 不大于零");
            return std::nullopt;
        }
        return mm;
    }

    // What an edge meeting `kind` takes off, from the series' edge rule with 面宽 of the
    // profile there.
    std::optional<double> Deduction(const std::string& kind) {
        // The first request inserts an empty entry; every later request returns the cached result,
        // even a failed one.
        auto [it, fresh] = deductions.try_emplace(kind);
        if (!fresh) return it->second;
        static const std::map<std::string, std::string> roles = {
            {kElementFrame, "外框料"}, {kElementMullion, "梃料"}, {kElementTransom, "梃料"},
            {kElementSeam, "拼料"}};
        // `kind` must be one of the four listed element kinds, because `at` throws for any other.
        const Profile* profile = series->ProfileOfElement(kind, roles.at(kind));
        // With no profile found, the edge formula still runs with 面宽 0.
        it->second = Value(series->EdgeFormula(kind), {{"面宽", profile ? profile->faceWidth : 0}},
                           "与" + kind + "相邻的边扣减");
        return it->second;
    }

    // The rules of `element` for this opening, cut `leaves` times; returns the length of one
    // leaf's pieces together (a sash's perimeter).
    double Pieces(const std::string& element, const std::string& opening, int leaves,
                  FormulaValues values, const std::string& place, const PieceRule* only = nullptr) {
        double perimeter = 0;
        for (const PieceRule& rule : series->rules) {
            // With `only` set, exactly that rule is used, whatever its element; otherwise every
            // rule of `element`.
            if (only ? &rule != only : rule.element != element) continue;
            // An empty opening on either side matches every opening kind.
            if (!opening.empty() && !rule.opening.empty() && rule.opening != opening) continue;
            const std::string mark = (place.empty() ? "" : place + " ") +
                                     (rule.mark.empty() ? element : rule.mark);
            const std::string what = mark + " " + rule.profile + "（" + rule.formula + "）";
            // `values` is a copy, so setting 面宽 for each rule does not reach the caller.
            values["面宽"] = series->FindProfile(rule.profile)->faceWidth;
            const std::optional<double> mm = Length(rule.formula, values, what);
            if (!mm) continue;
            // The perimeter counts one leaf only; the quantity covers all leaves and units. For
            // example, 2 pieces × 2 leaves × 3 units gives 12, and the perimeter adds 2 × length.
            perimeter += *mm * rule.pieces;
            out->pieces.push_back({label, series->name, rule.profile, element, *mm,
                                   rule.pieces * std::max(leaves, 1) * count, rule.angle,
                                   rule.EndAngle(), mark});
        }
        return perimeter;
    }

    // Whether a rule's length follows the width alone (a head and sill rule, not a side rule).
    bool AlongWidth(const PieceRule& rule) const {
        // The formula is evaluated at H 2000 and H 3000 with the same W; equal results mean H
        // plays no part. "W-2*面宽" passes, while "H-面宽" differs by 1000. Any evaluation error
        // counts as not along the width.
        FormulaValues a = common, b = common;
        const double face = series->FindProfile(rule.profile)->faceWidth;
        a.insert({{"W", 1000}, {"H", 2000}, {"面宽", face}});
        b.insert({{"W", 1000}, {"H", 3000}, {"面宽", face}});
        const FormulaResult x = EvaluateLengthFormula(rule.formula, a);
        const FormulaResult y = EvaluateLengthFormula(rule.formula, b);
        return x.ok && y.ok && std::fabs(x.value - y.value) < 1e-9;
    }

    // An arched frame: the side rules with the sides' height, the head-and-sill rules for the
    // sill alone, and the head as one bent piece as long as its arc; a round frame is one bent
    // ring. The bent piece is the profile of the frame's head rule.
    void CurvedFrame(const Box& b, const CurvedOutline& o) {
        const PieceRule* head = nullptr;
        const PieceRule* any = nullptr;
        for (const PieceRule& rule : series->rules) {
            if (rule.element != kElementFrame) continue;
            // The first frame rule of any kind, used for the bent piece when no width rule exists.
            any = any ? any : &rule;
            const bool across = AlongWidth(rule);
            if (across && !head) head = &rule;
            // A round frame has no straight pieces, so the loop only looks for the head rule.
            if (o.round) continue;
            // The sides stop where the arc begins, hence the height minus the rise.
            FormulaValues values{{"W", b.Width()}, {"H", b.Height() - o.Rise()},
                                 {"面宽", series->FindProfile(rule.profile)->faceWidth}};
            // A width rule cuts head and sill, and the head is bent here, so one straight piece
            // fewer: 2 becomes 1 sill piece, and 1 becomes none and is skipped.
            const int pieces = across ? rule.pieces - 1 : rule.pieces;
            const std::string mark = rule.mark.empty() ? std::string(kElementFrame) : rule.mark;
            const std::optional<double> mm =
                pieces > 0 ? Length(rule.formula, values, mark + " " + rule.profile + "（" + rule.formula + "）")
                           : std::nullopt;
            if (mm)
                out->pieces.push_back({label, series->name, rule.profile, kElementFrame, *mm,
                                       pieces * count, rule.angle, rule.EndAngle(),
                                       across ? "下框" : mark});
        }
        head = head ? head : any;
        if (!head) {
            out->problems.push_back(label + " " + (o.round ? "圆框" : "弧形上框") + "：系列“" +
                                    series->name + "”没有外框的下料规则");
            return;
        }
        // One bent piece per unit, square-cut, long as the arc; its position text carries the
        // radius rounded to one decimal.
        CutPiece bent{label, series->name, head->profile, kElementFrame,
                      RoundHalfAway(o.ArcLength(), 1), count, 90, 90,
                      std::string(o.round ? "圆框" : "弧形上框") + "（弯弧 R" +
                          FormatReal(RoundHalfAway(o.r, 1)) + "）"};
        bent.radius = RoundHalfAway(o.r, 1);
        out->pieces.push_back(bent);
    }

    void Hardware(const HardwareRule& h, double quantity, const std::string& hand = {}) {
        // Quantities not above zero add no line; the rest are multiplied by the unit count.
        if (RealGreater(quantity, 0))
            out->hardware.push_back({label, h.item, quantity * count, h.Unit(), hand});
    }
};

// The glass of an arched or round pane: its curve is the frame's, moved in by the glass's share
// of the top deduction; its rise is how far the curve climbs over the glass's width.
void CurvedGlass(GlassPane& glass, const Pane& pane, double topCut, double bottomCut) {
    // Callers only pass panes that have a curve.
    const CurvedOutline& o = *pane.curve;
    // The gap is the total deduction between the pane height and the glass height, never negative.
    const double gap = std::max(0.0, pane.box.Height() - glass.height);
    // Top deduction 60 and bottom 20 give a share of 0.75, so a gap of 80 moves the curve in by
    // 60. With no deductions, half.
    const double share = topCut + bottomCut > 0 ? topCut / (topCut + bottomCut) : 0.5;
    const double r = o.r - gap * share;
    // A radius that is not positive (or NaN) leaves the glass rectangular, with rise and radius at
    // 0.
    if (!(r > 0)) return;
    const double from = pane.box.CentreX() - glass.width / 2, to = pane.box.CentreX() + glass.width / 2;
    auto rise = [&](double x) {
        // Clamping dx to r keeps the square root real; points beyond the circle's reach rise 0.
        const double dx = std::min(std::fabs(x - o.cx), r);
        return std::sqrt(r * r - dx * dx);
    };
    // When the curve's centre lies within the glass width the top is r itself; otherwise it is the
    // higher end.
    const double highest = from <= o.cx && o.cx <= to ? r : std::max(rise(from), rise(to));
    glass.radius = RoundHalfAway(r, 1);
    // Example: r 500 with 600 mm of glass centred under it puts both ends at dx 300, rise √(250000
    // − 90000) = 400, so the glass rise is 500 − 400 = 100, capped at the glass height.
    glass.rise = RoundHalfAway(std::min(highest - std::min(rise(from), rise(to)), glass.height), 1);
    glass.position += (glass.position.empty() ? "" : " ") + std::string("弧形 矢高") +
                      FormatReal(glass.rise) + " R" + FormatReal(glass.radius);
}

// A number is added only when there are several: ("", 2, 3) gives "2", while ("", 1, 1) gives "".
std::string Numbered(const std::string& name, int n, int of) {
    return of > 1 ? name + FormatInt(n) : name;
}

}  // namespace

std::string CutPiece::Mark() const { return position.empty() ? unit : unit + " " + position; }

std::string AngleText(const CutPiece& p) {
    return FormatInt(p.angle) + "°/" + FormatInt(p.angle2) + "°";
}

std::string HandOfSymbol(EntityType type) {
    // The apex points at the hinges.
    switch (type) {
        case EntityType::ApexLeft: return "左";
        case EntityType::ApexRight: return "右";
        case EntityType::ApexBothSides: return "左右";
        default: return {};
    }
}

Takeoff ComputeTakeoff(const EntityTable& t, const std::vector<int>& units,
                       const SeriesLookup& lookup) {
    Takeoff out;
    // An empty list means every unit of the drawing.
    const std::vector<int> chosen = units.empty() ? UnitNumbers(t) : units;
    std::vector<std::string> checked;  // series whose bad rows are already listed
    for (int unit : chosen) {
        const UnitProperties props = ReadUnitProperties(t, unit);
        // A unit without 编号 is named by its number, as 第N樘.
        const std::string label = props.code.empty() ? "第" + FormatInt(unit) + "樘" : props.code;
        if (props.series.empty()) {
            out.skipped.push_back(label + " 没有指定系列，未计入");
            continue;
        }
        // The window allows 9999; a larger count comes from a damaged or hand-made file and
        // would overflow the piece counts.
        if (props.count > 99999) {
            out.skipped.push_back(label + " 的樘数 " + FormatInt(props.count) + " 不合理，未计入");
            continue;
        }
        // A series kept in the drawing takes precedence over the library lookup.
        std::optional<ProfileSeries> found = KeptSeries(t, unit);
        if (!found) found = lookup(props.series);
        if (!found) {
            out.skipped.push_back(label + " 的系列“" + props.series + "”不在型材库中，未计入");
            continue;
        }
        // Checked once per series name, so units sharing a series do not repeat its row problems.
        if (std::find(checked.begin(), checked.end(), found->name) == checked.end()) {
            checked.push_back(found->name);
            for (const std::string& why : SeriesProblems(*found))
                out.problems.push_back("系列“" + found->name + "” " + why + "，该行未计入");
        }
        // The messages above say the bad rows are left out; everything below uses the series
        // `SoundRows` returns, and `u` points at this local.
        const ProfileSeries series = SoundRows(*found);
        UnitContext u{label, &series, props.count,
                      {{"框宽", series.FaceWidthOfRole("外框料")},
                       {"梃宽", series.FaceWidthOfRole("梃料")},
                       {"扇宽", series.FaceWidthOfRole("扇料")},
                       {"压线宽", series.FaceWidthOfRole("压线")}},
                      &out, {}};

        const UnitShape shape = ReadUnitShape(t, UnitRows(t, unit));
        // This unit's pieces begin here; reinforcement and per-piece hardware look only from this
        // index on.
        const std::size_t firstPiece = out.pieces.size();

        for (std::size_t f = 0; f < shape.frames.size(); ++f) {
            const Box& b = shape.frames[f];
            if (shape.frameCurves[f])
                u.CurvedFrame(b, *shape.frameCurves[f]);
            else
                u.Pieces(kElementFrame, "", 1, {{"W", b.Width()}, {"H", b.Height()}}, "");
        }
        int mullions = 0, transoms = 0;
        // Counted first, so a lone mullion or transom gets no number and no position.
        for (const Bar& bar : shape.bars) (bar.element == kElementMullion ? mullions : transoms)++;
        int mullion = 0, transom = 0;
        for (const Bar& bar : shape.bars) {
            const bool vertical = bar.element == kElementMullion;
            const auto start = u.Deduction(bar.ends[0]), end = u.Deduction(bar.ends[1]);
            // A bar whose end deduction failed is left out; the problem is already listed.
            if (!start || !end) continue;
            const double l = vertical ? bar.box.Height() : bar.box.Width();
            const std::string place = vertical ? Numbered("", ++mullion, mullions)
                                               : Numbered("", ++transom, transoms);
            // `L` is the bar's own length, also given as W for a transom or H for a mullion, with
            // the other 0.
            u.Pieces(bar.element, "", 1,
                     {{"L", l}, {"W", vertical ? 0 : l}, {"H", vertical ? l : 0},
                      {"始扣", *start}, {"末扣", *end}},
                     place.empty() ? "" : bar.element + place);
        }
        for (const Box& s : shape.seams)
            u.Pieces(kElementSeam, "", 1,
                     {{"L", std::max(s.Width(), s.Height())}, {"W", s.Width()}, {"H", s.Height()}}, "");

        std::vector<std::string> kinds;  // opening kinds present, for per-unit hardware
        // A pane marked as an opaque panel is filled by the panel, cut to the glass size.
        const std::vector<int> panels = PanelPanes(props.panels).value_or(std::vector<int>{});
        int paneNo = 0;
        for (const Pane& pane : shape.panes) {
            ++paneNo;
            const std::string place = shape.panes.size() > 1 ? "格" + FormatInt(paneNo) : "";
            Opening opening = OpeningOfSymbol(pane.symbol);
            // A symbol with no opening kind counts as a fixed pane with one leaf.
            if (opening.kind.empty()) opening = {kOpeningFixed, 1};
            kinds.push_back(opening.kind);
            const auto left = u.Deduction(pane.edges[kLeft]), right = u.Deduction(pane.edges[kRight]);
            const auto top = u.Deduction(pane.edges[kTop]), bottom = u.Deduction(pane.edges[kBottom]);
            // A failed edge drops the pane's sash, glass and hardware, though its kind is already
            // in `kinds`.
            if (!left || !right || !top || !bottom) continue;
            const double lap = opening.kind == "对开"   ? series.meeting
                               : opening.kind == "推拉" ? series.overlap
                                                        : 0;
            const int n = opening.leaves;
            FormulaValues values{{"W", pane.box.Width()}, {"H", pane.box.Height()},
                                 {"N", static_cast<double>(n)}, {"左扣", *left}, {"右扣", *right},
                                 {"上扣", *top}, {"下扣", *bottom}, {"搭接", lap}};
            double sashPerimeter = 0;
            // A fixed pane has no sash, so its perimeter stays 0 and per-sash-metre hardware adds
            // nothing.
            if (opening.kind != kOpeningFixed)
                sashPerimeter = u.Pieces(kElementSash, opening.kind, n, values, place);

            const GlassRule* rule = nullptr;
            // The first glass rule for this opening kind wins; failing that, the first rule that
            // names no opening.
            for (const GlassRule& g : series.glass)
                if (g.opening == opening.kind) rule = rule ? rule : &g;
            if (!rule)
                for (const GlassRule& g : series.glass)
                    if (g.opening.empty() && !rule) rule = &g;
            std::optional<double> gw, gh;
            if (rule) {
                // Both sizes are evaluated, so each failure is reported; either one failing means
                // no glass, no bead and no glass-based hardware.
                gw = u.Length(rule->width, values, place + " 玻璃宽");
                gh = u.Length(rule->height, values, place + " 玻璃高");
            } else {
                out.problems.push_back(label + " " + place + " 玻璃：系列“" + series.name +
                                       "”没有" + opening.kind + "玻璃的尺寸规则");
            }
            if (gw && gh) {
                const bool panel =
                    std::find(panels.begin(), panels.end(), paneNo) != panels.end();
                // Several leaves give one line of n × count panes, positioned as "格2 2扇".
                out.glass.push_back({label, panel ? std::string(kPanelInfill) : props.glass,
                                     *gw, *gh, n * u.count,
                                     n > 1 ? (place.empty() ? "" : place + " ") + FormatInt(n) + "扇" : place});
                if (pane.curve) CurvedGlass(out.glass.back(), pane, *top, *bottom);
                FormulaValues bead = values;
                bead["玻宽"] = *gw;
                bead["玻高"] = *gh;
                // Bead rules see the glass size as 玻宽 and 玻高.
                u.Pieces(kElementBead, opening.kind, n, bead, place);
            }

            // Leaf sizes choose hardware by range: the leaf's share of the opening.
            const double leafWidth = (pane.box.Width() - *left - *right + (n - 1) * lap) / n;
            const double leafHeight = pane.box.Height() - *top - *bottom;
            const std::string hand = HandOfSymbol(pane.symbol);
            for (const HardwareRule& h : series.hardware) {
                const std::string basis = h.Basis();
                const bool glassBased = basis == kPerGlass || basis == kPerGlassMetre;
                const bool leafBased = basis == kPerLeaf || basis == kPerPair || basis == kPerSashMetre;
                if (!glassBased && !leafBased) continue;
                if (!h.opening.empty() && h.opening != opening.kind) continue;
                // Hardware without an opening restriction goes on every opening leaf, but not on
                // fixed panes; glass-based hardware still applies to them.
                if (h.opening.empty() && leafBased && opening.kind == kOpeningFixed) continue;
                if (!h.range.empty()) {
                    const double size = h.range == kRangeWidth ? leafWidth : leafHeight;
                    // A size not above `from` is out, and so is one above `to` when `to` is
                    // positive; from 600 to 900 excludes 600 and includes 900.
                    if (!RealGreater(size, h.from) || (h.to > 0 && RealGreater(size, h.to))) continue;
                }
                if (basis == kPerLeaf) u.Hardware(h, h.quantity * n, hand);
                // Integer halves: one leaf makes 0 pairs and adds no line.
                if (basis == kPerPair) u.Hardware(h, h.quantity * (n / 2), hand);
                // One leaf's perimeter in mm, times the leaves, converted to metres.
                if (basis == kPerSashMetre) u.Hardware(h, h.quantity * n * sashPerimeter / 1000);
                if (gw && gh && basis == kPerGlass) u.Hardware(h, h.quantity * n);
                if (gw && gh && basis == kPerGlassMetre)
                    u.Hardware(h, h.quantity * n * 2 * (*gw + *gh) / 1000);
            }
        }

        // Reinforcement goes into each piece of its host profile, as long as that piece.
        const std::size_t lastPiece = out.pieces.size();
        for (const PieceRule& rule : series.rules) {
            if (rule.element != kElementReinforcement) continue;
            // Stops at `lastPiece`, so reinforcement just added is never treated as a host.
            for (std::size_t i = firstPiece; i < lastPiece; ++i) {
                // Copied, because `Pieces` appends to `out.pieces` and may move its elements.
                const CutPiece host = out.pieces[i];
                if (host.profile != rule.host) continue;
                const std::size_t before = out.pieces.size();
                u.Pieces(kElementReinforcement, "", 1, {{"L", host.length}}, host.position, &rule);
                // `Pieces` gave rule pieces × count; host quantity ÷ count is hosts per unit, so a
                // host of 6 in 3 units makes the 1-piece reinforcement 3 × 2 = 6.
                if (out.pieces.size() > before) out.pieces.back().quantity *= host.quantity / u.count;
            }
        }
        for (const HardwareRule& h : series.hardware) {
            const std::string basis = h.Basis();
            // Per-unit hardware applies once per unit when it names no opening, or when that
            // opening kind occurs in the unit.
            if (basis == kPerUnit && (h.opening.empty() || std::find(kinds.begin(), kinds.end(),
                                                                     h.opening) != kinds.end()))
                u.Hardware(h, h.quantity);
            if (basis != kPerPiece && basis != kPerProfileMetre) continue;
            double pieces = 0, metres = 0;
            // All this unit's pieces count, reinforcement included; quantities are divided by the
            // count because `Hardware` multiplies it back.
            for (std::size_t i = firstPiece; i < out.pieces.size(); ++i)
                if (out.pieces[i].profile == h.profile) {
                    const double each = static_cast<double>(out.pieces[i].quantity) / u.count;
                    pieces += each;
                    metres += each * out.pieces[i].length / 1000;
                }
            u.Hardware(h, h.quantity * (basis == kPerPiece ? pieces : metres));
        }
    }
    return out;
}

namespace {

// Fixed sample: 1500 × 1500, two leaves, glass 1000 × 1000, and every deduction equal to the frame
// face width.
FormulaValues SampleValues(const ProfileSeries& series) {
    const double frame = series.FaceWidthOfRole("外框料");
    return {{"W", 1500},       {"H", 1500},     {"L", 1500},        {"N", 2},
            {"框宽", frame},   {"梃宽", series.FaceWidthOfRole("梃料")},
            {"扇宽", series.FaceWidthOfRole("扇料")}, {"压线宽", series.FaceWidthOfRole("压线")},
            {"左扣", frame},   {"右扣", frame}, {"上扣", frame},    {"下扣", frame},
            {"始扣", frame},   {"末扣", frame}, {"搭接", series.meeting},
            {"玻宽", 1000},    {"玻高", 1000},  {"面宽", frame}};
}

std::string SampleProblem(const std::string& formula, const FormulaValues& values) {
    const FormulaResult r = EvaluateLengthFormula(formula, values);
    if (!r.ok) return r.error;
    // Rounded as `Length` rounds, so a rule passes here exactly when it would give a usable
    // length.
    if (!RealGreater(RoundHalfAway(r.value, 1), 0))
        return "公式“" + formula + "”在 1500×1500 时得到 " + FormatReal(r.value) + "，不大于零";
    return {};
}

}  // namespace

std::string RuleProblem(const ProfileSeries& series, const PieceRule& rule) {
    const std::string row = RowProblem(series, rule);
    if (!row.empty()) return row;
    FormulaValues values = SampleValues(series);
    values["面宽"] = series.FindProfile(rule.profile)->faceWidth;
    return SampleProblem(rule.formula, values);
}

std::string GlassRuleProblem(const ProfileSeries& series, const GlassRule& rule) {
    const std::string row = RowProblem(series, rule);
    if (!row.empty()) return row;
    const std::string w = SampleProblem(rule.width, SampleValues(series));
    // The height is tried only when the width is fine, so at most one message.
    return w.empty() ? SampleProblem(rule.height, SampleValues(series)) : w;
}

std::string EdgeRuleProblem(const ProfileSeries& series, const EdgeRule& rule) {
    // Only evaluation is checked; a zero or negative deduction is not reported.
    const FormulaResult r = EvaluateLengthFormula(rule.formula, SampleValues(series));
    return r.ok ? std::string() : r.error;
}

std::vector<CutPiece> PiecesOfProfile(const Takeoff& takeoff, const std::string& series,
                                      const std::string& profile) {
    using Key = std::tuple<double, int, int, double>;
    // With `std::greater`, keys run longest first, ties ordered by descending angles, then radius.
    std::map<Key, std::pair<CutPiece, std::vector<std::string>>, std::greater<Key>> merged;
    for (const CutPiece& p : takeoff.pieces) {
        if (p.series != series || p.profile != profile) continue;
        // The first piece of each key stays as the representative, and later equal pieces add
        // their quantities.
        auto [it, fresh] = merged.try_emplace(Key{p.length, p.angle, p.angle2, p.radius}, p,
                                              std::vector<std::string>{});
        auto& [piece, marks] = it->second;
        if (!fresh) piece.quantity += p.quantity;
        // Each distinct mark is kept once, in first-seen order.
        if (std::find(marks.begin(), marks.end(), p.Mark()) == marks.end()) marks.push_back(p.Mark());
    }
    // A merged piece lists every place it is cut in `unit`.
    std::vector<CutPiece> out;
    for (auto& [key, entry] : merged) {
        CutPiece piece = entry.first;
        // The joined marks go into `unit` and `position` is cleared, so `Mark()` returns just that
        // list.
        piece.unit.clear();
        piece.position.clear();
        for (const std::string& mark : entry.second)
            piece.unit += (piece.unit.empty() ? "" : "、") + mark;
        out.push_back(piece);
    }
    return out;
}

}  // namespace kandrel
