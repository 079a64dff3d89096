/*
 * Computes the characteristic wind pressure, either as typed or derived from terrain and height,
 * and checks every mullion and transom of a unit as a simply supported beam. PaneLoads turns each
 * pane touching a bar into a trapezoid or triangle along it, and SimplySupported integrates those
 * loads and any point loads numerically. CheckWindLoad solves bars from the last placed to the
 * first, so each bar's end reactions become point loads on the earlier bar carrying it. With a
 * series, each member's section gives deflection and stress, and a failing member gets the
 * lightest passing profile of its role as a suggestion.
 */
#include "engineering/wind_load.h"

#include <algorithm>
#include <cmath>

#include "document/number_text.h"

namespace kandrel {

namespace {

// Bars meet frames and panes to a hundredth of a millimetre (the labels' rounding).
constexpr double kMeet = 0.05;
// Steps along a member for the moment and the deflection; the closed forms of the symmetric
// cases come out within 1e-6.
constexpr int kSteps = 6000;

bool Near(double a, double b) { return std::fabs(a - b) < kMeet; }

// Intensity at x along the member: zero outside [from, to], rising linearly over the ramp from
// each end up to the peak. With from 0, to 1000 and ramp 300, x 150 gets half the peak and x 500
// the full peak; a ramp of 0 gives a uniform load.
double LoadAt(const PaneLoad& p, double x) {
    if (x < p.from || x > p.to) return 0;
    const double d = std::min(x - p.from, p.to - x);
    return p.ramp > 0 ? p.peak * std::min(1.0, d / p.ramp) : p.peak;
}

struct Member {
    bool vertical;
    double line, start, end;  // the member's axis and span in drawing millimetres
    MemberCheck check;
};

Member MemberOf(const unit_shape::Bar& bar) {
    const unit_shape::Box& b = bar.box;
    return bar.element == kElementMullion ? Member{true, b.CentreX(), b.top, b.bottom, {}}
                                          : Member{false, b.CentreY(), b.left, b.right, {}};
}

// A pane loads the bar when one of its edges lies on the bar's line and its extent along the bar
// overlaps the bar's span by more than kMeet. The edge that meets the line decides the side: a
// pane whose right or bottom edge is on the line lies left of or above the bar.
std::vector<PaneLoad> PaneLoads(const Member& bar, const UnitShape& unit, double wk) {
    std::vector<PaneLoad> loads;
    for (const unit_shape::Pane& pane : unit.panes) {
        const unit_shape::Box& p = pane.box;
        const double before = bar.vertical ? p.right : p.bottom;
        const double after = bar.vertical ? p.left : p.top;
        const double from = bar.vertical ? p.top : p.left, to = bar.vertical ? p.bottom : p.right;
        const bool onBefore = Near(before, bar.line), onAfter = Near(after, bar.line);
        if (!onBefore && !onAfter) continue;
        if (std::min(to, bar.end) - std::max(from, bar.start) <= kMeet) continue;
        // The 45° lines give a ramp of half the pane's shorter side. A 1000 × 1500 pane beside a
        // mullion has ramp 500 and, at wk 1 kN/m² (1e-3 N/mm²), a peak of 0.5 N/mm; from and to
        // are then measured from the member's start.
        const double along = to - from, across = bar.vertical ? p.Width() : p.Height();
        const double half = std::min(along, across) / 2;
        PaneLoad load;
        load.side = bar.vertical ? (onBefore ? "左" : "右") : (onBefore ? "上" : "下");
        load.paneWidth = p.Width();
        load.paneHeight = p.Height();
        load.from = from - bar.start;
        load.to = to - bar.start;
        load.ramp = half;
        load.peak = wk * 1e-3 * half;
        loads.push_back(load);
    }
    return loads;
}

// The limit is span/n capped by the absolute limit. With n 150 and a 20 mm cap, a 2000 mm span
// gives 13.3 mm and a 4000 mm span gives 20 mm.
double DeflectionLimit(double span, bool insulating, const WindInput& in) {
    const double ratio = insulating ? in.spanRatioInsulating : in.spanRatioSingle;
    return std::min(span / ratio, in.absoluteLimit);
}

struct Strength {
    double f, e;
    std::string alloy;
    bool known;
};

// A typed strength overrides the alloy's. The modulus falls back to 70000 N/mm² for an unknown
// alloy, and the strength counts as known when the alloy is found or f was typed.
Strength StrengthOf(const ProfileSection& s, const WindInput& in, const EngineeringValues& v) {
    const Alloy* a = v.FindAlloy(s.alloy);
    return {in.strength ? *in.strength : (a ? a->strength : 0), a ? a->modulus : 70000.0,
            s.alloy, a != nullptr || in.strength.has_value()};
}

}  // namespace

std::optional<TerrainConstants> TerrainOf(char c) {
    switch (c) {
        case 'A': case 'a': return TerrainConstants{1.284, 0.24, 0.12, 0.12, 5};
        case 'B': case 'b': return TerrainConstants{1.000, 0.30, 0.14, 0.15, 10};
        case 'C': case 'c': return TerrainConstants{0.544, 0.44, 0.23, 0.22, 15};
        case 'D': case 'd': return TerrainConstants{0.262, 0.60, 0.39, 0.30, 30};
        default: return std::nullopt;
    }
}

// A typed wk is taken as it stands and skips terrain and height; otherwise w0, z and μsl must all
// be finite and positive.
std::optional<WindPressure> CharacteristicPressure(const WindInput& in, std::string& error) {
    auto positive = [](double v) { return std::isfinite(v) && v > 0; };
    WindPressure p;
    if (in.wkTyped) {
        if (!positive(*in.wkTyped)) {
            error = "风荷载标准值 wk 必须是大于零的数。";
            return std::nullopt;
        }
        p.wk = *in.wkTyped;
        p.typed = true;
        return p;
    }
    const std::optional<TerrainConstants> t = TerrainOf(in.terrain);
    if (!t) {
        error = "地面粗糙度类别只能是 A、B、C、D。";
        return std::nullopt;
    }
    if (!positive(in.w0) || !positive(in.height) || !positive(in.muSl)) {
        error = "基本风压 w0、高度 z 和体型系数 μsl 必须是大于零的数。";
        return std::nullopt;
    }
    // GB 50009 takes the basic pressure at no less than 0.3 kN/m².
    p.w0Used = std::max(in.w0, 0.3);
    p.heightUsed = std::max(in.height, t->minHeight);
    const double r = p.heightUsed / 10;
    // Heights below the terrain's cut-off use the cut-off, so z 8 in terrain C is taken at 15 m.
    // For terrain B at 30 m, r is 3, μz = 3^0.30 ≈ 1.390 and βgz = 1 + 0.7·3^−0.15 ≈ 1.594; with
    // μsl 1.2 and w0 0.45 this gives wk ≈ 1.197 kN/m².
    p.muZ = t->k * std::pow(r, t->exponent);
    p.betaGz = 1 + 2 * 2.5 * t->i10 * std::pow(r, -t->alpha);
    p.wk = p.betaGz * in.muSl * p.muZ * p.w0Used;
    return p;
}

BeamResult SimplySupported(double span, const std::vector<PaneLoad>& panes,
                           const std::vector<PointLoad>& points) {
    BeamResult r;
    if (!(span > 0)) return r;
    const double h = span / kSteps;
    std::vector<double> x(kSteps + 1), q(kSteps + 1);
    for (int k = 0; k <= kSteps; ++k) {
        x[k] = k * h;
        for (const PaneLoad& p : panes) q[k] += LoadAt(p, x[k]);
    }
    // ∫q and ∫t·q from the start, for the moment of the distributed load left of x.
    std::vector<double> a(kSteps + 1), b(kSteps + 1);
    for (int k = 1; k <= kSteps; ++k) {
        a[k] = a[k - 1] + h * (q[k - 1] + q[k]) / 2;
        b[k] = b[k - 1] + h * (x[k - 1] * q[k - 1] + x[k] * q[k]) / 2;
    }
    // Moments are taken about the end support: the distributed load gives L·∫q − ∫t·q and each
    // point load gives its force times its distance from the end. The start reaction is that total
    // divided by L, and the end reaction is whatever of the total load remains.
    double about = span * a[kSteps] - b[kSteps], total = a[kSteps];
    for (const PointLoad& p : points) {
        about += p.force * (span - p.at);
        total += p.force;
    }
    r.reactionStart = about / span;
    r.reactionEnd = total - r.reactionStart;
    std::vector<double> m(kSteps + 1);
    for (int k = 0; k <= kSteps; ++k) {
        m[k] = r.reactionStart * x[k] - (x[k] * a[k] - b[k]);
        for (const PointLoad& p : points)
            if (x[k] > p.at) m[k] -= p.force * (x[k] - p.at);
        r.moment = std::max(r.moment, std::fabs(m[k]));
    }
    // E·I·y'' = −M with y = 0 at both supports.
    std::vector<double> s1(kSteps + 1), s2(kSteps + 1);
    // s2 is the double integral of M. Adding the line x/L·s2(L) to −s2 makes the deflection zero
    // at both supports, and the largest absolute value over the samples is kept.
    for (int k = 1; k <= kSteps; ++k) {
        s1[k] = s1[k - 1] + h * (m[k - 1] + m[k]) / 2;
        s2[k] = s2[k - 1] + h * (s1[k - 1] + s1[k]) / 2;
    }
    for (int k = 0; k <= kSteps; ++k)
        r.deflection = std::max(r.deflection, std::fabs(x[k] / span * s2[kSteps] - s2[k]));
    return r;
}

bool WindCheck::Passes() const {
    return std::all_of(members.begin(), members.end(),
                       [](const MemberCheck& m) { return m.Passes(); });
}

WindCheck CheckWindLoad(const UnitShape& unit, const WindPressure& pressure,
                        const WindInput& input, const ProfileSeries* series,
                        const std::string& glass, const EngineeringValues& values) {
    WindCheck out;
    out.input = input;
    out.pressure = pressure;
    out.glass = glass;
    if (series) out.series = series->name;
    const GlassBuildUp* g = values.FindGlass(glass);
    out.insulating = g ? g->insulating : true;
    if (!g)
        out.problems.push_back("玻璃“" + glass + "”不在型材库的玻璃表中，挠度按中空玻璃限值校核");

    std::vector<Member> bars;
    int mullions = 0, transoms = 0;
    for (const unit_shape::Bar& part : unit.bars) {
        Member bar = MemberOf(part);
        MemberCheck& c = bar.check;
        c.row = part.row;
        c.type = bar.vertical ? EntityType::Mullion : EntityType::Transom;
        c.name = bar.vertical ? "竖梃" + FormatInt(++mullions) : "横梃" + FormatInt(++transoms);
        c.span = bar.end - bar.start;
        c.loads = PaneLoads(bar, unit, pressure.wk);
        bars.push_back(std::move(bar));
    }
    if (bars.empty()) out.problems.push_back("门窗没有竖梃或横梃，无需校核杆件");
    double left = 0, top = 0;
    for (std::size_t i = 0; i < unit.frames.size(); ++i) {
        left = i ? std::min(left, unit.frames[i].left) : unit.frames[i].left;
        top = i ? std::min(top, unit.frames[i].top) : unit.frames[i].top;
    }

    // A bar placed later rests on the frame or on a bar placed before it; its end reactions load
    // that bar, so the later ones are solved first.
    for (std::size_t i = bars.size(); i-- > 0;) {
        Member& bar = bars[i];
        MemberCheck& c = bar.check;
        c.position = bar.line - (bar.vertical ? left : top);
        const BeamResult beam = SimplySupported(c.span, c.loads, c.points);
        for (const PaneLoad& l : c.loads) c.q += l.peak;
        c.moment = beam.moment;
        const double ends[2] = {bar.start, bar.end};
        const double reactions[2] = {beam.reactionStart, beam.reactionEnd};
        // Each end's reaction goes to the first earlier bar that runs across that end. That bar
        // must be perpendicular, have its line within kMeet of the end, and hold this bar's line
        // inside its span by more than kMeet. An end resting on the frame finds no such bar, and
        // its reaction is not passed on.
        for (int e = 0; e < 2; ++e)
            for (std::size_t j = 0; j < i; ++j) {
                Member& support = bars[j];
                if (support.vertical == bar.vertical || !Near(support.line, ends[e])) continue;
                if (bar.line <= support.start + kMeet || bar.line >= support.end - kMeet) continue;
                support.check.points.push_back({c.name, bar.line - support.start, reactions[e]});
                break;
            }

        if (!series) continue;
        const Profile* profile =
            series->ProfileOfElement(bar.vertical ? kElementMullion : kElementTransom, "梃料");
        if (!profile) {
            out.problems.push_back(c.name + "：系列“" + series->name + "”没有梃料型材");
            continue;
        }
        c.profile = profile->code;
        const ProfileSection* s = values.Section(series->name, profile->code);
        if (!s || !(s->inertia > 0) || !(s->modulus > 0)) {
            out.problems.push_back(c.name + "：型材 " + profile->code +
                                   " 在型材库中没有截面数值（I、W），无法校核");
            continue;
        }
        const Strength st = StrengthOf(*s, input, values);
        if (!st.known)
            out.problems.push_back(c.name + "：型材库中没有合金“" + s->alloy + "”的强度设计值");
        c.hasSection = st.known;
        c.inertia = s->inertia;
        c.modulus = s->modulus;
        c.alloy = st.alloy;
        c.strength = st.f;
        c.elasticity = st.e;
        c.deflection = beam.deflection / (st.e * s->inertia);
        c.deflectionLimit = DeflectionLimit(c.span, out.insulating, input);
        c.stress = input.gamma * c.moment / s->modulus;
        c.deflectionOk = c.deflection <= c.deflectionLimit;
        c.stressOk = c.stress <= c.strength;
        if (c.Passes()) continue;

        // The lightest profile of the same role that carries this member.
        const Profile* best = nullptr;
        // Every profile of the same role with a usable section is tried against this member's
        // moment, unscaled deflection and limit. Among those that carry it the lowest weight wins,
        // and on a tie the first one listed.
        for (const Profile& p : series->profiles) {
            const ProfileSection* ps = values.Section(series->name, p.code);
            if (p.role != profile->role || !ps || !(ps->inertia > 0) || !(ps->modulus > 0))
                continue;
            const Strength pst = StrengthOf(*ps, input, values);
            const bool carries = pst.known &&
                                 beam.deflection / (pst.e * ps->inertia) <= c.deflectionLimit &&
                                 input.gamma * c.moment / ps->modulus <= pst.f;
            if (carries && (!best || p.weight < best->weight)) best = &p;
        }
        c.suggestion = best ? best->code + " " + best->name : "系列中没有能通过校核的型材";
    }
    for (Member& bar : bars) out.members.push_back(std::move(bar.check));
    return out;
}

}  // namespace kandrel
