// The formula evaluator: the operator table, cleaning and formatting, the extension hook of a
// derived evaluator, and malformed input.
#include "properties/expression_evaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "document/number_text.h"
#include "properties/property_formula.h"

namespace kandrel {
namespace {

// An empty result with an empty error is a valid outcome, for example for 1/0 or an unknown name.
struct Outcome {
    std::string result;
    std::string error;
};

// What the property panel does with a formula: clean in place, then evaluate.
Outcome Reduce(ExpressionEvaluator& evaluator, std::string text) {
    // Normalise rewrites `text` in its cleaned form, so Evaluate sees the cleaned text.
    evaluator.Normalise(text);
    Outcome out;
    out.result = evaluator.Evaluate(text);
    // The error text is read after Evaluate, so it belongs to this run.
    out.error = evaluator.ErrorText("", false);
    return out;
}

Outcome Reduce(std::string text) {
    ExpressionEvaluator evaluator;
    return Reduce(evaluator, std::move(text));
}

// These are held as std::string so that EXPECT_EQ compares contents.
const std::string kSyntax(kEvalSyntaxError);
const std::string kParameter(kEvalParameterError);

struct Case {
    std::string text;
    std::string result;
    std::string error;
};

// Each case on a fresh evaluator of the given class.
template <class Evaluator = ExpressionEvaluator>
void ExpectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        // A new evaluator for each case, because parameters and error text remain in an evaluator
        // between calls, as ParametersAndCopies shows.
        Evaluator evaluator;
        Outcome out = Reduce(evaluator, c.text);
        // The first 40 characters are enough to name a case, even for inputs a million characters
        // long.
        EXPECT_EQ(out.result, c.result) << c.text.substr(0, 40);
        EXPECT_EQ(out.error, c.error) << c.text.substr(0, 40);
    }
}

TEST(ExpressionEvaluator, ReducesByPrecedenceAndBrackets) {
    // The cases fix the rules: && and || share a level and go left to right (1||0&&0 is 0); == and
    // != compare the text ("2==2.0" is 0); $ joins after + (1+2$3 is 33); unknown names and
    // functions give nothing, and count as 0 in arithmetic.
    ExpectCases({
        {"1200/2+50", "650", ""},
        {"2*3-4*5", "-14", ""},
        {"2--3", "5", ""},
        {"-(2+3)", "-5", ""},
        {"(1200-200)/2", "500", ""},
        {"{1200-200}/2", "500", ""},
        {"[1200-200]/2", "500", ""},
        {"[{(1+1)*2}+1]*2", "10", ""},
        {"10-2-3", "5", ""},
        {"7\\2", "3", ""},
        {"-7\\2", "-3", ""},
        {"7%3", "1", ""},
        {"-7%3", "-1", ""},
        {"7.5%2", "1.5", ""},
        {"1/0", "", ""},
        {"5\\0", "", ""},
        {"5%0.00000001", "", ""},
        {"1/3", "0.3333333333333", ""},
        {"1<2", "1", ""},
        {"2<1", "0", ""},
        {"2>=2.00000001", "1", ""},
        {"2<=1.9", "0", ""},
        {"2==2.0", "0", ""},
        {"2!=2.0", "1", ""},
        {"\"ab\"?=\"a\"", "1", ""},
        {"\"a\"?=\"ab\"", "0", ""},
        {"\"ab\"$\"cd\"", "abcd", ""},
        {"1+2$3", "33", ""},
        {"1+1==2", "1", ""},
        {"1&&0||1", "1", ""},
        {"1||0&&0", "0", ""},
        {"!0", "1", ""},
        {"!5", "0", ""},
        {"!!0", "0", ""},
        {"2-!0", "1", ""},
        {"１２０ + ３", "123", ""},
        {"\t1\t2 。5*2", "25", ""},
        {"“a b”$\"c \"", "a bc ", ""},
        {"", "", ""},
        {"   ", "", ""},
        {"width", "", ""},
        {"int(3.7)", "", ""},
        {"2*int(3.7)", "0", ""},
        {"1+2=3", "3", ""},
        {"1+", "", kSyntax},
        {"(1+2", "", kSyntax},
        {"1+2)", "", kSyntax},
        {"()", "", kSyntax},
        {"1(2)", "", kSyntax},
        {"(1,2)", "", kSyntax},
        {"1=2=3", "", kSyntax},
        {"\"a\"\"b\"", "", kSyntax},
    });
}

