/*
 * Computes a window's thermal transmittance from its drawn panes, bars and frames together with
 * the library values. CheckThermal first settles the glass, spacer, Ug, Ψg and Up. It then finds
 * each profile's visible face width and Uf, shrinks every pane by the faces its edges meet to get
 * the visible fields, and sizes bars and sash from the same insets. The rest of the unit's area
 * goes to the outer frame, and the summed terms go to WindowUValue. Missing data becomes a problem
 * entry, not a stop, except a missing series, which returns before anything is measured.
 */
#include "engineering/thermal.h"

#include <algorithm>
#include <cmath>

#include "document/number_text.h"

namespace kandrel {

namespace {

struct Face {
    const Profile* profile = nullptr;
    double sight = 0, uf = 0;
};

}  // namespace

double WindowUValue(const UValueTerms& t) {
    const double area = t.glassArea + t.panelArea + t.frameArea;
    // The edge loss is added to the numerator but has no area. For example, Ag 1.2 at Ug 1.1, Af
    // 0.3 at Uf 2.0, and lg 4.4 at Ψg 0.05 give (1.32 + 0.6 + 0.22) / 1.5 ≈ 1.427.
    return area > 0 ? (t.glassLoss + t.panelLoss + t.frameLoss + t.edgeLoss) / area : 0;
}

ThermalCheck CheckThermal(const UnitShape& unit, const ProfileSeries* series,
                          const std::string& unitGlass, const EngineeringValues& values,
                          const ThermalInput& input) {
    ThermalCheck out;
    out.input = input;
    out.glass = input.glass.empty() ? unitGlass : input.glass;
    if (!series) {
        out.problems.push_back("门窗没有指定系列，无法取得型材面宽和 Uf");
        return out;
    }
    out.series = series->name;
    auto isPanel = [&](std::size_t paneIndex) {
        // input.panels holds 1-based pane numbers, so pane index 0 matches panel 1.
        return std::find(input.panels.begin(), input.panels.end(),
                         static_cast<int>(paneIndex) + 1) != input.panels.end();
    };
    bool anyGlass = false;
    // With no panes, or with every pane a panel, no glass is needed, so an unknown glass is then
    // not reported.
    for (std::size_t i = 0; i < unit.panes.size(); ++i) anyGlass = anyGlass || !isPanel(i);
    for (int pane : input.panels)
        if (pane < 1 || pane > static_cast<int>(unit.panes.size()))
            out.problems.push_back("不透明板 格" + FormatInt(pane) + " 不在这樘门窗中");
    out.up = input.up;
    // The negated test also catches NaN.
    if (!input.panels.empty() && !(input.up > 0))
        out.problems.push_back("不透明板没有传热系数 Up（门窗特性）");
    const GlassBuildUp* glass = values.FindGlass(out.glass);
    if (!glass && anyGlass) out.problems.push_back("玻璃“" + out.glass + "”不在型材库的玻璃表中");
    out.ug = glass ? glass->ug : 0;
    // The input's spacer comes first, then the build-up's. With neither, psi stays 0 and no
    // problem is recorded.
    out.spacer = !input.spacer.empty() ? input.spacer : glass ? glass->spacer : "";
    if (!out.spacer.empty()) {
        const Spacer* spacer = values.FindSpacer(out.spacer);
        if (!spacer) out.problems.push_back("间隔条“" + out.spacer + "”不在型材库中");
        out.psi = spacer ? spacer->psi : 0;
    }

    auto face = [&](const std::string& element, const char* role, const char* what) {
        Face f;
        f.profile = series->ProfileOfElement(element, role);
        if (!f.profile) {
            out.problems.push_back(std::string("系列中没有") + what + "型材");
            return f;
        }
        const ProfileSection* s = values.Section(series->name, f.profile->code);
        // The library's visible width wins when it is positive; otherwise the profile's face width
        // is used. A profile with no library section gets Uf 0, which is reported.
        f.sight = s && s->sightWidth > 0 ? s->sightWidth : f.profile->faceWidth;
        f.uf = s ? s->uf : 0;
        if (!(f.uf > 0))
            out.problems.push_back("型材 " + f.profile->code + " 在型材库中没有 Uf");
        return f;
    };
    // The frame is always looked up. Mullion and transom profiles are looked up only when such a
    // bar exists, and the sash only when a pane has an opening symbol, so a fixed unit needs no
    // sash profile.
    const Face frame = face(kElementFrame, "外框料", "外框");
    Face mullion, transom, sash;
    bool opening = false;
    for (const unit_shape::Pane& pane : unit.panes)
        opening = opening || !OpeningOfSymbol(pane.symbol).kind.empty();
    for (const unit_shape::Bar& b : unit.bars) {
        if (b.element == kElementMullion && !mullion.profile)
            mullion = face(kElementMullion, "梃料", "竖梃");
        if (b.element == kElementTransom && !transom.profile)
            transom = face(kElementTransom, "梃料", "横梃");
    }
    if (opening) sash = face(kElementSash, "扇料", "开启扇");
    // Frame boxes are in mm, so the 1e-6 factor gives m².
    for (const unit_shape::Box& f : unit.frames) out.unitArea += f.Width() * f.Height() * 1e-6;

    // What a side loses to what it meets: a frame's whole face (a splice's side is still a
    // frame's), half a bar's.
    auto inset = [&](const std::string& meets) {
        // For example, a side meeting a mullion with a 60 mm face loses 30 mm, and a side meeting
        // the frame with a 50 mm face loses all 50 mm.
        return meets == kElementMullion   ? mullion.sight / 2
               : meets == kElementTransom ? transom.sight / 2
                                          : frame.sight;
    };

    double barArea = 0, sashArea = 0;
    int n = 0;
    for (const unit_shape::Pane& pane : unit.panes) {
        const unit_shape::Box& p = pane.box;
        const double left = p.left + inset(pane.edges[unit_shape::kLeft]);
        const double right = p.right - inset(pane.edges[unit_shape::kRight]);
        const double top = p.top + inset(pane.edges[unit_shape::kTop]);
        const double bottom = p.bottom - inset(pane.edges[unit_shape::kBottom]);
        // n is read before the increment, so isPanel gets the 0-based index while the name is
        // 1-based.
        const bool panel = isPanel(static_cast<std::size_t>(n));
        const std::string name = "格" + FormatInt(++n);
        Opening o = OpeningOfSymbol(pane.symbol);
        const bool fixed = o.kind.empty();
        // A fixed pane is one leaf with no sash face.
        if (fixed) o = {kOpeningFixed, 1};
        const int leaves = std::max(1, o.leaves);
        const double s = fixed ? 0 : sash.sight;
        // For example, 1200 mm between insets with 2 leaves and a 40 mm sash face gives leaves 600
        // mm wide and glass 600 − 80 = 520 mm wide.
        const double leafWidth = (right - left) / leaves, height = bottom - top;
        for (int k = 0; k < leaves; ++k) {
            GlazedField g{leaves > 1 ? name + "-" + FormatInt(k + 1) : name, o.kind,
                          leafWidth - 2 * s, height - 2 * s};
            g.panel = panel;
            // A field with nothing visible adds no area or edge. The negated test also catches
            // NaN.
            if (!(g.width > 0) || !(g.height > 0)) {
                out.problems.push_back(g.name + (panel ? " 扣除型材面宽后没有可视板面"
                                                       : " 扣除型材面宽后没有可视玻璃"));
                continue;
            }
            g.area = g.width * g.height * 1e-6;
            // The edge is the glass perimeter in m: 520 × 1000 mm glass gives 2 × 1520 × 1e-3 =
            // 3.04 m.
            g.edge = panel ? 0 : 2 * (g.width + g.height) * 1e-3;
            // The sash area is the leaf minus its visible glass, that is, the band of sash face
            // around it.
            if (!fixed) sashArea += leafWidth * height * 1e-6 - g.area;
            out.fields.push_back(g);
        }
    }
    int mullions = 0, transoms = 0;
    for (const unit_shape::Bar& b : unit.bars) {
        // Any bar that is not a mullion is taken as a transom.
        const bool vertical = b.element == kElementMullion;
        const Face& f = vertical ? mullion : transom;
        // A bar shows between the faces of what its ends meet.
        const double length = vertical ? b.box.Height() : b.box.Width();
        // For example, a 1500 mm mullion with a 60 mm face that meets the frame's 50 mm face at
        // both ends shows 60 × 1400 × 1e-6 = 0.084 m².
        const double area = f.sight * (length - inset(b.ends[0]) - inset(b.ends[1])) * 1e-6;
        barArea += area;
        const std::string name =
            vertical ? "竖梃" + FormatInt(++mullions) : "横梃" + FormatInt(++transoms);
        out.frameParts.push_back({name, f.profile ? f.profile->code : "", f.sight, area, f.uf});
    }
    if (opening)
        out.frameParts.push_back({"开启扇", sash.profile ? sash.profile->code : "", sash.sight,
                                  sashArea, sash.uf});

    for (const GlazedField& g : out.fields) {
        (g.panel ? out.terms.panelArea : out.terms.glassArea) += g.area;
        out.terms.edgeLength += g.edge;
    }
    // The outer frame takes whatever unit area is left. A deficit beyond rounding is reported and
    // clamped to 0.
    const double frameArea =
        out.unitArea - out.terms.glassArea - out.terms.panelArea - barArea - sashArea;
    if (frameArea < -1e-9) out.problems.push_back("外框面积为负：型材面宽与门窗尺寸不符");
    // Inserted at the front so the frame heads the parts list.
    out.frameParts.insert(out.frameParts.begin(),
                          {"外框", frame.profile ? frame.profile->code : "", frame.sight,
                           std::max(frameArea, 0.0), frame.uf});
    out.terms.glassLoss = out.terms.glassArea * out.ug;
    out.terms.edgeLoss = out.terms.edgeLength * out.psi;
    out.terms.panelLoss = out.terms.panelArea * out.up;
    // frameArea and frameLoss cover every part, including bars and sash.
    for (const FramePart& f : out.frameParts) {
        out.terms.frameArea += f.area;
        out.terms.frameLoss += f.area * f.uf;
    }
    out.uw = WindowUValue(out.terms);
    return out;
}

}  // namespace kandrel
