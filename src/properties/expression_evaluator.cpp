// The formula evaluator: cleaning, tokens, pass-by-pass reduction of the innermost bracket
// group, and the operators of the base class.
#include "properties/expression_evaluator.h"

#include <cmath>
#include <iterator>
#include <utility>

#include "document/number_text.h"

namespace kandrel {

namespace {

// Every character that starts an operator token and ends a number or a name. The double quote is
// one of them, so a quoted text right after a name ends the name. The dot is one too, but the
// number scan lets it through.
constexpr std::string_view kOperatorChars = "\"{[(,)]}-*/\\%+$>.<=!?|&";

bool IsOperatorChar(char c) { return kOperatorChars.find(c) != std::string_view::npos; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsOpeningBracket(char c) { return c == '(' || c == '[' || c == '{'; }

// Brackets are folded to round ones, so the reduction only ever looks for "(" and ")". For
// example, "[2+3}" tokenises as ( 2 + 3 ).
char MapBracket(char c) {
    if (IsOpeningBracket(c)) return '(';
    if (c == ']' || c == '}') return ')';
    return c;
}

bool IsOperator(const EvalToken& t, std::string_view text) {
    return t.kind == kEvalOperator && t.text == text;
}

// Replaces matches without overlap, from left to right. Replaced text is never searched again, so
// replacing "aa" with "b" turns "aaa" into "ba".
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(from, start)) != std::string::npos;
         start = at + from.size()) {
        out.append(text, start, at - start);
        out.append(to);
    }
    out.append(text, start, std::string::npos);
    text = std::move(out);
}

// Applied only to text outside quotes: the ideographic full stop becomes "." and spaces and tabs
// are dropped. Other whitespace, such as a line break, stays.
std::string CleanOutsidePiece(std::string_view piece) {
    // Folding first lets an ideographic blank go with the ordinary ones.
    std::string folded = FoldFullWidth(piece);
    ReplaceAll(folded, "。", ".");
    std::string out;
    out.reserve(folded.size());
    for (char c : folded) {
        if (c != ' ' && c != '\t') out.push_back(c);
    }
    return out;
}

// The binary precedence levels; ReduceGroup runs one sweep per level in the order multiplicative,
// "+", "$", comparison, logical. There is no binary "-": the unary sweep rewrites it as "+"
// followed by a negated value.
bool IsMultiplicative(std::string_view op) {
    return op == "*" || op == "/" || op == "\\" || op == "%";
}
bool IsAdditive(std::string_view op) { return op == "+"; }
bool IsJoin(std::string_view op) { return op == "$"; }
bool IsComparison(std::string_view op) {
    return op == "==" || op == "!=" || op == "<" || op == ">" || op == "<=" || op == ">=" ||
           op == "?=";
}
bool IsLogical(std::string_view op) { return op == "&&" || op == "||"; }

}  // namespace

// The copy carries the whole state: error text, parameter list and last result.
std::unique_ptr<ExpressionEvaluator> ExpressionEvaluator::Clone() const {
    return std::make_unique<ExpressionEvaluator>(*this);
}

// The error set here makes EvaluateTokens give up, with an empty result, at the start of its next
// pass.
std::string ExpressionEvaluator::GetParameter(int n) {
    if (n < 1 || n > ParameterCount()) {
        ErrorText(kEvalParameterError, true);
        return {};
    }
    return parameterList_[static_cast<std::size_t>(n - 1)].text;
}

int ExpressionEvaluator::ParameterCount() { return static_cast<int>(parameterList_.size()); }

void ExpressionEvaluator::SetResult(std::string_view text) { resultToken_.text = text; }

void ExpressionEvaluator::CallExtension(std::string_view /*name*/) {}

// The length limit counts bytes after cleaning, so blanks outside quotes do not count towards it.
std::string ExpressionEvaluator::Evaluate(std::string& text) {
    CleanText(text, false);
    if (text.size() > kEvalMaxTextLength) {
        ErrorText(kEvalSyntaxError, true);
        return {};
    }
    EvalTokenList tokens;
    Tokenise(text, tokens);
    return EvaluateTokens(tokens);
}

std::string ExpressionEvaluator::Normalise(std::string& text) { return CleanText(text, true); }

