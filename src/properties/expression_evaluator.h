// The evaluator of one-line formulas typed into the property panel: every value is a text, truth
// values are "1" and "0", and names, functions and unknown operators go to CallExtension.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kandrel {

enum EvalTokenKind : std::uint8_t {
    kEvalValue = 1,     // number, quoted text without its quotes, or intermediate result
    kEvalOperator = 2,  // operator or bracket; every bracket kind is stored as "(" or ")"
    kEvalName = 3,
    kEvalFunction = 4,  // a name followed by an opening bracket
};

struct EvalToken {
    std::uint8_t kind = kEvalValue;
    std::string text;
    bool operator==(const EvalToken&) const = default;
};

using EvalTokenList = std::vector<EvalToken>;

inline constexpr std::string_view kEvalSyntaxError = "#967,表达式错误";
inline constexpr std::string_view kEvalParameterError = "#326,参数号越界";

// Each pass reduces one bracket group, so the work grows with the square of the length: longer
// formulas (bytes after cleaning) and token lists are refused with the syntax error rather than
// freezing the window. No formula a user types comes near them.
inline constexpr std::size_t kEvalMaxTextLength = 4096;
inline constexpr std::size_t kEvalMaxTokens = 4096;

// Operations are virtual in a fixed order so that a derived evaluator can take over any step;
// the usual one to override is CallExtension.
class ExpressionEvaluator {
  public:
    ExpressionEvaluator() = default;
    ExpressionEvaluator(const ExpressionEvaluator&) = default;
    ExpressionEvaluator& operator=(const ExpressionEvaluator&) = default;

    virtual ~ExpressionEvaluator() = default;
    virtual std::unique_ptr<ExpressionEvaluator> Clone() const;
    // 1-based; out of range sets the parameter error and gives an empty text.
    virtual std::string GetParameter(int n);
    virtual int ParameterCount();
    virtual void SetResult(std::string_view text);
    // Names, function calls and operators ApplyOperator does not know; this class has none.
    virtual void CallExtension(std::string_view name);
    // Cleans the caller's text in place and reduces it to one value.
    virtual std::string Evaluate(std::string& text);
    // Cleans the caller's text in place and returns its formatted form.
    virtual std::string Normalise(std::string& text);
    // Sets the error text when asked; returns the error text either way.
    virtual std::string ErrorText(std::string_view text, bool set);
    virtual std::string ListTokens(const EvalTokenList& tokens);
    virtual std::string CleanText(std::string& text, bool format);
    virtual std::string FormatTokens(std::string_view text);
    // 0 for a plain decimal such as 12 or 12.5, 1 for anything else (empty included).
    virtual int IsNotNumber(std::string_view text);
    virtual void Tokenise(std::string& text, EvalTokenList& tokens);
    virtual std::string EvaluateTokens(EvalTokenList& tokens);
    virtual void ClearParameters();
    virtual void PushParameter(const EvalToken& token);
    virtual void ApplyOperator(std::string_view op);

  private:
    // One pass over the innermost bracket group [b, e] (0-based, e inclusive).
    void ReduceGroup(EvalTokenList& tokens, std::size_t b, std::size_t e);
    EvalToken Apply(std::string_view op, const EvalToken* left, const EvalToken* right);

    EvalToken plusToken_{kEvalOperator, "+"};
    std::string errorText_;
    EvalTokenList parameterList_;
    EvalToken resultToken_{kEvalValue, ""};
};

}  // namespace kandrel
