// Re-packing onto fewer bars by exact fills: the stage that reaches perfect packings the LP's
// rounding misses.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "cutting/packing_problem.h"

namespace kandrel {

// The largest total not above room that a subset of the weights reaches, and that subset in
// take. Where several subsets reach it, later weights are the ones left out.
long long FillToTheBrim(const std::vector<long long>& weights, long long room,
                        std::vector<char>& take, std::vector<uint64_t>& layers);

// The pieces of start on target bars of the first stock size, or nothing once moves run out
// or stopped says so. work grows by the fills' cells.
std::optional<std::vector<PackedBar>> RepackOnto(const PackingProblem& problem,
                                                 const std::vector<PackedBar>& start, size_t target,
                                                 long long& moves, unsigned seed,
                                                 const std::function<bool()>& stopped,
                                                 long long& work);

}  // namespace kandrel
