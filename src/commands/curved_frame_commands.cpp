/*
 * Runs the 弧 and 圆 commands on a single selected frame row. StartArchedHead remembers the frame by
 * its row serial in headFrameSerial and puts the rise question in the command box.
 * AnswerHeadQuestion later recognises the echoed question, finds the row again by that serial,
 * checks the rise against the frame's width and height, and writes the head shape as one undo
 * step. MakeRoundWindow needs no answer: it checks that the frame is square and writes a round
 * head at once. Both end in Finish, which forgets the serial and returns to the idle prompt.
 */
#include "commands/curved_frame_commands.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "commands/command_line.h"
#include "document/frame_shape.h"
#include "document/number_text.h"

namespace kandrel {

namespace {

// Gives the box focus with the caret after the question, so the user's answer is typed straight
// after it.
void Ask(Workbench& bench, const std::string& question) {
    CommandBoxPort& box = bench.ports.commandBox;
    box.SetText(question);
    box.Focus();
    box.MoveCaretToEnd();
}

void Log(Workbench& bench, const std::string& text) { bench.ports.commandLog.Append(text + "\r\n"); }

// The default in angle brackets is what an empty answer keeps: a segment head's own rise,
// otherwise 半圆.
std::string RiseQuestion(const EntityTable& table, int row) {
    const FrameShape shape = FrameShapeOf(table, row);
    const std::string fallback =
        shape.head == FrameHead::Segment ? FormatReal(shape.rise) : std::string("半圆");
    return std::string(kHeadRiseQuestion) + "<" + fallback + ">:";
}

// Clearing headFrameSerial stops AnswerHeadQuestion from taking later lines as rise answers.
void Finish(Workbench& bench) {
    bench.state.headFrameSerial = 0;
    bench.state.pendingCommand = pending::kIdle;
    bench.Repaint();
    bench.Panel().RefreshEntityList();
    Ask(bench, kCommandPrompt);
}

// The whole answer as one number, or nullopt.
std::optional<double> Number(const std::string& text) {
    std::string t;
    for (char c : FoldFullWidth(text))
        if (c != ' ') t += c;
    double v = 0;
    // from_chars rejects a leading '+', so it is stepped over; e.g. "+12.5" gives 12.5, while
    // "12a" fails because end stops before the 'a'.
    const char* first = t.data() + (!t.empty() && t[0] == '+' ? 1 : 0);
    auto [end, error] = std::from_chars(first, t.data() + t.size(), v);
    if (t.empty() || error != std::errc() || end != t.data() + t.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

}  // namespace

// Mark i belongs to row i+1; marks past the table's end are ignored, and a second frame ends the
// search at once.
int SelectedFrameRow(const Workbench& bench) {
    const std::vector<int>& marks = bench.state.selectionMarks;
    int found = -1;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        if (marks[i] != 1 || row >= bench.table.RowCount()) continue;
        if (bench.table.Read(row, kTypeCode) != "0") continue;
        if (found >= 0) return -1;
        found = row;
    }
    return found;
}

bool StartArchedHead(Workbench& bench) {
    const int row = SelectedFrameRow(bench);
    if (row < 0) return false;
    // The serial is kept rather than the row number, so the frame is found again even if rows
    // shift before the answer comes.
    bench.state.headFrameSerial = bench.table.RowSerial(row);
    bench.state.pendingCommand = pending::kIdle;
    Ask(bench, RiseQuestion(bench.table, row));
    return true;
}

bool MakeRoundWindow(Workbench& bench) {
    const int row = SelectedFrameRow(bench);
    if (row < 0) return false;
    const EntityTable& t = bench.table;
    const double w = std::fabs(t.ReadReal(row, kX2) - t.ReadReal(row, kX1));
    const double h = std::fabs(t.ReadReal(row, kY2) - t.ReadReal(row, kY1));
    // Square within 0.05 mm: 900×900.04 passes, while 900×901 is refused with both sizes shown to
    // one decimal.
    if (std::fabs(w - h) > 0.05) {
        Log(bench, "圆窗的外框须宽高相等（现在宽" + FormatReal(RoundHalfAway(w, 1)) + "、高" +
                       FormatReal(RoundHalfAway(h, 1)) + "）：请先在属性栏把宽、高改成相同。");
    } else if (FrameShapeOf(t, row).head == FrameHead::Round) {
        Log(bench, "所选外框已是圆窗。");
    } else {
        bench.Edit("圆窗", [&] {
            bench.Editing().Write(row, kFrameShape, FrameShapeText({FrameHead::Round, 0}));
        });
        Log(bench, "已把第" + std::string(t.Read(row, kUnitNo)) + "樘改为圆窗，直径" +
                       FormatReal(RoundHalfAway(w, 1)) + "。");
    }
    // Every branch ends here, so 圆 never leaves a question open.
    Finish(bench);
    return true;
}

bool AnswerHeadQuestion(Workbench& bench, const std::string& line,
                        const std::vector<std::string>& parts) {
    // Lines are handled only while a frame waits for its rise.
    if (!bench.state.headFrameSerial) return false;
    std::string question;
    // The question is taken up to the '<' that opens its default, with spaces removed, so a
    // changed default still matches.
    for (char c : parts[0].substr(0, parts[0].find('<')))
        if (c != ' ') question += c;
    if (question != kHeadRiseQuestion) return false;
    bench.ports.commandLog.Append(line + "\r\n");
    const int row = bench.table.RowOfSerial(bench.state.headFrameSerial);
    // The frame may have been deleted or undone since the question was asked; then the command
    // just ends.
    if (row < 1 || bench.table.Read(row, kTypeCode) != "0") {
        Finish(bench);
        return true;
    }
    const EntityTable& t = bench.table;
    const double w = std::fabs(t.ReadReal(row, kX2) - t.ReadReal(row, kX1));
    const double h = std::fabs(t.ReadReal(row, kY2) - t.ReadReal(row, kY1));
    const std::string answer = parts.size() > 1 ? parts[1] : std::string();
    FrameShape shape = FrameShapeOf(t, row);
    // An empty answer keeps a segment head as it is and turns any other head into a semicircle.
    if (WithoutBlanks(answer).empty()) {
        if (shape.head != FrameHead::Segment) shape = {FrameHead::Semicircle, 0};
    } else if (const std::optional<double> rise = Number(answer); !rise || *rise < 0) {
        Log(bench, "拱高须是不小于0的数值，请重新输入。");
        Ask(bench, RiseQuestion(t, row));
        return true;
    } else if (RealEqual(*rise, 0)) {
        shape = {};
    } else {
        // A rise equal to half the width is stored as a semicircle: with width 1200, a rise of 600
        // gives Semicircle, a rise of 400 gives Segment 400.
        shape = RealEqual(*rise, w / 2) ? FrameShape{FrameHead::Semicircle, 0}
                                        : FrameShape{FrameHead::Segment, *rise};
    }
    const double rise = shape.head == FrameHead::Semicircle ? w / 2 : shape.rise;
    // The rise may not exceed half the width and must stay below the height: width 1200 and height
    // 500 refuse a semicircle (rise 600), then ask again while keeping the serial.
    if (shape.Curved() && (RealGreater(rise, w / 2) || !RealLess(rise, h))) {
        Log(bench, "拱高" + FormatReal(RoundHalfAway(rise, 1)) + "太大：不能超过宽度的一半（" +
                       FormatReal(RoundHalfAway(w / 2, 1)) + "），并须小于外框高度" +
                       FormatReal(RoundHalfAway(h, 1)) + "，请重新输入。");
        Ask(bench, RiseQuestion(t, row));
        return true;
    }
    // Flat heads are written too, but only curved ones are reported with their radius.
    bench.Edit("弧顶", [&] { bench.Editing().Write(row, kFrameShape, FrameShapeText(shape)); });
    if (shape.Curved())
        Log(bench, std::string("已把第") + std::string(t.Read(row, kUnitNo)) + "樘的外框改为" +
                       FrameShapeName(shape.head) + "，拱高" + FormatReal(RoundHalfAway(rise, 1)) +
                       "，半径" + FormatReal(RoundHalfAway(ArcRadius(w, rise), 1)) + "。");
    Finish(bench);
    return true;
}

}  // namespace kandrel
