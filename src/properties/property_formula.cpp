// The property panel's formula step: "=" signs go, "<" ">" "{" "}" are brackets and "RUD" reads
// as "int" before the evaluator sees the text.
#include "properties/property_formula.h"

#include "properties/expression_evaluator.h"

namespace kandrel {

std::string EvaluatePropertyFormula(std::string_view text) {
    std::string bare;
    for (char c : text) {
        if (c != '=') bare += c;
    }
    std::string formula;
    formula.reserve(bare.size());
    for (std::size_t i = 0; i < bare.size(); ++i) {
        const char c = bare[i];
        if (bare.compare(i, 3, "RUD") == 0) {
            formula += "int";
            i += 2;
        } else if (c == '<' || c == '{') {
            formula += '(';
        } else if (c == '>' || c == '}') {
            formula += ')';
        } else {
            formula += c;
        }
    }
    ExpressionEvaluator evaluator;
    evaluator.Normalise(formula);
    return evaluator.Evaluate(formula);
}

}  // namespace kandrel
