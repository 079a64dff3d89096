/*
 * Runs the command-line dialogue that follows a pane click. The Ask functions keep the picked pane
 * in bench.state.pickedPane and put a question with a default into the command box.
 * AnswerPaneQuestion recognises the echoed question by its text, logs the line and passes the
 * answer to the matching step. A bad answer logs a reason and asks again with the pane kept. A
 * good answer makes one edit (bars, equal parts or a splice through SpliceFrameAt), and Finish
 * clears the pane and restores the command prompt.
 */
#include "commands/pane_bars.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "commands/command_line.h"
#include "commands/frame_splice.h"
#include "document/number_text.h"

namespace kandrel {

namespace {

// The most equal parts allowed, so the most bars one division adds is 99.
constexpr int kMostParts = 100;

std::string Trimmed(const std::string& text) {
    // The text is passed through FoldFullWidth before trimming; only ' ' counts as a blank here.
    const std::string folded = FoldFullWidth(text);
    const size_t first = folded.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return folded.substr(first, folded.find_last_not_of(' ') - first + 1);
}

// The whole answer as one number: "750", "750.5", "7.5e2"; anything else is no number (a
// leading reading would take "75O" as 75 and place the bar where nobody meant).
std::optional<double> WholeNumber(const std::string& text) {
    const std::string t = Trimmed(text);
    // std::from_chars refuses a leading '+', so it is skipped; "+750" then reads as 750.
    const char* first = t.data() + (!t.empty() && t[0] == '+' ? 1 : 0);
    double value = 0;
    auto [end, error] = std::from_chars(first, t.data() + t.size(), value);
    // end must reach the end of the string, so trailing text fails, and infinities and NaN are
    // refused; e.g. "75O" stops at 'O' and gives no number.
    if (t.empty() || error != std::errc() || end != t.data() + t.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

void Log(Workbench& bench, const std::string& text) { bench.ports.commandLog.Append(text + "\r\n"); }

void Ask(Workbench& bench, const std::string& question) {
    CommandBoxPort& box = bench.ports.commandBox;
    box.SetText(question);
    box.Focus();
    box.MoveCaretToEnd();
}

void Finish(Workbench& bench) {
    bench.state.pickedPane.reset();
    bench.Repaint();
    Ask(bench, kCommandPrompt);
}

// The length the offset runs along: the width for vertical bars, the height otherwise.
double Span(const PickedPane& p) { return p.vertical ? p.right - p.left : p.bottom - p.top; }

std::string DistanceQuestion(const PickedPane& p) {
    const char* question = p.splice
                                ? (p.vertical ? kVerticalSpliceQuestion : kHorizontalSpliceQuestion)
                                : (p.vertical ? kMullionDistanceQuestion : kTransomDistanceQuestion);
    // The bracketed default is p.clicked through MeasuredMillimetres; an empty answer uses
    // p.clicked itself, not the text shown.
    return std::string(question) + "<" + FormatReal(MeasuredMillimetres(p.clicked)) + ">:";
}

const char* BarLabel(bool vertical) { return vertical ? "竖梃" : "横梃"; }

// One bar `offset` millimetres from the pane's left (top) edge; the caller holds the edit.
void AppendBar(Workbench& bench, const PickedPane& p, double offset) {
    if (p.vertical)
        bench.Editing().AppendEntity(EntityType::Mullion, p.left + offset, p.top,
                                     p.left + offset, p.bottom, p.unitNo);
    else
        bench.Editing().AppendEntity(EntityType::Transom, p.left, p.top + offset, p.right,
                                     p.top + offset, p.unitNo);
}

void AnswerDistance(Workbench& bench, const std::string& answer) {
    // A copy, so later steps do not depend on pickedPane staying set.
    const PickedPane p = *bench.state.pickedPane;
    // An empty answer accepts the click's own offset.
    double offset = p.clicked;
    if (!Trimmed(answer).empty()) {
        const std::optional<double> typed = WholeNumber(answer);
        if (!typed) {
            Log(bench, "距离│" + Trimmed(answer) + "│不是数值，请重新输入。");
            return Ask(bench, DistanceQuestion(p));
        }
        offset = *typed;
    }
    // A splice leaves room for the joint before the second frame.
    const double least = p.splice ? kSpliceJointMm : 0;
    // The offset must lie strictly between least and Span; e.g. a splice in a frame 1500 wide
    // accepts more than 60 and less than 1500.
    if (!RealGreater(offset, least) || !RealLess(offset, Span(p))) {
        Log(bench, "距离必须大于" + FormatReal(least) + "且小于" + (p.splice ? "外框" : "窗格") +
                       "的" + (p.vertical ? "宽度" : "高度") +
                       FormatReal(MeasuredLength(0, Span(p))) + "，请重新输入。");
        return Ask(bench, DistanceQuestion(p));
    }
    if (p.splice) {
        // A non-empty result is the reason for refusal; the pane stays picked, so another distance
        // can be typed.
        const std::string refused = SpliceFrameAt(bench, p, offset);
        if (!refused.empty()) {
            Log(bench, "不能在此拼接：" + refused + "。请输入别的距离，或按 Esc 取消。");
            return Ask(bench, DistanceQuestion(p));
        }
    } else {
        bench.Edit(BarLabel(p.vertical), [&] { AppendBar(bench, p, offset); });
    }
    // Reached only on success; every refusal returns earlier with pickedPane still set.
    Finish(bench);
}

std::string PartsQuestion() { return std::string(kDividePartsQuestion) + "<2>:"; }

void AnswerDirection(Workbench& bench, const std::string& answer) {
    const std::string a = Trimmed(answer);
    // An empty answer takes the offered default s.
    if (a != "" && a != "s" && a != "h") {
        Log(bench, "请输入 s（竖梃）或 h（横梃）。");
        return Ask(bench, std::string(kDivideDirectionQuestion) + "<s>:");
    }
    // Only h gives transoms; both an empty answer and s give vertical bars.
    bench.state.pickedPane->vertical = a != "h";
    Ask(bench, PartsQuestion());
}

void AnswerParts(Workbench& bench, const std::string& answer) {
    const PickedPane p = *bench.state.pickedPane;
    const std::optional<double> typed =
        Trimmed(answer).empty() ? std::optional<double>(2) : WholeNumber(answer);
    // Accepts whole numbers from 2 to kMostParts, and an empty answer means 2; "2.5", "1" and
    // "101" are refused.
    if (!typed || *typed != std::floor(*typed) || *typed < 2 || *typed > kMostParts) {
        Log(bench, "等分数必须是2到" + FormatInt(kMostParts) + "之间的整数，请重新输入。");
        return Ask(bench, PartsQuestion());
    }
    const int n = static_cast<int>(*typed);
    bench.Edit("等分", [&] {
        // Bars go at i/n of the span for i from 1 to n-1; e.g. a span of 1200 with n 3 puts bars
        // at 400 and 800.
        for (int i = 1; i < n; ++i) AppendBar(bench, p, Span(p) * i / n);
    });
    Finish(bench);
}

}  // namespace

void AskBarDistance(Workbench& bench, const PaneRect& pane, bool vertical, double along) {
    // emplace replaces any pane left from an unanswered question.
    PickedPane& p = bench.state.pickedPane.emplace(
        PickedPane{pane.left, pane.top, pane.right, pane.bottom, pane.unitNo, vertical, 0});
    // along is a drawing coordinate; subtracting the pane's edge makes it an offset, e.g. left 100
    // and along 850 give 750.
    p.clicked = along - (vertical ? pane.left : pane.top);
    Ask(bench, DistanceQuestion(p));
}

void AskSpliceDistance(Workbench& bench, const PaneRect& frame, bool standing, double along) {
    // Reuses AskBarDistance for the pane and the offset, then asks again so that the splice
    // question replaces the bar question.
    AskBarDistance(bench, frame, standing, along);
    PickedPane& p = *bench.state.pickedPane;
    p.splice = true;
    Ask(bench, DistanceQuestion(p));
}

void AskDivision(Workbench& bench, const PaneRect& pane) {
    bench.state.pickedPane.emplace(
        PickedPane{pane.left, pane.top, pane.right, pane.bottom, pane.unitNo, true, 0});
    Ask(bench, std::string(kDivideDirectionQuestion) + "<s>:");
}

bool AnswerPaneQuestion(Workbench& bench, const std::string& line,
                        const std::vector<std::string>& parts) {
    if (!bench.state.pickedPane) return false;
    // The question as asked, without its blanks and the default it offers.
    std::string question;
    // Only the text before '<' is compared, with its spaces removed, so neither the default
    // offered nor the spacing matters.
    for (char c : parts[0].substr(0, parts[0].find('<')))
        if (c != ' ') question += c;
    const std::string answer = parts.size() > 1 ? parts[1] : std::string();
    const bool distance =
        question == kMullionDistanceQuestion || question == kTransomDistanceQuestion ||
        question == kHorizontalSpliceQuestion || question == kVerticalSpliceQuestion;
    // False leaves the line to the caller's other handlers, even while a pane is picked.
    if (!distance && question != kDivideDirectionQuestion && question != kDividePartsQuestion)
        return false;
    bench.ports.commandLog.Append(line + "\r\n");
    if (distance)
        AnswerDistance(bench, answer);
    else if (question == kDivideDirectionQuestion)
        AnswerDirection(bench, answer);
    else
        AnswerParts(bench, answer);
    return true;
}

}  // namespace kandrel
