// Length formulas of the profile library: the program's own expression evaluator with the
// shop's named values (W, H, L, N, 框宽 …) supplied through its extension hook.
#pragma once

#include <map>
#include <string>

namespace kandrel {

struct FormulaResult {
    bool ok = false;
    double value = 0;
    std::string error;  // Chinese, naming what went wrong
};

// Names are matched without regard to the case of Latin letters.
using FormulaValues = std::map<std::string, double>;

FormulaResult EvaluateLengthFormula(const std::string& formula, const FormulaValues& values);

}  // namespace kandrel