std::string ExpressionEvaluator::ErrorText(std::string_view text, bool set) {
    if (set) errorText_ = text;
    return errorText_;
}

// A debug listing of 1-based index, kind number and text. A value "12" followed by an operator "+"
// gives "[1]1= 12   [2]2= +   ".
std::string ExpressionEvaluator::ListTokens(const EvalTokenList& tokens) {
    std::string out;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        out += "[" + FormatInt(static_cast<long long>(i + 1)) + "]" + FormatInt(tokens[i].kind) +
               "= " + tokens[i].text + "   ";
    }
    return out;
}

// Splits the text at each straight quote: even pieces lie outside quotes and are cleaned, odd
// pieces lie inside and are kept verbatim with their quotes put back. An unclosed quote gets a
// closing one, so a"b becomes a"b".
std::string ExpressionEvaluator::CleanText(std::string& text, bool format) {
    std::size_t start = text.find_first_not_of(' ');
    std::string s = start == std::string::npos ? std::string() : text.substr(start);
    ReplaceAll(s, "“", "\"");
    ReplaceAll(s, "”", "\"");

    std::vector<std::string_view> pieces;
    std::string_view rest = s;
    for (std::size_t at; (at = rest.find('"')) != std::string_view::npos;
         rest.remove_prefix(at + 1)) {
        pieces.push_back(rest.substr(0, at));
    }
    pieces.push_back(rest);
    // A quote with nothing after it opens nothing and is dropped: a"b"c" becomes a"b"c, and a"
    // becomes a.
    if (pieces.back().empty()) pieces.pop_back();

    std::string cleaned;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i % 2 == 0) {
            cleaned += CleanOutsidePiece(pieces[i]);
        } else {
            cleaned += '"';
            cleaned += pieces[i];
            cleaned += '"';
        }
    }
    text = std::move(cleaned);
    // With format set, the cleaned text has already been written back to the caller, and the
    // formatted form is only returned.
    return format ? FormatTokens(text) : text;
}

// Rebuilds the spacing from the tokens. A function prints as its name with " (", because Tokenise
// removed its bracket token. Commas get one trailing blank, brackets and dots stay tight, other
// operators are padded, and values that are not numbers are quoted again. For example, "f(1,-2)"
// prints as "f (1, -2)".
std::string ExpressionEvaluator::FormatTokens(std::string_view text) {
    std::string cleaned(text);
    CleanText(cleaned, false);
    if (cleaned.empty() || cleaned.size() > kEvalMaxTextLength) return cleaned;
    EvalTokenList tokens;
    Tokenise(cleaned, tokens);
    std::string out;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const EvalToken& t = tokens[k];
        switch (t.kind) {
            case kEvalFunction:
                out += t.text + " (";
                break;
            case kEvalOperator:
                if (t.text == ",") {
                    out += ", ";
                } else if (t.text == "(" || t.text == ")" || t.text == ".") {
                    out += t.text;
                } else if (t.text == "-") {
                    // A minus counts as binary only after a value, name or function, so "3-2"
                    // gives "3 - 2". After an operator, ")" included, it stays tight, as in "(-2"
                    // or ")-1".
                    bool binary = k > 0 && tokens[k - 1].kind != kEvalOperator;
                    out += binary ? " - " : "-";
                } else {
                    out += " " + t.text + " ";
                }
                break;
            case kEvalValue:
                // An empty value, such as the filler for a missing argument, prints as a pair of
                // quotes, because IsNotNumber counts empty text as not a number.
                out += IsNotNumber(t.text) ? "\"" + t.text + "\"" : t.text;
                break;
            default:
                out += t.text;
        }
    }
    return out;
}

int ExpressionEvaluator::IsNotNumber(std::string_view text) {
    if (text.empty() || text.front() == '.' || text.back() == '.') return 1;
    for (char c : text) {
        if (!IsDigit(c) && c != '.') return 1;
    }
    return 0;
}

