// 风压计算: the characteristic wind pressure on a window (GB 50009-2012, envelope members) and
// the check of every mullion and transom of a unit under it, each a simply supported member
// loaded by the panes on both sides (45° lines from the pane corners) and by the ends of the
// bars it carries. Units: kN/m² for pressures, mm, N, N/mm² for members.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shop/profile_library_values.h"
#include "shop/profile_series.h"
#include "shop/unit_geometry.h"

namespace kandrel {

struct WindInput {
    double w0 = 0.45;        // basic wind pressure, kN/m²
    char terrain = 'C';      // 'A' … 'D'
    double height = 30;      // m above ground
    double muSl = 1.2;       // local shape factor with internal pressure
    std::optional<double> wkTyped;  // kN/m², instead of the four above
    double gamma = 1.4;      // partial factor on the wind load
    double spanRatioSingle = 100;      // deflection limit L/n, single glass
    double spanRatioInsulating = 150;  // L/n, insulating glass
    double absoluteLimit = 20;         // mm
    std::optional<double> strength;    // f, N/mm², instead of the alloy's
};

struct WindPressure {
    double heightUsed = 0;  // z after the terrain's cut-off, m
    double muZ = 0, betaGz = 0;
    double w0Used = 0;      // w0 raised to 0.3 where it was lower
    double wk = 0;          // kN/m²
    bool typed = false;
};

// Per terrain category: k, 2α', I10, α, cut-off height (m).
struct TerrainConstants {
    double k, exponent, i10, alpha, minHeight;
};
std::optional<TerrainConstants> TerrainOf(char category);

// nullopt with `error` set when the input cannot give a pressure.
std::optional<WindPressure> CharacteristicPressure(const WindInput& input, std::string& error);

// One pane's share on a member: a trapezoid (ramp `ramp`) or a triangle over [from, to] along
// the member, peak `peak` N/mm.
struct PaneLoad {
    std::string side;  // 左, 右, 上, 下
    double paneWidth = 0, paneHeight = 0;
    double from = 0, to = 0, ramp = 0, peak = 0;
    bool Triangle() const { return 2 * ramp >= to - from - 1e-9; }
};

struct PointLoad {
    std::string from;  // the member whose end rests here
    double at = 0;     // mm along the member
    double force = 0;  // N
};

// A simply supported member of span L under the loads: largest moment and deflection.
struct BeamResult {
    double moment = 0;      // N·mm
    double deflection = 0;  // mm at E·I = 1 N·mm²; divide by E·I
    double reactionStart = 0, reactionEnd = 0;  // N
};
BeamResult SimplySupported(double span, const std::vector<PaneLoad>& panes,
                           const std::vector<PointLoad>& points);

struct MemberCheck {
    int row = 0;
    std::string name;  // 竖梃1, 横梃1 …
    EntityType type = EntityType::Mullion;
    double span = 0;       // mm
    double position = 0;   // mm from the unit's left (mullion) or top (transom)
    std::vector<PaneLoad> loads;
    std::vector<PointLoad> points;
    double q = 0;          // sum of the pane peaks, N/mm
    double moment = 0;     // N·mm
    std::string profile;   // code
    double inertia = 0, modulus = 0, strength = 0, elasticity = 0;
    std::string alloy;
    double deflection = 0, deflectionLimit = 0;  // mm
    double stress = 0;     // γ M / W, N/mm²
    bool hasSection = false;
    bool deflectionOk = false, stressOk = false;
    bool Passes() const { return hasSection && deflectionOk && stressOk; }
    std::string suggestion;  // the lightest profile of the series that passes, when this fails
};

struct WindCheck {
    WindInput input;
    WindPressure pressure;
    std::string series, glass;
    bool insulating = false;
    std::vector<MemberCheck> members;
    std::vector<std::string> problems;
    bool Passes() const;
};

// `series` may be null (a unit without one): the loads are still found, nothing is checked.
WindCheck CheckWindLoad(const UnitShape& unit, const WindPressure& pressure,
                        const WindInput& input, const ProfileSeries* series,
                        const std::string& glass, const EngineeringValues& values);

}  // namespace kandrel
