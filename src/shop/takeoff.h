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

namespace kandrel {

struct CutPiece {
    std::string unit;     // 编号, or "第N樘" when the unit has none
    std::string series;
    std::string profile;  // code
    std::string element;  // the element kind the rule applies to
    double length = 0;    // mm, one decimal
    int quantity = 0;
    int angle = 90;
    bool operator==(const CutPiece&) const = default;
};

struct GlassPane {
    std::string unit;
    std::string spec;  // the unit's 玻璃, e.g. 5+12A+5
    double width = 0, height = 0;  // mm, one decimal
    int quantity = 0;
    bool operator==(const GlassPane&) const = default;
};

struct HardwareItem {
    std::string unit;
    std::string item;
    int quantity = 0;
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

// The opening kind a pane symbol stands for and its leaf count; empty kind for other rows.
struct Opening {
    std::string kind;
    int leaves = 0;
};
Opening OpeningOfSymbol(EntityType type);

// `units` empty: every unit of the drawing.
Takeoff ComputeTakeoff(const EntityTable& table, double viewScale, const std::vector<int>& units,
                       const SeriesLookup& series);

// What is wrong with a rule, tried on a sample element of 1500 × 1500 mm with two leaves
// (an unknown profile, a formula that does not evaluate, a length not above zero); empty when
// nothing is. The library window shows it on the rule's row.
std::string RuleProblem(const ProfileSeries& series, const PieceRule& rule);
std::string GlassRuleProblem(const ProfileSeries& series, const GlassRule& rule);

// The pieces of one profile of one series, equal lengths merged, longest first.
std::vector<CutPiece> PiecesOfProfile(const Takeoff& takeoff, const std::string& series,
                                      const std::string& profile);

}  // namespace kandrel
