// The two checks of one drawn unit: its geometry, series and glass taken from the drawing and
// the library, so that nothing is typed twice.
#pragma once

#include <string>

#include "document/entity_table.h"
#include "engineering/thermal.h"
#include "engineering/wind_load.h"
#include "shop/takeoff.h"

namespace kandrel {

struct CheckedUnit {
    int unit = 0;
    std::string label;  // 编号, or 第N樘
    std::string series, glass;
};
CheckedUnit DescribeUnit(const EntityTable& table, int unit);

WindCheck CheckUnitWind(const EntityTable& table, int unit,
                        const SeriesLookup& series, const EngineeringValues& values,
                        const WindInput& input, const WindPressure& pressure);
ThermalCheck CheckUnitThermal(const EntityTable& table, int unit,
                              const SeriesLookup& series, const EngineeringValues& values,
                              const ThermalInput& input);

}  // namespace kandrel
