// The series an order was worked out with, kept in the drawing so its lists never change when
// the library does: a copy of the whole series (as JSON) in one cell after the unit properties
// on the unit's frame row, present only for units that have one.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "document/entity_table.h"
#include "shop/profile_series.h"

namespace kandrel {

inline constexpr int kUnitKeptSeries = 18;  // after the seven property columns

// The unit's kept copy, or nullopt (none, or a cell that does not read as a series).
std::optional<ProfileSeries> KeptSeries(const EntityTable& table, int unitNo);
// Keeps a copy of the series with the unit (nullptr removes it); the column comes with the
// first copy and goes with the last. False when the unit has no frame row.
bool KeepSeries(EntityTable& table, int unitNo, const ProfileSeries* series);

// The labels (编号, or 第N樘) of the units whose 系列 is `series`.
std::vector<std::string> UnitsUsingSeries(const EntityTable& table, const std::string& series);
// Those units follow a renamed series: their 系列 and their kept copy's name become `to`.
void FollowSeriesRename(EntityTable& table, const std::string& from, const std::string& to);

// One line per difference between the kept copy and the library's series (profiles, rules,
// glass, hardware, edges, laps), for "从型材库更新"; empty when they agree.
std::vector<std::string> SeriesDifferences(const ProfileSeries& kept, const ProfileSeries& library);

}  // namespace kandrel
