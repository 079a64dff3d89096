// Fuzz target for the formula evaluator: any text ends with a value or an empty result, with
// one of the two error texts at most, and without growing far beyond its input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "properties/expression_evaluator.h"
#include "properties/property_formula.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

// Output outgrows its input only by number formatting ("1/3" gives 15 characters).
bool Bounded(const std::string& out, std::size_t inputSize) {
    return out.size() <= 16 * inputSize + 64;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);

    Check(Bounded(kandrel::EvaluatePropertyFormula(input), size));

    kandrel::ExpressionEvaluator evaluator;
    std::string text = input;
    Check(Bounded(evaluator.Normalise(text), size));
    const std::string cleaned = text;
    const std::string result = evaluator.Evaluate(text);
    Check(Bounded(result, size));

    const std::string error = evaluator.ErrorText("", false);
    Check(error.empty() || error == kandrel::kEvalSyntaxError ||
          error == kandrel::kEvalParameterError);
    Check(error.empty() || result.empty());

    // A fresh object on the same cleaned text agrees: nothing depends on leftover state.
    kandrel::ExpressionEvaluator again;
    std::string copy = cleaned;
    Check(again.Evaluate(copy) == result);
    return 0;
}
