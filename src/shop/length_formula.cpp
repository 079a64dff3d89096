#include "shop/length_formula.h"

#include <cmath>

#include "document/number_text.h"
#include "properties/expression_evaluator.h"

namespace kandrel {

namespace {

std::string LowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool IsArithmetic(std::string_view op) {
    return op == "+" || op == "-" || op == "*" || op == "/" || op == "\\" || op == "%" ||
           op == "^" || op == "(" || op == ")" || op == ",";
}

// The evaluator gives names and unknown operators to CallExtension; a name we do not know, or
// a division by zero (which the evaluator passes over without a result), is remembered so the
// formula is refused rather than giving a stale number.
class ShopEvaluator : public ExpressionEvaluator {
  public:
    explicit ShopEvaluator(const FormulaValues& values) {
        for (const auto& [name, value] : values) values_[LowerAscii(name)] = value;
    }
    std::unique_ptr<ExpressionEvaluator> Clone() const override {
        return std::make_unique<ShopEvaluator>(*this);
    }
    void CallExtension(std::string_view name) override {
        auto it = values_.find(LowerAscii(name));
        if (it == values_.end()) {
            if (problem.empty()) problem = "未知的名称 " + std::string(name);
            SetResult("");
            return;
        }
        SetResult(FormatReal(it->second));
    }
    // A length is arithmetic on plain decimals: "0x10", "1_000" or "1e999" would be read as a
    // different number, and a comparison gives a truth value, not a length.
    void Tokenise(std::string& text, EvalTokenList& tokens) override {
        const std::size_t first = tokens.size();
        ExpressionEvaluator::Tokenise(text, tokens);
        for (std::size_t k = first; k < tokens.size() && problem.empty(); ++k) {
            const EvalToken& t = tokens[k];
            if (t.kind == kEvalValue && !t.text.empty() && IsNotNumber(t.text))
                problem = "“" + t.text + "”不是可以读成长度的数字";
            if (t.kind == kEvalOperator && !IsArithmetic(t.text))
                problem = "“" + t.text + "”不能用在长度公式里（长度只用 + - * / 和括号）";
        }
    }
    void ApplyOperator(std::string_view op) override {
        if ((op == "/" || op == "\\" || op == "%") && ParameterCount() >= 2 &&
            !(std::fabs(ReadReal(GetParameter(2))) > kRealTolerance)) {
            if (problem.empty()) problem = "除数为零";
            SetResult("");
            return;
        }
        ExpressionEvaluator::ApplyOperator(op);
    }
    std::string problem;

  private:
    std::map<std::string, double> values_;
};

// A whole result text that is a number: sign, digits, point, exponent ("%.13g" forms).
bool IsNumberText(const std::string& t) {
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    bool digits = false;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, digits = true;
    if (i < t.size() && t[i] == '.') ++i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, digits = true;
    if (digits && i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
        if (i >= t.size()) return false;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    }
    return digits && i == t.size();
}

}  // namespace

FormulaResult EvaluateLengthFormula(const std::string& formula, const FormulaValues& values) {
    FormulaResult r;
    std::string text = formula;
    bool blank = true;
    for (char c : text) blank &= c == ' ' || c == '\t';
    if (blank) {
        r.error = "公式为空";
        return r;
    }
    ShopEvaluator evaluator(values);
    const std::string result = evaluator.Evaluate(text);
    const std::string syntax = evaluator.ErrorText("", false);
    if (!evaluator.problem.empty()) {
        r.error = "公式“" + formula + "”：" + evaluator.problem;
    } else if (!syntax.empty() || !IsNumberText(result)) {
        r.error = "公式“" + formula + "”无法计算";
    } else {
        r.value = ReadReal(result);
        r.ok = std::isfinite(r.value);
        if (!r.ok) r.error = "公式“" + formula + "”无法计算";
    }
    return r;
}

}  // namespace kandrel
