// The deep plan as data for other programs: JSON and a CSV table of its patterns.
#pragma once

#include <map>
#include <string>

#include "cutting/bar_optimiser.h"

namespace kandrel {

// Millimetres as written: "1500", "1500.5".
std::string MillimetreText(long long tenths);

// What a piece length is for (its cut angles and places), by the length in tenths; empty for a
// plain list.
using PieceMarks = std::map<long long, std::string>;

// {"bars", "lower_bound", "proven_optimal", "objective", "cost", "kerf", "trim", "min_return",
//  "patterns": [{"stock", "count", "pieces", "remnant", "scrap"}], "totals": {...}}; lengths in
// millimetres; with marks also "piece_marks": [{"length", "mark"}].
std::string PlanJson(const CuttingRequest& request, const CuttingPlan& plan,
                     const PieceMarks& marks = {});

// UTF-8 with a byte order mark: one line per pattern, then a totals line; with marks a table
// of each length's angles and places after it.
std::string PlanCsv(const CuttingPlan& plan, const PieceMarks& marks = {});

}  // namespace kandrel
