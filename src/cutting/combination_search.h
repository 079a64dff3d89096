// The combination search: every rotation of the reversed piece list is packed strictly in
// its order, scored, and the first best is printed bar by bar.
#pragma once

#include <string>

#include "cutting/cut_list.h"
#include "cutting/plan_input.h"
#include "ui/ports.h"

namespace kandrel {

// The text the search appends to "计算后": the cut list lines, then the chosen plan, lines
// ended by "\r\n". When no order meets the rule, a line saying so and the quick plan's bars
// instead. The input must have passed CheckPlanInput; a piece that fits on no bar ends the
// search without a plan.
std::string CombinationSearch(const CutList& list, const std::string& stockLength,
                              const std::string& kerfWidth);

// "乱七八糟": the search after the checks; refused input gets a message and no text.
std::string RunCombinationSearch(const CutList& list, const CuttingFields& fields,
                                 MessagePort& messages);

}  // namespace kandrel
