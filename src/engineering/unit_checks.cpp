/*
 * Runs the wind and thermal checks for one drawn unit. It reads the unit's label, series name,
 * glass and outline from the entity table, finds the series in the copy kept with the drawing
 * before asking the library lookup, and hands everything to CheckWindLoad or CheckThermal.
 * Problems found while finding the series or reading the panel properties go ahead of the check's
 * own problems.
 */
#include "engineering/unit_checks.h"

#include "document/number_text.h"
#include "document/unit_properties.h"
#include "shop/kept_series.h"

namespace kandrel {

// A unit without a code is labelled by its number, so unit 3 reads 第3樘.
CheckedUnit DescribeUnit(const EntityTable& table, int unit) {
    const UnitProperties p = ReadUnitProperties(table, unit);
    return {unit, p.code.empty() ? "第" + FormatInt(unit) + "樘" : p.code, p.series, p.glass};
}

namespace {

// The copy kept with the drawing first, as the take-off reads it.
std::optional<ProfileSeries> SeriesOf(const EntityTable& table, const CheckedUnit& u,
                                      const SeriesLookup& lookup,
                                      std::vector<std::string>& problems) {
    // An empty series name is reported and no lookup is tried; a name found neither with the
    // drawing nor in the library is reported and gives nullopt.
    if (u.series.empty()) {
        problems.push_back(u.label + " 没有指定系列（门窗特性）");
        return std::nullopt;
    }
    std::optional<ProfileSeries> s = KeptSeries(table, u.unit);
    if (!s) s = lookup(u.series);
    if (!s) problems.push_back(u.label + " 的系列“" + u.series + "”不在型材库中");
    return s;
}

UnitShape Shape(const EntityTable& table, int unit) {
    return ReadUnitShape(table, UnitRows(table, unit));
}

}  // namespace

WindCheck CheckUnitWind(const EntityTable& table, int unit,
                        const SeriesLookup& lookup, const EngineeringValues& values,
                        const WindInput& input, const WindPressure& pressure) {
    const CheckedUnit u = DescribeUnit(table, unit);
    std::vector<std::string> problems;
    const std::optional<ProfileSeries> series = SeriesOf(table, u, lookup, problems);
    WindCheck c = CheckWindLoad(Shape(table, unit), pressure, input,
                                series ? &*series : nullptr, u.glass, values);
    c.problems.insert(c.problems.begin(), problems.begin(), problems.end());
    // Without a series the members keep their loads and moments but are marked as lacking a
    // section, so none of them counts as passing.
    if (!series)
        for (MemberCheck& m : c.members) m.hasSection = false;
    return c;
}

ThermalCheck CheckUnitThermal(const EntityTable& table, int unit,
                              const SeriesLookup& lookup, const EngineeringValues& values,
                              const ThermalInput& input) {
    const CheckedUnit u = DescribeUnit(table, unit);
    std::vector<std::string> problems;
    const std::optional<ProfileSeries> series = SeriesOf(table, u, lookup, problems);
    // Which panes are panels belongs to the drawing, not to the window's inputs.
    ThermalInput withPanels = input;
    const UnitProperties props = ReadUnitProperties(table, unit);
    const std::optional<std::vector<int>> panels = PanelPanes(props.panels);
    // Panel text that cannot be read is reported and treated as no panel panes; a panel U that
    // cannot be read falls back to 0.
    if (!panels) problems.push_back("不透明板“" + props.panels + "”无法读取（门窗特性）");
    withPanels.panels = panels.value_or(std::vector<int>{});
    withPanels.up = PanelU(props.panelU).value_or(0);
    ThermalCheck c = CheckThermal(Shape(table, unit),
                                  series ? &*series : nullptr, u.glass, values, withPanels);
    // Without a series only the series and panel problems are kept, replacing those CheckThermal
    // gave; with one they are put in front of them.
    if (!series)
        c.problems = problems;
    else
        c.problems.insert(c.problems.begin(), problems.begin(), problems.end());
    return c;
}

}  // namespace kandrel
