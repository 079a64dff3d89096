// The pricing problem of column generation: the bar of one size whose pieces are worth most
// at the given values, within the demand.
#pragma once

#include <optional>
#include <vector>

#include "cutting/packing_problem.h"

namespace kandrel {

// Sets *value to the best bar's worth; nothing when no piece has a positive value. work grows
// by the table's cells.
std::optional<PackedBar> PriceBar(const PackingProblem& problem, int size, const double* duals,
                                  const std::vector<int>& demand, double* value, long long& work);

// The best bar of each of these sizes from one table over the widest room; (*values)[k] is the
// worth of sizes[k]'s bar.
std::vector<std::optional<PackedBar>> PriceBars(const PackingProblem& problem,
                                                const std::vector<int>& sizes, const double* duals,
                                                const std::vector<int>& demand,
                                                std::vector<double>* values, long long& work);

}  // namespace kandrel