// Appends to `tokens` without clearing it; `first` marks where this call's tokens begin. A quoted
// text becomes a value, running to the end when unclosed. A digit starts a value that runs to the
// next operator character other than ".". Runs of operator characters become one token each,
// except for the merged pairs. Anything else is a name, or a function when an opening bracket
// follows it.
void ExpressionEvaluator::Tokenise(std::string& text, EvalTokenList& tokens) {
    CleanText(text, false);
    const std::string& s = text;
    const std::size_t n = s.size();
    const std::size_t first = tokens.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = s[i];
        if (c == '"') {
            std::size_t close = s.find('"', i + 1);
            std::size_t end = close == std::string::npos ? n : close;
            tokens.push_back({kEvalValue, s.substr(i + 1, end - i - 1)});
            i = close == std::string::npos ? n : close + 1;
        } else if (IsDigit(c)) {
            std::size_t j = i + 1;
            while (j < n && (!IsOperatorChar(s[j]) || s[j] == '.')) ++j;
            tokens.push_back({kEvalValue, s.substr(i, j - i)});
            i = j;
        } else if (IsOperatorChar(c)) {
            tokens.push_back({kEvalOperator, std::string(1, MapBracket(c))});
            // A quote ends a run of operator characters, so a quoted text after an operator goes
            // through the quote case.
            for (++i; i < n && IsOperatorChar(s[i]) && s[i] != '"'; ++i) {
                const char next = MapBracket(s[i]);
                std::string& last = tokens.back().text;
                // Only a single-character token takes the "=": ">=" and "==" are built here, but
                // "===" gives "==" and then a separate "=".
                if (next == '=' &&
                    (last == ">" || last == "<" || last == "=" || last == "!" || last == "?")) {
                    last += '=';
                } else if ((next == '|' && last == "|") || (next == '&' && last == "&")) {
                    last += next;
                } else {
                    // Missing arguments get an empty value: "f(,1)", "1,,2" and "(1,)" each gain
                    // one. "f()" gains none, so f receives no parameters.
                    if ((next == ',' && (last == "," || last == "(")) ||
                        (next == ')' && last == ",")) {
                        tokens.push_back({kEvalValue, ""});
                    }
                    tokens.push_back({kEvalOperator, std::string(1, next)});
                }
            }
        } else {
            std::size_t j = i + 1;
            while (j < n && !IsOperatorChar(s[j])) ++j;
            bool function = j < n && IsOpeningBracket(s[j]);
            tokens.push_back({function ? kEvalFunction : kEvalName, s.substr(i, j - i)});
            i = j;
        }
    }
    // Empty input becomes one empty value, which EvaluateTokens returns as an empty result.
    if (tokens.size() == first) tokens.push_back({kEvalValue, ""});

    // A function name stands for its own opening bracket.
    std::size_t kept = first;
    // Compacts the list in place, skipping each "(" that directly follows a function token.
    for (std::size_t k = first; k < tokens.size(); ++k) {
        if (k > first && tokens[k - 1].kind == kEvalFunction && IsOperator(tokens[k], "(")) {
            continue;
        }
        if (kept != k) tokens[kept] = std::move(tokens[k]);
        ++kept;
    }
    tokens.resize(kept);
}

// The result keeps resultToken_'s kind. ClearParameters has emptied its text, so an operator that
// sets no result, such as division by zero or a name the base CallExtension ignores, yields an
// empty value.
EvalToken ExpressionEvaluator::Apply(std::string_view op, const EvalToken* left,
                                     const EvalToken* right) {
    ClearParameters();
    if (left) PushParameter(*left);
    if (right) PushParameter(*right);
    ApplyOperator(op);
    return resultToken_;
}