TEST(ExpressionEvaluator, CleansOutsideQuotesOnly) {
    ExpressionEvaluator evaluator;
    std::string text = "  １２０ +\t“a  b” + ３。５ + \"x";
    // Blanks outside quotes go, full-width digits and the full stop become ASCII, curly quotes
    // become straight, and a quote left open is closed, while the two spaces inside "a  b" stay.
    evaluator.CleanText(text, false);
    EXPECT_EQ(text, "120+\"a  b\"+3.5+\"x\"");

    // An ideographic blank goes like an ordinary one.
    text =
        "1\xe3\x80\x80+\xe3\x80\x80"
        "2";
    EXPECT_EQ(Reduce(text).result, "3");
}

TEST(ExpressionEvaluator, TokenisesAndFormats) {
    ExpressionEvaluator evaluator;
    std::string text = "max[a,,-1]>=12.5&&x||\"t\"";
    EvalTokenList tokens;
    evaluator.Tokenise(text, tokens);
    // Each entry is [position]kind= text: "[" after max is merged into the function token, "]" is
    // listed as ")", the empty argument becomes an empty value, and -1 splits into "-" and "1".
    EXPECT_EQ(evaluator.ListTokens(tokens),
              "[1]4= max   [2]3= a   [3]2= ,   [4]1=    [5]2= ,   [6]2= -   [7]1= 1   "
              "[8]2= )   [9]2= >=   [10]1= 12.5   [11]2= &&   [12]3= x   [13]2= ||   "
              "[14]1= t   ");

    EXPECT_EQ(evaluator.FormatTokens(text), "max (a, \"\", -1) >= 12.5 && x || \"t\"");
    EXPECT_EQ(evaluator.FormatTokens("2-3*(4-5)"), "2 - 3 * (4 - 5)");
    // Text that is not a number is quoted, while ".5" stays as written.
    EXPECT_EQ(evaluator.FormatTokens("3abc+.5"), "\"3abc\" + .5");
    EXPECT_EQ(evaluator.FormatTokens(""), "");

    std::string raw = " 1 + 2 ";
    EXPECT_EQ(evaluator.Normalise(raw), "1 + 2");
    // Normalise returns the spaced formatted text and leaves the argument in its compact cleaned
    // form.
    EXPECT_EQ(raw, "1+2");
}

TEST(ExpressionEvaluator, RecognisesPlainNumbers) {
    ExpressionEvaluator evaluator;
    EXPECT_EQ(evaluator.IsNotNumber("12"), 0);
    EXPECT_EQ(evaluator.IsNotNumber("12.5"), 0);
    // Only digits with an optional inner decimal point count as a number: no sign, exponent, or
    // leading or trailing point.
    for (const char* text : {"", ".5", "5.", "-5", "1e3", "ab"}) {
        EXPECT_EQ(evaluator.IsNotNumber(text), 1) << text;
    }
}

TEST(ExpressionEvaluator, ParametersAndCopies) {
    ExpressionEvaluator evaluator;
    evaluator.PushParameter({kEvalValue, "7"});
    EXPECT_EQ(evaluator.ParameterCount(), 1);
    EXPECT_EQ(evaluator.GetParameter(1), "7");
    EXPECT_EQ(evaluator.ErrorText("", false), "");
    // Parameters count from 1; asking past the count returns an empty string and sets the
    // parameter error, which stays until it is replaced.
    EXPECT_EQ(evaluator.GetParameter(2), "");
    EXPECT_EQ(evaluator.ErrorText("", false), kParameter);
    EXPECT_EQ(evaluator.GetParameter(0), "");

    // The clone takes the parameters and the error state as they are now, and clearing the
    // original leaves the copy alone.
    auto copy = evaluator.Clone();
    EXPECT_EQ(copy->GetParameter(1), "7");
    evaluator.ClearParameters();
    EXPECT_EQ(copy->ParameterCount(), 1);
    EXPECT_EQ(copy->ErrorText("", false), kParameter);
}

// A derived evaluator that knows a constant, two functions and an assignment.
class FunctionEvaluator : public ExpressionEvaluator {
  public:
    std::string lastExtension;

    // Names reach the hook in lower case, as INT and PI in the cases show, and the operator "="
    // reaches it too.
    void CallExtension(std::string_view name) override {
        lastExtension = name;
        if (name == "pi") {
            SetResult("3.14");
        } else if (name == "int") {
            // std::trunc rounds toward zero: −3.7 gives −3, and doubling it gives −6.
            SetResult(FormatReal(std::trunc(ReadReal(GetParameter(1)))));
        } else if (name == "max") {
            double best = ReadReal(GetParameter(1));
            for (int i = 2; i <= ParameterCount(); ++i)
                best = std::fmax(best, ReadReal(GetParameter(i)));
            SetResult(FormatReal(best));
        } else if (name == "third") {
            // third(1,2) asks for a parameter that is not there, which gives an empty result and
            // the parameter error.
            SetResult(GetParameter(3));
        } else if (name == "=") {
            SetResult("assigned");
        }
    }
};

