// The "=" formulas of the property panel: the panel's own bracket and name substitutions, then
// the expression evaluator.
#pragma once

#include <string>
#include <string_view>

namespace kandrel {

// The result text of a value typed with a leading "="; empty when it cannot be evaluated.
std::string EvaluatePropertyFormula(std::string_view text);

}  // namespace kandrel
