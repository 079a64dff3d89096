// From the drawing to the shop floor: each unit's frames, bars, seams and sashes become
// profile pieces by its series' rules, its panes become glass and its leaves hardware, all
// multiplied by the unit's 樘数. Sizes are the millimetres the dimensions show.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "document/entity_table.h"
#include "shop/profile_series.h"
#include "shop/unit_geometry.h"

namespace kandrel {

// One length of one profile to cut. A mitred piece's length is its long point.
struct CutPiece {
    std::string unit;     // 编号, or "第N樘" when the unit has none
    std::string series;
    std::string profile;  // code
    std::string element;  // the element kind the rule applies to
    double length = 0;    // mm, one decimal
    int quantity = 0;
    int angle = 90;       // the cut at each end
    int angle2 = 90;
    std::string position;  // where in the unit: 上下框, 格2 扇左右, 竖梃1 …
    // A bent piece (an arched head, a round frame): its radius in mm; its length is the arc's.
    double radius = 0;
    bool operator==(const CutPiece&) const = default;
    // "C1 左右框"; merged pieces list every place.
    std::string Mark() const;
};

// What the glass list names as a pane's infill when 门窗特性 marks it as an opaque panel.
inline constexpr const char* kPanelInfill = "不透明板";

struct GlassPane {
    std::string unit;
    std::string spec;  // the unit's 玻璃, e.g. 5+12A+5
    double width = 0, height = 0;  // mm, one decimal
    int quantity = 0;
    std::string position;  // 格2, and the leaf when there are several
    // An arched or round pane's glass: the width and height above are its bounding size, these
    // the rise of its curve over that width and the curve's radius (0 for a rectangle).
    double rise = 0, radius = 0;
    bool operator==(const GlassPane&) const = default;
};

struct HardwareItem {
    std::string unit;
    std::string item;
    double quantity = 0;
    std::string measure = "件";  // unit of measure
    std::string hand;           // 左, 右 (the hinge side), 左右 for a pair; empty otherwise
    bool operator==(const HardwareItem&) const = default;
};

struct Takeoff {
    std::vector<CutPiece> pieces;
    std::vector<GlassPane> glass;
    std::vector<HardwareItem> hardware;
    // Rules that gave no length (bad formula, unknown profile, length not above zero): each
    // names the unit, the element and the rule; the piece is left out rather than cut at 0.
    std::vector<std::string> problems;
    // Units left out because they name no series or one the library does not have.
    std::vector<std::string> skipped;
};

using SeriesLookup = std::function<std::optional<ProfileSeries>(const std::string& name)>;

// The hinge side a symbol shows (左, 右, 左右 for a pair), empty for other kinds.
std::string HandOfSymbol(EntityType type);
// "45°/45°"
std::string AngleText(const CutPiece& piece);

// `units` empty: every unit of the drawing. A unit whose series is kept in the drawing uses
// that copy; the others ask `series`.
Takeoff ComputeTakeoff(const EntityTable& table, const std::vector<int>& units,
                       const SeriesLookup& series);

// What is wrong with a rule, tried on a sample element of 1500 × 1500 mm with two leaves
// (an unknown profile, a formula that does not evaluate, a length not above zero); empty when
// nothing is. The library window shows it on the rule's row.
std::string RuleProblem(const ProfileSeries& series, const PieceRule& rule);
std::string GlassRuleProblem(const ProfileSeries& series, const GlassRule& rule);
std::string EdgeRuleProblem(const ProfileSeries& series, const EdgeRule& rule);

// The pieces of one profile of one series, equal lengths with equal angles merged, longest
// first.
std::vector<CutPiece> PiecesOfProfile(const Takeoff& takeoff, const std::string& series,
                                      const std::string& profile);

}  // namespace kandrel
