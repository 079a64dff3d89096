// The deep plan as data for other programs: JSON and a CSV table of its patterns.
#pragma once

#include <string>

#include "cutting/bar_optimiser.h"

namespace kandrel {

// Millimetres as written: "1500", "1500.5".
std::string MillimetreText(long long tenths);

// {"bars", "lower_bound", "proven_optimal", "objective", "cost", "kerf", "trim", "min_return",
//  "patterns": [{"stock", "count", "pieces", "remnant", "scrap"}], "totals": {...}}; lengths in
// millimetres.
std::string PlanJson(const CuttingRequest& request, const CuttingPlan& plan);

// UTF-8 with a byte order mark: one line per pattern, then a totals line.
std::string PlanCsv(const CuttingPlan& plan);

}  // namespace kandrel
