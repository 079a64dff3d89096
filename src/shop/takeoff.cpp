#include "shop/takeoff.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "document/number_text.h"
#include "document/unit_properties.h"
#include "shop/length_formula.h"

namespace kandrel {

namespace {

struct Rect {
    double left, top, right, bottom;
};

// Millimetres between two canvas coordinates, as the dimension labels compute them.
double Millimetres(double from, double to, double scale) {
    return std::fabs(10 * RoundHalfAway(to * scale, 3) - 10 * RoundHalfAway(from * scale, 3));
}

Rect RowBox(const EntityTable& t, int r) {
    const double x1 = t.ReadReal(r, kX1), x2 = t.ReadReal(r, kX2);
    const double y1 = t.ReadReal(r, kY1), y2 = t.ReadReal(r, kY2);
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

bool Inside(double v, double low, double high) {
    return RealGreater(v, low) && RealLess(v, high);
}

// The panes of a unit: its frame boxes split by its bars in the order they were placed.
std::vector<Rect> Panes(const EntityTable& t, const std::vector<int>& rows) {
    std::vector<Rect> panes;
    for (int r : rows)
        if (t.Read(r, kTypeCode) == "0") panes.push_back(RowBox(t, r));
    for (int r : rows) {
        const std::string_view code = t.Read(r, kTypeCode);
        if (code != "1" && code != "2") continue;
        const Rect bar = RowBox(t, r);
        const double mx = (bar.left + bar.right) / 2, my = (bar.top + bar.bottom) / 2;
        for (std::size_t i = 0; i < panes.size(); ++i) {
            Rect p = panes[i];
            if (code == "1" && Inside(mx, p.left, p.right) && Inside(my, p.top, p.bottom)) {
                panes[i].right = mx;
                panes.push_back({mx, p.top, p.right, p.bottom});
                break;
            }
            if (code == "2" && Inside(my, p.top, p.bottom) && Inside(mx, p.left, p.right)) {
                panes[i].bottom = my;
                panes.push_back({p.left, my, p.right, p.bottom});
                break;
            }
        }
    }
    return panes;
}

struct UnitContext {
    std::string label;
    const ProfileSeries* series;
    int count;
    FormulaValues common;
    Takeoff* out;

    std::optional<double> Length(const std::string& formula, FormulaValues values,
                                 const std::string& what) {
        values.insert(common.begin(), common.end());
        const FormulaResult r = EvaluateLengthFormula(formula, values);
        if (!r.ok) {
            out->problems.push_back(label + " " + what + "：" + r.error);
            return std::nullopt;
        }
        const double mm = RoundHalfAway(r.value, 1);
        if (!RealGreater(mm, 0)) {
            out->problems.push_back(label + " " + what + "：公式“" + formula + "”得到的长度 " +
                                    FormatReal(mm) + " 不大于零");
            return std::nullopt;
        }
        return mm;
    }

    void Pieces(const std::string& element, const std::string& opening, int leaves,
                FormulaValues values) {
        for (const PieceRule& rule : series->rules) {
            if (rule.element != element) continue;
            if (element == kElementSash && !rule.opening.empty() && rule.opening != opening)
                continue;
            const std::string what = element + " " + rule.profile + "（" + rule.formula + "）";
            const Profile* profile = series->FindProfile(rule.profile);
            if (!profile) {
                out->problems.push_back(label + " " + what + "：系列“" + series->name +
                                        "”中没有型材 " + rule.profile);
                continue;
            }
            values["面宽"] = profile->faceWidth;
            const std::optional<double> mm = Length(rule.formula, values, what);
            if (!mm) continue;
            out->pieces.push_back({label, series->name, rule.profile, element, *mm,
                                   rule.pieces * std::max(leaves, 1) * count, rule.angle});
        }
    }
};

}  // namespace

Opening OpeningOfSymbol(EntityType type) {
    switch (type) {
        case EntityType::ApexLeft:
        case EntityType::ApexRight: return {"平开", 1};
        case EntityType::ApexBottom: return {"下悬", 1};
        case EntityType::ApexTop: return {"上悬", 1};
        case EntityType::SlidingPair: return {"推拉", 2};
        case EntityType::SlidingQuad: return {"推拉", 4};
        case EntityType::ApexBothSides: return {"对开", 2};
        default: return {};
    }
}

Takeoff ComputeTakeoff(const EntityTable& t, double viewScale, const std::vector<int>& units,
                       const SeriesLookup& lookup) {
    Takeoff out;
    const double scale = viewScale > 0 ? viewScale : 1.0;
    const std::vector<int> chosen = units.empty() ? UnitNumbers(t) : units;
    for (int unit : chosen) {
        const UnitProperties props = ReadUnitProperties(t, unit);
        const std::string label = props.code.empty() ? "第" + FormatInt(unit) + "樘" : props.code;
        if (props.series.empty()) {
            out.skipped.push_back(label + " 没有指定系列，未计入");
            continue;
        }
        const std::optional<ProfileSeries> series = lookup(props.series);
        if (!series) {
            out.skipped.push_back(label + " 的系列“" + props.series + "”不在型材库中，未计入");
            continue;
        }
        UnitContext u{label, &*series, props.count,
                      {{"框宽", series->FaceWidthOfRole("外框料")},
                       {"梃宽", series->FaceWidthOfRole("梃料")},
                       {"扇宽", series->FaceWidthOfRole("扇料")},
                       {"压线宽", series->FaceWidthOfRole("压线")}},
                      &out};

        const std::string unitText = FormatInt(unit);
        std::vector<int> rows;
        for (int r = 1; r < t.RowCount(); ++r)
            if (t.Read(r, kUnitNo) == unitText && t.Read(r, kTypeCode) != "17") rows.push_back(r);

        for (int r : rows) {
            const std::string_view code = t.Read(r, kTypeCode);
            const Rect b = RowBox(t, r);
            const double w = Millimetres(b.left, b.right, scale);
            const double h = Millimetres(b.top, b.bottom, scale);
            if (code == "0") u.Pieces(kElementFrame, "", 1, {{"W", w}, {"H", h}});
            if (code == "1") u.Pieces(kElementMullion, "", 1, {{"L", h}, {"W", 0}, {"H", h}});
            if (code == "2") u.Pieces(kElementTransom, "", 1, {{"L", w}, {"W", w}, {"H", 0}});
            if (code == "-1" || code == "-2")
                u.Pieces(kElementSeam, "", 1, {{"L", std::max(w, h)}, {"W", w}, {"H", h}});
            const Opening opening = OpeningOfSymbol(static_cast<EntityType>(ReadInt(code)));
            if (!opening.kind.empty())
                u.Pieces(kElementSash, opening.kind, opening.leaves,
                         {{"W", w}, {"H", h}, {"N", static_cast<double>(opening.leaves)}});
        }

        for (const Rect& pane : Panes(t, rows)) {
            Opening opening{kOpeningFixed, 1};
            const double cx = (pane.left + pane.right) / 2, cy = (pane.top + pane.bottom) / 2;
            for (int r : rows) {
                const Opening o = OpeningOfSymbol(static_cast<EntityType>(t.ReadInt(r, kTypeCode)));
                const Rect b = RowBox(t, r);
                if (!o.kind.empty() && Inside(cx, b.left, b.right) && Inside(cy, b.top, b.bottom))
                    opening = o;
            }
            const double w = Millimetres(pane.left, pane.right, scale);
            const double h = Millimetres(pane.top, pane.bottom, scale);
            const GlassRule* rule = nullptr;
            for (const GlassRule& g : series->glass)
                if (g.opening == opening.kind) rule = rule ? rule : &g;
            if (!rule)
                for (const GlassRule& g : series->glass)
                    if (g.opening.empty() && !rule) rule = &g;
            const FormulaValues values{{"W", w}, {"H", h}, {"N", static_cast<double>(opening.leaves)}};
            if (rule) {
                const auto gw = u.Length(rule->width, values, "玻璃宽");
                const auto gh = u.Length(rule->height, values, "玻璃高");
                if (gw && gh)
                    out.glass.push_back({label, props.glass, *gw, *gh, opening.leaves * u.count});
            } else {
                out.problems.push_back(label + " 玻璃：系列“" + series->name + "”没有" +
                                       opening.kind + "玻璃的尺寸规则");
            }
            if (opening.kind == kOpeningFixed) continue;
            for (const HardwareRule& h : series->hardware)
                if (h.opening.empty() || h.opening == opening.kind)
                    out.hardware.push_back({label, h.item, h.quantity * opening.leaves * u.count});
        }
    }
    return out;
}

namespace {

FormulaValues SampleValues(const ProfileSeries& series) {
    return {{"W", 1500}, {"H", 1500}, {"L", 1500}, {"N", 2},
            {"框宽", series.FaceWidthOfRole("外框料")}, {"梃宽", series.FaceWidthOfRole("梃料")},
            {"扇宽", series.FaceWidthOfRole("扇料")}, {"压线宽", series.FaceWidthOfRole("压线")}};
}

std::string SampleProblem(const std::string& formula, const FormulaValues& values) {
    const FormulaResult r = EvaluateLengthFormula(formula, values);
    if (!r.ok) return r.error;
    if (!RealGreater(RoundHalfAway(r.value, 1), 0))
        return "公式“" + formula + "”在 1500×1500 时得到 " + FormatReal(r.value) + "，不大于零";
    return {};
}

}  // namespace

std::string RuleProblem(const ProfileSeries& series, const PieceRule& rule) {
    const Profile* profile = series.FindProfile(rule.profile);
    if (!profile) return "没有型材 " + rule.profile;
    if (rule.pieces < 1) return "支数至少为 1";
    FormulaValues values = SampleValues(series);
    values["面宽"] = profile->faceWidth;
    return SampleProblem(rule.formula, values);
}

std::string GlassRuleProblem(const ProfileSeries& series, const GlassRule& rule) {
    const std::string w = SampleProblem(rule.width, SampleValues(series));
    return w.empty() ? SampleProblem(rule.height, SampleValues(series)) : w;
}

std::vector<CutPiece> PiecesOfProfile(const Takeoff& takeoff, const std::string& series,
                                      const std::string& profile) {
    std::map<double, CutPiece, std::greater<double>> merged;
    for (const CutPiece& p : takeoff.pieces) {
        if (p.series != series || p.profile != profile) continue;
        auto [it, fresh] = merged.try_emplace(p.length, p);
        if (!fresh) {
            it->second.quantity += p.quantity;
            if (it->second.unit.find(p.unit) == std::string::npos) it->second.unit += "," + p.unit;
        }
    }
    std::vector<CutPiece> out;
    for (auto& [length, piece] : merged) out.push_back(piece);
    return out;
}

}  // namespace kandrel