TEST(ExpressionEvaluator, DerivedClassGivesNamesAndFunctionsAMeaning) {
    ExpectCases<FunctionEvaluator>({
        {"int(3.7)", "3", ""},
        {"INT(-3.7)*2", "-6", ""},
        {"2*PI", "6.28", ""},
        {"max(1,7,2)+int{2.5}", "9", ""},
        {"max[int(9.9),-10]", "9", ""},
        {"x=1", "assigned", ""},
        {"third(1,2)", "", kParameter},
        {"unknown(1)+1", "1", ""},
    });

    // Operators the base class does not know reach the hook too.
    FunctionEvaluator evaluator;
    evaluator.ApplyOperator("<<");
    EXPECT_EQ(evaluator.lastExtension, "<<");
    EXPECT_NE(evaluator.Clone(), nullptr);
}

TEST(ExpressionEvaluator, MalformedInputEndsWithAResultOrNothing) {
    // Two thousand levels of brackets still evaluate, while a hundred thousand are refused with a
    // syntax error.
    const std::string deep = std::string(2000, '(') + "1" + std::string(2000, ')');
    EXPECT_EQ(Reduce(deep).result, "1");

    ExpectCases({
        {std::string(100000, '(') + "1" + std::string(100000, ')'), "", kSyntax},
        {std::string(100000, '['), "", kSyntax},
        {std::string(100000, ')'), "", kSyntax},
        {std::string(50000, '-') + "1", "", kSyntax},
        {"1" + std::string(4000, '0'), "1" + std::string(4000, '0'), ""},
        {"1" + std::string(400, '0') + "*1", "inf", ""},
        {"1e999999-1e999999", "inf", ""},  // "-inf" reads back as 0
        {"1e308*10/0", "", ""},
        {"-0", "-0", ""},
        {"\"" + std::string(4000, 'x'), std::string(4000, 'x'), ""},
        {std::string(1000000, 'x'), "", kSyntax},
        {std::string(1000000, ' ') + "1+1", "2", ""},
        {"\"", "", ""},
        {"“", "", ""},
        {"+", "+", ""},
        {"f(", "f", ""},
        {"f(1", "", kSyntax},
        {"a.b.c", "", kSyntax},
        {"1+2)*(3", "", kSyntax},
        {"(*2)", "", kSyntax},
        {"(2*)", "", kSyntax},
        {"(!)", "!", ""},
        {",,,)", "", kSyntax},
        {"\xff\xfe\x80(1)", "", ""},
    });

    // The length limits: bytes after cleaning, then tokens.
    std::string chain = "1";
    while (chain.size() + 2 <= kEvalMaxTextLength) chain += "+1";
    EXPECT_EQ(Reduce(chain).result, FormatInt(kEvalMaxTextLength / 2));
    EXPECT_EQ(Reduce(chain + "+1").error, kSyntax);
    std::string commas;
    for (std::size_t i = 0; i < kEvalMaxTextLength / 2; ++i) commas += "(,";
    EXPECT_EQ(Reduce(commas).error, kSyntax);
    ExpressionEvaluator evaluator;
    // Tokens handed in directly skip the text limit, so the token limit is checked on its own.
    EvalTokenList tokens(kEvalMaxTokens + 1, EvalToken{kEvalValue, "1"});
    EXPECT_EQ(evaluator.EvaluateTokens(tokens), "");
    EXPECT_EQ(evaluator.ErrorText("", false), kSyntax);
}

TEST(PropertyFormula, MapsPanelBracketsAndNames) {
    struct FormulaCase {
        const char* text;
        const char* result;
    };
    // The panel's form drops the leading "=", also accepts < > as brackets, and gives an empty
    // string where the evaluator gives no value.
    const FormulaCase cases[] = {
        {"=1200/2+50", "650"},
        {"=(1200-200)/2", "500"},
        {"={1200-200}/2", "500"},
        {"=<1200-200>/2", "500"},
        {"==1+1", "2"},
        {"=RUD(3.7)", ""},
        {"=1/0", ""},
        {"=１２００ / ２", "600"},
        {"=1+", ""},
        {"=", ""},
    };
    for (const FormulaCase& c : cases)
        EXPECT_EQ(EvaluatePropertyFormula(c.text), c.result) << c.text;
}

}  // namespace
}  // namespace kandrel