// The group still holds its bracket tokens, which match no level and survive every sweep. For
// example, ( 2 * 3 + 4 ) becomes ( 6 + 4 ) after the multiplicative sweep and ( 10 ) after the
// additive one.
void ExpressionEvaluator::ReduceGroup(EvalTokenList& tokens, std::size_t b, std::size_t e) {
    EvalTokenList group(
        std::make_move_iterator(tokens.begin() + static_cast<std::ptrdiff_t>(b)),
        std::make_move_iterator(tokens.begin() + static_cast<std::ptrdiff_t>(e) + 1));
    EvalTokenList out;

    // Each level is one left-to-right sweep: a result replaces its operands in place, so the
    // next operator of the same level sees it as its left operand.
    auto unary = [&](std::string_view sign, std::string_view op, bool plusAfterValue) {
        out.clear();
        for (std::size_t i = 0; i < group.size(); ++i) {
            if (i + 1 < group.size() && IsOperator(group[i], sign) &&
                group[i + 1].kind == kEvalValue) {
                // For "3-2", the minus before 2 yields "-2", and because 3 precedes it a "+" is
                // inserted, so the additive sweep gives 1. For "2*-3" the "*" precedes it, no "+"
                // is added, and the result is -6.
                EvalToken result = Apply(op, &group[i + 1], nullptr);
                // a - c is read as a + (-c).
                if (plusAfterValue && !out.empty() && out.back().kind == kEvalValue) {
                    out.push_back(plusToken_);
                }
                out.push_back(std::move(result));
                ++i;
            } else {
                out.push_back(std::move(group[i]));
            }
        }
        group.swap(out);
    };
    auto binary = [&](bool (*isLevel)(std::string_view)) {
        out.clear();
        for (std::size_t i = 0; i < group.size(); ++i) {
            const EvalToken& t = group[i];
            if (!out.empty() && i + 1 < group.size() && t.kind == kEvalOperator &&
                isLevel(t.text) && out.back().kind == kEvalValue &&
                group[i + 1].kind == kEvalValue) {
                // The result replaces the left operand in `out`, so "1+2+3" folds to 3 and then 6.
                // A comparison chain "1<2<3" compares the truth value "1" with 3.
                out.back() = Apply(t.text, &out.back(), &group[i + 1]);
                ++i;
            } else {
                out.push_back(std::move(group[i]));
            }
        }
        group.swap(out);
    };

    unary("-", "!-", true);
    unary("!", "!", false);
    binary(IsMultiplicative);
    binary(IsAdditive);
    binary(IsJoin);
    binary(IsComparison);
    binary(IsLogical);

    // The group may have shrunk; the caller derives the group's new end from the change in list
    // size.
    tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(b),
                 tokens.begin() + static_cast<std::ptrdiff_t>(e) + 1);
    tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(b),
                  std::make_move_iterator(group.begin()), std::make_move_iterator(group.end()));
}

// Each pass takes the innermost group: the last "(" or function before the first ")". Without a
// ")" the group runs to the end, and without an opener it starts at 0. For example, 2 * ( 3 + 4 )
// reduces the group at 2..6 to 7 and drops its brackets. The next pass reduces 2 * 7 to 14, and
// the pass after that returns it.
std::string ExpressionEvaluator::EvaluateTokens(EvalTokenList& tokens) {
    errorText_.clear();
    if (tokens.size() > kEvalMaxTokens) {
        ErrorText(kEvalSyntaxError, true);
        return {};
    }
    // npos never equals a list size, so the first pass cannot stop on the repeat test.
    std::size_t previousCount = std::string::npos;
    for (;;) {
        // Catches errors raised during the previous pass by GetParameter or a derived operator.
        if (!errorText_.empty()) return {};
        // Every pass that does something shortens the list, so a pass that does not ends here.
        if (tokens.empty() || tokens.size() == previousCount) {
            ErrorText(kEvalSyntaxError, true);
            return {};
        }
        previousCount = tokens.size();

        std::size_t b = 0;
        std::size_t e = tokens.size() - 1;
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            if (IsOperator(tokens[i], "(") || tokens[i].kind == kEvalFunction) {
                b = i;
            } else if (IsOperator(tokens[i], ")")) {
                e = i;
                break;
            }
        }

        // Names are resolved with no operands, through ApplyOperator and CallExtension. This runs
        // before the single-token test, so a formula that is one name returns its resolved value.
        for (std::size_t i = b; i <= e; ++i) {
            if (tokens[i].kind == kEvalName) tokens[i] = Apply(tokens[i].text, nullptr, nullptr);
        }

        if (tokens.size() == 1) return tokens[0].text;
        if (e == 2 && IsOperator(tokens[1], "=")) {
            // The top-level "=" keeps the result of the last operator applied.
            PushParameter(tokens[0]);
            PushParameter(tokens[2]);
            ApplyOperator("=");
            return resultToken_.text;
        }

        const std::size_t before = tokens.size();
        ReduceGroup(tokens, b, e);
        // Moves e back onto the group's closing bracket. For example, with the group ( 3 + 4 ) at
        // 2..6, the list shrinks by 2 and e becomes 4.
        e = e + tokens.size() - before;

        // An unclosed bracket is left alone, so that the next pass reports it.
        const bool closed = e > b && IsOperator(tokens[e], ")");
        if (closed && IsOperator(tokens[b], "(")) {
            // The closing bracket is erased first, so index b still points at the opening one.
            tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(e));
            tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(b));
        } else if (closed && tokens[b].kind == kEvalFunction) {
            // Every non-operator token between the function and ")" becomes a parameter, so f(1,
            // 2+3) passes "1" and "5" and empty fillers count too. The result then takes the
            // function's place, and the rest of the group is erased.
            ClearParameters();
            for (std::size_t i = b + 1; i <= e; ++i) {
                if (tokens[i].kind != kEvalOperator) PushParameter(tokens[i]);
            }
            ApplyOperator(tokens[b].text);
            tokens[b] = resultToken_;
            tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(b) + 1,
                         tokens.begin() + static_cast<std::ptrdiff_t>(e) + 1);
        }
    }
}

