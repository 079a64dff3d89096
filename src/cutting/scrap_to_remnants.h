// Once the bars are final: single pieces moved or swapped between bars while that turns scrap
// into remnants long enough to keep.
#pragma once

#include <functional>
#include <vector>

#include "cutting/packing_problem.h"

namespace kandrel {

void ReduceScrap(const PackingProblem& problem, std::vector<PackedBar>& bars,
                 const std::function<bool()>& stopped);

}  // namespace kandrel
