// Greedy first plans: first and best fit decreasing, and filling each bar in turn as fully as
// the pieces left allow; and the two clean-ups every plan passes through (surplus pieces off,
// each bar onto the cheapest size that holds it).
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "cutting/packing_problem.h"

namespace kandrel {

// Longest pieces first, each onto the first bar with room (or the tightest with bestFit), a new
// bar of the longest size on hand when none has; nothing when the stock runs out.
std::optional<std::vector<PackedBar>> PackDecreasing(const PackingProblem& problem,
                                                    std::vector<int> demand,
                                                    std::vector<int> available, bool bestFit);
// Each bar in turn takes the subset of the pieces left that fills it best, the longest left
// among them; work counts the pricing it does, stopped ends it without a plan.
std::optional<std::vector<PackedBar>> FillBestFirst(const PackingProblem& problem,
                                                   std::vector<int> demand,
                                                   std::vector<int> available,
                                                   const std::function<bool()>& stopped,
                                                   long long& work);
void AssignCheapestSizes(const PackingProblem& problem, std::vector<PackedBar>& bars);
void DropSurplus(const PackingProblem& problem, std::vector<PackedBar>& bars,
                 const std::vector<int>& demand);

}  // namespace kandrel