// Also empties the result text, so an operator that sets nothing leaves an empty result.
void ExpressionEvaluator::ClearParameters() {
    parameterList_.clear();
    resultToken_.text.clear();
}

void ExpressionEvaluator::PushParameter(const EvalToken& token) { parameterList_.push_back(token); }

// Operators and names are lowercased in ASCII only, so "INT" and "int" reach CallExtension alike.
// Numeric operators read their operands with ReadReal, and every result is text.
void ExpressionEvaluator::ApplyOperator(std::string_view opText) {
    std::string op(opText);
    for (char& c : op) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    auto real = [this](int n) { return ReadReal(GetParameter(n)); };
    auto truth = [this](bool value) { SetResult(value ? "1" : "0"); };

    if (op == "*") {
        SetResult(FormatReal(real(1) * real(2)));
    } else if (op == "/" || op == "\\" || op == "%") {
        const double a = real(1);
        const double b = real(2);
        // The negated test also catches a NaN divisor. The result then stays empty, as
        // ClearParameters left it.
        if (!(std::fabs(b) > kRealTolerance)) return;  // no result, not an error
        if (op == "/") SetResult(FormatReal(a / b));
        // "\\" truncates towards zero, so -7\2 gives -3. "%" takes the sign of the dividend, so
        // -7%2 gives -1.
        if (op == "\\") SetResult(FormatReal(std::trunc(a / b)));
        if (op == "%") SetResult(FormatReal(std::fmod(a, b)));
    } else if (op == "+") {
        SetResult(FormatReal(real(1) + real(2)));
    } else if (op == "-") {
        SetResult(FormatReal(real(1) - real(2)));
    } else if (op == "!-") {
        SetResult(FormatReal(-real(1)));
    } else if (op == "$") {
        SetResult(GetParameter(1) + GetParameter(2));
    } else if (op == "==") {
        // "==" and "!=" compare texts, not numbers, so "1" and "1.0" differ. The ordering tests
        // compare numbers within kRealTolerance.
        truth(GetParameter(1) == GetParameter(2));
    } else if (op == "!=") {
        truth(GetParameter(1) != GetParameter(2));
    } else if (op == "<") {
        truth(real(1) - real(2) < -kRealTolerance);
    } else if (op == ">") {
        truth(real(1) - real(2) > kRealTolerance);
    } else if (op == ">=") {
        truth(real(1) - real(2) >= -kRealTolerance);
    } else if (op == "<=") {
        truth(real(1) - real(2) <= kRealTolerance);
    } else if (op == "?=") {
        truth(GetParameter(1).starts_with(GetParameter(2)));
    } else if (op == "&&") {
        // Only the exact text "1" counts as true, so "2" && "1" gives "0".
        truth(GetParameter(1) == "1" && GetParameter(2) == "1");
    } else if (op == "||") {
        const bool first = GetParameter(1) == "1";
        const bool second = GetParameter(2) == "1";
        truth(first || second);
    } else if (op == "!") {
        truth(GetParameter(1) == "0");
    } else {
        CallExtension(op);
    }
}

}  // namespace kandrel
