// 热工计算: the thermal transmittance of a window (ISO 10077-1; the same terms as GB 50176
// appendix C) from its drawn panes and the series' visible face widths, opaque panels with
// their Up: Uw = (Σ Ag·Ug + Σ Ap·Up + Σ Af·Uf + Σ lg·Ψg) / (Σ Ag + Σ Ap + Σ Af). Areas in m²,
// lengths in m.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shop/profile_library_values.h"
#include "shop/profile_series.h"
#include "shop/unit_geometry.h"

namespace kandrel {

struct UValueTerms {
    double glassArea = 0, glassLoss = 0;  // Σ Ag, Σ Ag·Ug
    double frameArea = 0, frameLoss = 0;  // Σ Af, Σ Af·Uf
    double edgeLength = 0, edgeLoss = 0;  // Σ lg, Σ lg·Ψg
    double panelArea = 0, panelLoss = 0;  // Σ Ap, Σ Ap·Up
};
// W/(m²·K); 0 for no area.
double WindowUValue(const UValueTerms& terms);

struct ThermalInput {
    std::optional<double> targetU;  // W/(m²·K)
    std::string glass;   // a build-up instead of the unit's 玻璃
    std::string spacer;  // a spacer instead of the build-up's
    // From the unit's 门窗特性: the panes (格N, from 1) filled with an opaque panel, and its Up.
    std::vector<int> panels;
    double up = 0;
};

struct GlazedField {
    std::string name;      // 格1, 格2 … (a leaf of a pane: 格2-1)
    std::string opening;   // 固定, 平开 …
    double width = 0, height = 0;  // visible glass, mm
    double area = 0, edge = 0;     // m², m (a panel has no glass edge)
    bool panel = false;            // an opaque panel (Ap) rather than glass
};

struct FramePart {
    std::string name;     // 外框, 竖梃1, 横梃1, 开启扇
    std::string profile;  // code
    double sight = 0;     // visible face width, mm
    double area = 0;      // m²
    double uf = 0;
};

struct ThermalCheck {
    ThermalInput input;
    std::string series, glass, spacer;
    double ug = 0, psi = 0, up = 0;
    double unitArea = 0;  // m²
    std::vector<GlazedField> fields;
    std::vector<FramePart> frameParts;
    UValueTerms terms;
    double uw = 0;
    std::vector<std::string> problems;
    // Has a result worth stating: a series, a known glass (unless every field is a panel), an
    // Up for panels, no field without an infill.
    bool Complete() const { return problems.empty(); }
    bool Passes() const { return Complete() && (!input.targetU || uw <= *input.targetU); }
};

ThermalCheck CheckThermal(const UnitShape& unit, const ProfileSeries* series,
                          const std::string& glass, const EngineeringValues& values,
                          const ThermalInput& input);

}  // namespace kandrel
