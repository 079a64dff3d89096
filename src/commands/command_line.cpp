// The command words and the question answers of the command line, as tables.
#include "commands/command_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <optional>

#include "commands/bar_delete.h"
#include "commands/copy_mirror.h"
#include "commands/curved_frame_commands.h"
#include "commands/drag_timer.h"
#include "commands/file_commands.h"
#include "commands/pane_bars.h"
#include "commands/place_unit.h"
#include "commands/replace_drawing.h"
#include "commands/unit_commands.h"
#include "document/arc_geometry.h"
#include "document/number_text.h"
#include "render/view.h"
#include "render/zoom_fit.h"

namespace kandrel {

namespace {

// Marks a command word that leaves the pending command as it is; RunCommandLine only writes
// `pending` when it differs from this value, so it must never equal a pending command a word sets.
constexpr int kUnchanged = -1;

// Lowers only the bytes A to Z, so the UTF-8 bytes of Chinese text (all 0x80 and above) pass
// through untouched; for example "Save" becomes "save".
std::string AsciiLower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Strips ASCII spaces only, not tabs or other blanks; "  12,5 " gives "12,5", and a line of
// nothing but spaces gives an empty string.
std::string TrimBlanks(std::string_view text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

// Splits at every comma and keeps empty pieces: "1500,20" gives two values, "1," gives "1" and "",
// and "" gives one empty value, so a count of 2 means exactly one comma.
std::vector<std::string> SplitAtCommas(std::string_view text) {
    std::vector<std::string> values;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        values.emplace_back(text.substr(start, comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return values;
}

// Logs the submitted line followed by `text`, which is a line ending or the command's own label.
void Echo(Workbench& bench, const std::string& line, const char* text) {
    bench.ports.commandLog.Append(line + text);
}

void SetLine(Workbench& bench, const char* text) { bench.ports.commandBox.SetText(text); }

// --- command words ---------------------------------------------------------------------------

void AskDeleteConfirmationOrBox(Workbench& bench) {
    // With a selection already marked, the word only asks for the confirmation; otherwise it arms
    // the delete box, whose release asks the same question.
    if (SelectedCount(bench.state) != 0) {
        SetLine(bench, kDeleteConfirmQuestion);
        return;
    }
    SetLine(bench, kDeleteBoxQuestion);
    bench.state.pendingCommand = pending::kDelete;
    bench.canvas.SetPointerShape(PointerShape::Delete);
}

// The log line repeats status pane 1 after the toggle, so it shows the mode now in force.
void ToggleLabelsAndSay(Workbench& bench) {
    ToggleDimensionLabels(bench);
    bench.ports.commandLog.Append("命令: wh 启动│" + bench.ports.statusBar.Pane(1) + "│\r\n");
}

// Selection marks are dropped before the repaint so the regenerated view shows nothing as
// selected.
void Regenerate(Workbench& bench) {
    bench.ports.commandLog.Append("命令: re REGEN 正在重生成模型\r\n");
    bench.state.selectionMarks.clear();
    bench.Repaint();
}

// The history is marked saved only when the save succeeds, so a cancelled or failed save leaves
// the drawing counted as changed.
void Save(Workbench& b) {
    if (SaveDrawing(b.table, b.state, b.ports.fileDialog, {}, &b.ports.messages))
        b.History().MarkSaved();
}
void SaveAs(Workbench& b) {
    if (SaveDrawingAs(b.table, b.state, b.ports.fileDialog, {}, &b.ports.messages))
        b.History().MarkSaved();
}

// Fits the view to the whole table.
void ZoomWholeDrawing(Workbench& b) { ZoomToFit(b.table, b.state, b.canvas); }

// History().Undo() reports whether there was a step; only the typed word logs the empty case,
// while the toolbar action registered below stays silent.
void UndoAndSay(Workbench& b) {
    if (!b.History().Undo()) b.ports.commandLog.Append("没有可撤销的操作\r\n");
}
void RedoAndSay(Workbench& b) {
    if (!b.History().Redo()) b.ports.commandLog.Append("没有可重做的操作\r\n");
}

// Both ask about unsaved changes first, whichever road (menu, toolbar, keys, words) they come.
void NewAfterAsking(Workbench& b) {
    // ConfirmClose comes first, so declining it leaves the current drawing untouched.
    if (ConfirmClose(b)) NewDrawing(b);
}
void OpenAfterAsking(Workbench& b) {
    if (ConfirmClose(b)) OpenDrawing(b);
}

// When StartArchedHead or MakeRoundWindow reports that it acted (on a selected frame, as the word
// table notes), the word ends there; otherwise the first point of a free arc or circle is asked
// for.
void StartShapeWord(Workbench& b, int pending) {
    const bool arc = pending == pending::kArc;
    if (arc ? StartArchedHead(b) : MakeRoundWindow(b)) return;
    b.state.pendingCommand = pending;
    b.canvas.SetPointerShape(PointerShape::Move);
    SetLine(b, arc ? kArcStartQuestion : kCircleCentreQuestion);
}

// One typed word and what follows it; RunCommandLine applies the fields in order: echo, action,
// pending command, pointer shape, next line.
struct CommandWord {
    const char* word;
    const char* echo;  // nullptr: the action writes its own log line, or none is written
    // Runs before the pending command and line are set, so a non-null `nextLine` or a pending
    // value overrides whatever the action set.
    std::function<void(Workbench&)> action;
    int pending;                         // kUnchanged or the new PendingCommand
    std::optional<PointerShape> pointer;  // nullopt: unchanged
    // Words whose actions ask their own questions (e, co, mi, a, c) leave this null so that the
    // action's line stands.
    const char* nextLine;                // nullptr: the action sets the line
};

const std::vector<CommandWord>& CommandWords() {
    using P = PointerShape;
    // Words match the whole line, blanks removed, as the prompt followed by the word, so "h" never
    // catches "hh"; the words are all different, so their order does not matter.
    static const std::vector<CommandWord> words = {
        {"xcyh", "│型材/线材优化│\r\n", [](Workbench& b) { b.Windows().OpenCuttingWindow(); },
         kUnchanged, {}, kCommandPrompt},
        {"xl", "│下料单│\r\n", [](Workbench& b) { b.actions.Trigger(action::kTakeoff); }, kUnchanged, {},
         kCommandPrompt},
        {"y", "│黑白│\r\n", [](Workbench& b) { InvertCanvas(b.canvas); }, kUnchanged, {},
         kCommandPrompt},
        {"m", "│选择性移动│\r\n", nullptr, pending::kMove, P::Move, kMoveBaseQuestion},
        {"j", "│居中│\r\n",
         [](Workbench& b) { CentreDrawing(b.table, b.state, b.canvas, true); }, kUnchanged, {},
         kCommandPrompt},
        {"as", "│另存为│\r\n", SaveAs, kUnchanged, {}, kCommandPrompt},
        {"save", "│保存│\r\n", Save, kUnchanged, {}, kCommandPrompt},
        {"open", "│打开│\r\n", OpenAfterAsking, kUnchanged, {}, kCommandPrompt},
        {"new", "│新建│\r\n", NewAfterAsking, kUnchanged, {}, kCommandPrompt},
        {"hh", "│横拼│\r\n", nullptr, pending::kHorizontalSplice, P::HSplice, kCommandPrompt},
        {"ss", "│竖拼│\r\n", nullptr, pending::kVerticalSplice, P::VSplice, kCommandPrompt},
        {"h", "│横梃│\r\n", nullptr, pending::kTransom, P::Transom, kCommandPrompt},
        {"s", "│竖梃│\r\n", nullptr, pending::kMullion, P::Mullion, kCommandPrompt},
        {"fg", "│等分│\r\n", nullptr, pending::kDividePane, P::Cross, kDividePaneQuestion},
        {"wh", nullptr, ToggleLabelsAndSay, kUnchanged, {}, kCommandPrompt},
        {"re", nullptr, Regenerate, kUnchanged, {}, kCommandPrompt},
        {"u", "│撤销│\r\n", UndoAndSay, kUnchanged, {}, kCommandPrompt},
        {"redo", "│重做│\r\n", RedoAndSay, kUnchanged, {}, kCommandPrompt},
        {"p", " PAN\r\n", nullptr, pending::kPan, P::Hand, kCommandPrompt},
        {"t", "│文字│\r\n", nullptr, pending::kText, P::Text, kTextAnchorQuestion},
        {"e", "│删除│\r\n", AskDeleteConfirmationOrBox, kUnchanged, {}, nullptr},
        {"w", "│外框│\r\n", nullptr, kUnchanged, {}, kFirstCornerQuestion},
        {"z", "│全图│\r\n", ZoomWholeDrawing, kUnchanged, {}, kCommandPrompt},
        {"co", "│复制│\r\n", StartCopy, kUnchanged, {}, nullptr},
        {"mi", "│镜像│\r\n", StartMirror, kUnchanged, {}, nullptr},
        // On a selected frame they shape its head; else they draw annotation.
        {"a", "│弧│\r\n", [](Workbench& b) { StartShapeWord(b, pending::kArc); }, kUnchanged, {}, nullptr},
        {"c", "│圆│\r\n", [](Workbench& b) { StartShapeWord(b, pending::kCircle); }, kUnchanged, {}, nullptr},
    };
    // Built once on first use and kept for the program's life.
    return words;
}

// --- answers to the questions ----------------------------------------------------------------

void StoreText(Workbench& bench, const std::string& line, const std::string& text) {
    // The line is echoed before the edit; the text is anchored at the point the anchor question
    // stored in typedCorner1.
    Echo(bench, line, "\r\n");
    const TypedPoint& anchor = bench.state.typedCorner1;
    bench.Edit("文字", [&] {
        bench.Editing().AppendText(anchor.x, anchor.y, text, bench.state.pendingTextColour,
                                   bench.state.pendingTextSize);
    });
    bench.Repaint();
    SetLine(bench, kCommandPrompt);
    bench.state.pendingCommand = pending::kIdle;
}


// Typed points are millimetres from the drawing's origin, whatever the view shows.
TypedPoint TypedModelPoint(const std::string& x, const std::string& y) {
    // Reads both strings as reals without range checks; callers pass the result through
    // RefuseUnusablePoint.
    return {ReadReal(x), ReadReal(y)};
}

// Handles "anchor question:x,y"; parts[1] exists because RunCommandLine only reaches the answer
// table when the line has at least two parts.
bool AnswerTextAnchor(Workbench& bench, const std::string& line,
                      const std::vector<std::string>& parts) {
    // Anything other than exactly two comma-separated values returns false, so HandleCommandKey
    // logs the line again with an unknown-command message.
    auto values = PointAnswerValues(parts[1]);
    if (!values) {
        // Handled like a frame corner without two values: echoed, then unknown.
        Echo(bench, line, "\r\n");
        return false;
    }
    const TypedPoint anchor = TypedModelPoint(values->first, values->second);
    Echo(bench, line, "\r\n");
    // An out-of-range point asks the same question again rather than opening the text window.
    if (RefuseUnusablePoint(bench, parts[1], anchor)) {
        SetLine(bench, kTextAnchorQuestion);
        return true;
    }
    // typedCorner2 is cleared because a text has only one point; StoreText later reads the anchor
    // back from typedCorner1.
    bench.state.typedCorner1 = anchor;
    bench.state.typedCorner2 = {0, 0};
    SetLine(bench, kTextQuestion);
    bench.Windows().OpenTextWindow();
    return true;
}

// Stores what followed the question's colon as the text.
bool AnswerText(Workbench& bench, const std::string& line, const std::vector<std::string>& parts) {
    StoreText(bench, line, parts[1]);
    return true;
}

// Reached with one part when Enter is pressed on the untouched question (the trailing empty part
// is dropped), and then `answer` is empty.
bool AnswerDeleteConfirmation(Workbench& bench, const std::string& line,
                              const std::vector<std::string>& parts) {
    // Enter alone takes the default the question states.
    const std::string answer = parts.size() > 1 ? WithoutBlanks(parts[1]) : std::string();
    // Only "n" declines; the line was lowercased in HandleCommandKey, so "N" declines too, while
    // an empty answer or any other one, such as "yes" or "x", deletes.
    if (answer != "n") {
        DeleteSelectedRows(bench);
        Echo(bench, line, "\r\n");
        SetLine(bench, kCommandPrompt);
    } else {
        Echo(bench, line, "\r\n");
        SetLine(bench, kCommandPrompt);
        bench.state.selectionMarks.clear();
        bench.Repaint();
    }
    return true;
}


// The line is echoed before the values are checked, unlike the text anchor, which echoes in both
// branches itself.
bool AnswerFirstCorner(Workbench& bench, const std::string& line,
                       const std::vector<std::string>& parts) {
    Echo(bench, line, "\r\n");
    auto values = PointAnswerValues(parts[1]);
    if (!values) return false;
    const TypedPoint corner = TypedModelPoint(values->first, values->second);
    if (RefuseUnusablePoint(bench, parts[1], corner)) {
        SetLine(bench, kFirstCornerQuestion);
        return true;
    }
    bench.state.typedCorner1 = corner;
    SetLine(bench, kOtherCornerQuestion);
    return true;
}

// A second point: absolute, or after "@" relative to `base`.
TypedPoint PointFrom(const TypedPoint& base, std::string x, std::string y) {
    // Relative when either value starts with "@"; every "@" is then removed from both values, so
    // base (1000,2000) with "@100,50" or "@100,@50" gives (1100,2050).
    const bool relative = (!x.empty() && x[0] == '@') || (!y.empty() && y[0] == '@');
    if (!relative) return TypedModelPoint(x, y);
    std::erase(x, '@');
    std::erase(y, '@');
    const TypedPoint offset = TypedModelPoint(x, y);
    return {base.x + offset.x, base.y + offset.y};
}

// Both corners are kept in state; the frame goes in through AddOuterFrame, which refuses a zero
// width or height.
bool AnswerOtherCorner(Workbench& bench, const std::string& line,
                       const std::vector<std::string>& parts) {
    Echo(bench, line, "\r\n");
    auto values = PointAnswerValues(parts[1]);
    if (!values) return false;
    DrawingState& state = bench.state;
    // The other corner may be "@dx,dy" from the first corner, for example first (0,0) and
    // "@1500,1200" gives a 1500 by 1200 frame.
    const TypedPoint corner = PointFrom(state.typedCorner1, values->first, values->second);
    if (RefuseUnusablePoint(bench, parts[1], corner)) {
        SetLine(bench, kOtherCornerQuestion);
        return true;
    }
    state.typedCorner2 = corner;
    const TypedPoint a = state.typedCorner1, b = state.typedCorner2;
    AddOuterFrame(bench, a.x, a.y, b.x, b.y);
    bench.Repaint();
    SetLine(bench, kCommandPrompt);
    return true;
}

// Move and copy ask the same two questions: a base point, then a second point or "@dx,dy".
struct TwoPointCommand {
    // The question texts here must equal the entries in kAnswers without their colon, or the
    // answers never reach these handlers.
    const char* baseQuestion;
    const char* secondQuestion;
    const char* nothingSelected;
    // The pending command set once the base point is given; kIdle ends the drag that the move word
    // armed.
    int pendingWhilePointing;
    // Copy asks for the next point until Enter or Esc; move ends with its first.
    bool repeats;
    void (*apply)(Workbench&, TypedPoint base, TypedPoint to);
};

// The offset is the second point minus the base: base (100,100) and (600,100) move the selection
// 500 along x, as one undoable edit.
void MoveSelection(Workbench& bench, TypedPoint base, TypedPoint to) {
    bench.Edit("移动", [&] { MoveSelectedRows(bench, to.x - base.x, to.y - base.y); });
    bench.state.selectionMarks.clear();
}

// The selection is kept for the second point; the drag after `m` is no longer on offer.
const TwoPointCommand kMoveByPoints = {kMoveBaseQuestion, kMoveSecondQuestion,
                                       "没有选择要移动的对象，请先框选。\r\n", pending::kIdle,
                                       false, MoveSelection};
// Copying keeps a pending command of its own while it asks for points, which the canvas leaves to
// the questions.
const TwoPointCommand kCopyByPoints = {kCopyBaseQuestion, kCopySecondQuestion,
                                       kNothingToCopy, pending::kCopying, true, CopySelection};

// Shared base-point step of move and copy; the base goes into both typedCorner slots so that a
// first "@" counts from the base.
bool AnswerBasePoint(Workbench& bench, const std::string& line,
                     const std::vector<std::string>& parts, const TwoPointCommand& command) {
    Echo(bench, line, "\r\n");
    auto values = PointAnswerValues(parts[1]);
    if (!values) return false;
    // Set before the selection check, which resets it to idle when nothing is selected.
    bench.state.pendingCommand = command.pendingWhilePointing;
    // Nothing selected ends the command with its own message instead of asking for a second point.
    if (SelectedCount(bench.state) == 0) {
        bench.ports.commandLog.Append(command.nothingSelected);
        bench.state.pendingCommand = pending::kIdle;
        SetLine(bench, kCommandPrompt);
        return true;
    }
    // The base is absolute; "@" has no point before it to count from here.
    const TypedPoint base = TypedModelPoint(values->first, values->second);
    if (RefuseUnusablePoint(bench, parts[1], base)) {
        SetLine(bench, command.baseQuestion);
        return true;
    }
    // typedCorner1 stays the base for every copy, and typedCorner2 follows the last point given.
    bench.state.typedCorner1 = base;
    bench.state.typedCorner2 = base;
    SetLine(bench, command.secondQuestion);
    return true;
}

// Shared second-point step; copy repeats it until Enter or Esc, while move ends after one point.
bool AnswerSecondPoint(Workbench& bench, const std::string& line,
                       const std::vector<std::string>& parts, const TwoPointCommand& command) {
    Echo(bench, line, "\r\n");
    auto values = PointAnswerValues(parts[1]);
    if (!values) return false;
    // "@" counts from the point before: the base, then the last copy's point, so that one
    // "@1500,0" after another lays copies in a row.
    const TypedPoint base = bench.state.typedCorner1;
    // With base (0,0), "@1500,0" twice gives (1500,0) and then (3000,0); each copy is applied from
    // the base, so the copies land at 1500 and 3000.
    const TypedPoint to = PointFrom(bench.state.typedCorner2, values->first, values->second);
    if (RefuseUnusablePoint(bench, parts[1], to)) {
        SetLine(bench, command.secondQuestion);
        return true;
    }
    // The apply step runs before typedCorner2 is updated, and a refused point applies nothing.
    command.apply(bench, base, to);
    bench.state.typedCorner2 = to;
    bench.Repaint();
    SetLine(bench, command.repeats ? command.secondQuestion : kCommandPrompt);
    return true;
}

// Binding the command as a template argument yields a plain function, which is what Answer::handle
// needs, since it holds no captures.
template <const TwoPointCommand& command>
bool BaseOf(Workbench& bench, const std::string& line, const std::vector<std::string>& parts) {
    return AnswerBasePoint(bench, line, parts, command);
}
template <const TwoPointCommand& command>
bool SecondOf(Workbench& bench, const std::string& line, const std::vector<std::string>& parts) {
    return AnswerSecondPoint(bench, line, parts, command);
}

// Enter alone ends the copies, as Esc does.
bool EndCopying(Workbench& bench, const std::string& line) {
    // Only the bare copy question matches, meaning Enter with nothing typed after it; a typed
    // point goes to the answer table instead.
    if (WithoutBlanks(line) != kCopySecondQuestion) return false;
    Echo(bench, line, "\r\n");
    bench.state.pendingCommand = pending::kIdle;
    bench.state.selectionMarks.clear();
    bench.Repaint();
    SetLine(bench, kCommandPrompt);
    return true;
}

// Enter alone (or a right click) gives up the placing.
bool AnswerUnitPoint(Workbench& bench, const std::string& line,
                     const std::vector<std::string>& parts) {
    // Reached before the two-part check, so `parts` may hold the question alone.
    Echo(bench, line, "\r\n");
    // Without a unit waiting to be placed the line counts as unknown.
    if (!bench.state.unitToPlace) return false;
    // An empty answer cancels the placing rather than asking again.
    if (parts.size() < 2 || TrimBlanks(parts[1]).empty()) {
        CancelPlacingUnit(bench);
        bench.ports.commandLog.Append("已取消插入。\r\n");
        SetLine(bench, kCommandPrompt);
        return true;
    }
    auto values = PointAnswerValues(parts[1]);
    // `at` is only used when the values parsed; the default point is never placed.
    const TypedPoint at = values ? TypedModelPoint(values->first, values->second) : TypedPoint{};
    if (!values) {
        bench.ports.commandLog.Append("请输入插入点的 x,y 毫米坐标，或在画板上单击。\r\n");
        SetLine(bench, kPlaceUnitQuestion);
        return true;
    }
    if (RefuseUnusablePoint(bench, parts[1], at)) {
        SetLine(bench, kPlaceUnitQuestion);
        return true;
    }
    // The result of PlaceUnitAt becomes the result of the whole line.
    return PlaceUnitAt(bench, at.x, at.y);
}

// A point of an arc or circle: absolute, or "@" relative to `base`; nullopt (and the question
// again) when the answer is no usable point.
std::optional<TypedPoint> ShapePoint(Workbench& bench, const std::string& line,
                                     const std::vector<std::string>& parts, const TypedPoint& base,
                                     const char* question) {
    // Echoes first in every case, so the caller's handlers never echo themselves.
    Echo(bench, line, "\r\n");
    // Guards parts[1]: RunCommandLine reaches these handlers only with two or more parts, but this
    // keeps the helper sound if it is called with fewer.
    auto values = parts.size() > 1 ? PointAnswerValues(parts[1]) : std::nullopt;
    if (!values) {
        bench.ports.commandLog.Append("请输入 x,y 毫米坐标（可用 @ 表示相对上一点），或在画板上单击。\r\n");
        SetLine(bench, question);
        return std::nullopt;
    }
    // "@" counts from `base`, which each caller chooses: the arc's second point counts from its
    // start, and its end from the second point.
    const TypedPoint p = PointFrom(base, values->first, values->second);
    if (RefuseUnusablePoint(bench, parts[1], p)) {
        SetLine(bench, question);
        return std::nullopt;
    }
    return p;
}

// Common ending of arc and circle: the line goes back to the prompt and the canvas back to
// selection.
void EndShape(Workbench& bench) {
    bench.Repaint();
    SetLine(bench, kCommandPrompt);
    bench.state.pendingCommand = pending::kIdle;
}

// "@" here counts from whatever typedCorner1 holds when the question is answered.
bool AnswerArcStart(Workbench& bench, const std::string& line, const std::vector<std::string>& parts) {
    const auto p = ShapePoint(bench, line, parts, bench.state.typedCorner1, kArcStartQuestion);
    if (!p) return true;
    bench.state.typedCorner1 = *p;
    SetLine(bench, kArcSecondQuestion);
    return true;
}

// The start stays in typedCorner1 and the second point goes into typedCorner2.
bool AnswerArcSecond(Workbench& bench, const std::string& line, const std::vector<std::string>& parts) {
    const auto p = ShapePoint(bench, line, parts, bench.state.typedCorner1, kArcSecondQuestion);
    if (!p) return true;
    bench.state.typedCorner2 = *p;
    SetLine(bench, kArcEndQuestion);
    return true;
}

// Every failure returns true after asking again, so the line is never reported as unknown.
bool AnswerArcEnd(Workbench& bench, const std::string& line, const std::vector<std::string>& parts) {
    const auto end = ShapePoint(bench, line, parts, bench.state.typedCorner2, kArcEndQuestion);
    if (!end) return true;
    const TypedPoint a = bench.state.typedCorner1, m = bench.state.typedCorner2;
    // The arc is stored by its two ends and a bulge; nullopt means the three points give no arc,
    // and the end is asked for again while the first two points stay.
    const std::optional<double> bulge = BulgeThrough(a.x, a.y, m.x, m.y, end->x, end->y);
    if (!bulge) {
        bench.ports.commandLog.Append("三点在同一直线上或有两点重合，画不出圆弧，请重新指定端点。\r\n");
        SetLine(bench, kArcEndQuestion);
        return true;
    }
    bench.Edit("弧", [&] { bench.Editing().AppendFreeArc(a.x, a.y, end->x, end->y, *bulge); });
    EndShape(bench);
    return true;
}

// The centre goes into typedCorner1, where the radius answer reads it.
bool AnswerCircleCentre(Workbench& bench, const std::string& line,
                        const std::vector<std::string>& parts) {
    const auto p = ShapePoint(bench, line, parts, bench.state.typedCorner1, kCircleCentreQuestion);
    if (!p) return true;
    bench.state.typedCorner1 = *p;
    SetLine(bench, kCircleRadiusQuestion);
    return true;
}

// A radius typed alone, or a point the circle passes through.
bool AnswerCircleRadius(Workbench& bench, const std::string& line,
                        const std::vector<std::string>& parts) {
    // A bare number is a radius; any comma makes the answer a point on the circle.
    const TypedPoint c = bench.state.typedCorner1;
    // Full-width characters are folded first, so a full-width comma still counts as a point
    // answer.
    const std::string answer = parts.size() > 1 ? TrimBlanks(FoldFullWidth(parts[1])) : std::string();
    double r = 0;
    if (answer.find(',') == std::string::npos) {
        // This branch echoes here; the point branch echoes inside ShapePoint, so each answer is
        // echoed once.
        Echo(bench, line, "\r\n");
        // from_chars must consume the whole answer: "250" gives 250, while "250mm" or an empty
        // answer falls to 0 and is refused below.
        auto [end, error] = std::from_chars(answer.data(), answer.data() + answer.size(), r);
        if (answer.empty() || error != std::errc() || end != answer.data() + answer.size()) r = 0;
    } else {
        const auto p = ShapePoint(bench, line, parts, c, kCircleRadiusQuestion);
        if (!p) return true;
        // The radius is the distance from the centre: centre (0,0) and "300,400", or "@300,400",
        // give 500.
        r = std::hypot(p->x - c.x, p->y - c.y);
    }
    // Written as !(r > 0) so that NaN is refused along with zero and negatives; infinities and
    // radii past kLargestCoordinate are refused too.
    if (!(r > 0) || !std::isfinite(r) || r > kLargestCoordinate) {
        bench.ports.commandLog.Append("半径必须是大于0的数值，请重新输入。\r\n");
        SetLine(bench, kCircleRadiusQuestion);
        return true;
    }
    bench.Edit("圆", [&] { bench.Editing().AppendFreeCircle(c.x, c.y, r); });
    EndShape(bench);
    return true;
}

// One question the command line can show and the handler for its answer; a false return makes the
// line count as unknown.
struct Answer {
    const char* question;  // the question without its colon
    bool (*handle)(Workbench&, const std::string& line, const std::vector<std::string>& parts);
};

// Looked up after the command words by the text before the first colon, blanks removed; each entry
// must equal one question constant without its colon.
const Answer kAnswers[] = {
    {"输入文字角点坐标", AnswerTextAnchor},
    {"输入文字", AnswerText},
    {"确定要删除的吗？(y/n).默认(y)", AnswerDeleteConfirmation},
    {"指定外框第一角点坐标", AnswerFirstCorner},
    {"指定外框另一角点坐标", AnswerOtherCorner},
    {"指定基点或拖动所选", BaseOf<kMoveByPoints>},
    {"指定第二个点或位移(@x,y)", SecondOf<kMoveByPoints>},
    {"指定复制的基点", BaseOf<kCopyByPoints>},
    {"指定复制到的点或位移(@x,y)，回车结束", SecondOf<kCopyByPoints>},
    {"指定圆弧起点", AnswerArcStart},
    {"指定圆弧第二点", AnswerArcSecond},
    {"指定圆弧端点", AnswerArcEnd},
    {"指定圆心", AnswerCircleCentre},
    {"指定圆的半径或圆上一点", AnswerCircleRadius},
};

}  // namespace

// Full-width characters are folded before trimming and splitting, so the count of two is taken on
// the ASCII form.
std::optional<std::pair<std::string, std::string>> PointAnswerValues(const std::string& answer) {
    // A Chinese input method types the comma, the digits and "@" full-width; they count as
    // typed in ASCII.
    std::vector<std::string> values = SplitAtCommas(TrimBlanks(FoldFullWidth(answer)));
    // "1,2,3" and "12" both give nullopt; "1," passes with an empty second value.
    if (values.size() != 2) return std::nullopt;
    return std::make_pair(values[0], values[1]);
}

// A point that would put "inf" or a coordinate no view can hold into the drawing is refused;
// the question stays so that the user can type the point again.
bool RefuseUnusablePoint(Workbench& bench, const std::string& answer, const TypedPoint& p) {
    // Both coordinates must be finite and no further than kLargestCoordinate from the origin.
    auto usable = [](double v) { return std::isfinite(v) && std::fabs(v) <= kLargestCoordinate; };
    if (usable(p.x) && usable(p.y)) return false;
    // The log repeats the trimmed answer as typed, not the parsed point.
    bench.ports.commandLog.Append("坐标│" + TrimBlanks(answer) + "│超出范围，请重新输入。\r\n");
    return true;
}

// Splits at every colon: "q:1,2" gives "q" and "1,2", and "q:" gives "q" alone, because one
// trailing empty part is dropped.
std::vector<std::string> SplitCommandLine(std::string_view line) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t colon = line.find(':', start);
        parts.emplace_back(line.substr(start, colon - start));
        if (colon == std::string_view::npos) break;
        start = colon + 1;
    }
    // Only one empty part is dropped: "q::" gives "q" and "".
    if (parts.size() > 1 && parts.back().empty()) parts.pop_back();
    return parts;
}

// Removes ASCII spaces only; questions and words are compared in this form, so spacing typed
// around them never matters.
std::string WithoutBlanks(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ' ') out += c;
    return out;
}

// Sums the flags; BoxSelect writes only 0 or 1, so this is the number of marked rows.
int SelectedCount(const DrawingState& state) {
    int sum = 0;
    for (int flag : state.selectionMarks) sum += flag;
    return sum;
}

// The status pane shows the new mode right after it changes.
void ToggleDimensionLabels(Workbench& bench) {
    ToggleDimensionMode(bench.state);
    bench.ports.statusBar.SetPane(1, bench.state.dimensionMode);
    // Row 0 is the reference row, so a table of one row has nothing to relabel and no repaint is
    // needed.
    if (bench.table.RowCount() > 1) bench.Repaint();
}

// The checks run in a fixed order: the bare delete question, then the questions whose empty answer
// means something (pane, head, end of copying, mirror, unit placing), then the two-part check, the
// command words and the answer table.
bool RunCommandLine(Workbench& bench, const std::string& line) {
    const std::vector<std::string> parts = SplitCommandLine(line);
    // Enter on the untouched delete question gives one part, because its trailing empty part is
    // dropped, and it must be handled before the two-part check below.
    if (parts.size() == 1 && WithoutBlanks(line) == kDeleteConfirmQuestion)
        return AnswerDeleteConfirmation(bench, line, parts);
    // Enter alone answers these with their default, so they come before the empty-line check.
    if (AnswerPaneQuestion(bench, line, parts)) return true;
    if (AnswerHeadQuestion(bench, line, parts)) return true;
    if (parts.size() == 1 && EndCopying(bench, line)) return true;
    if (AnswerMirrorQuestion(bench, line, parts)) return true;
    // Compared with the colon added back, since SplitCommandLine removed it and this question
    // constant carries one.
    if (WithoutBlanks(parts[0]) + ":" == kPlaceUnitQuestion && bench.state.unitToPlace)
        return AnswerUnitPoint(bench, line, parts);
    // From here on every handler may read parts[1].
    if (parts.size() < 2) return false;

    // The whole line is compacted for the word match, so blanks inside the word are ignored as
    // well.
    const std::string compact = WithoutBlanks(line);
    for (const CommandWord& c : CommandWords()) {
        if (compact != std::string(kCommandPrompt) + c.word) continue;
        if (c.echo) Echo(bench, line, c.echo);
        if (c.action) c.action(bench);
        if (c.pending != kUnchanged) bench.state.pendingCommand = c.pending;
        if (c.pointer) bench.canvas.SetPointerShape(*c.pointer);
        if (c.nextLine) SetLine(bench, c.nextLine);
        return true;
    }

    // Only the first part picks the handler; the handler reads the answer from parts[1].
    const std::string question = WithoutBlanks(parts[0]);
    for (const Answer& a : kAnswers)
        if (question == a.question) return a.handle(bench, line, parts);
    return false;
}

// Returns true for Escape and for a swallowed Backspace; for any other key it returns whether the
// key submitted the line.
bool HandleCommandKey(Workbench& bench, int keyCode) {
    CommandBoxPort& box = bench.ports.commandBox;
    // The box is rewritten lowercased before anything else, so every handler and the log see the
    // lowercase line.
    const std::string line = AsciiLower(box.Text());
    box.SetText(line);

    // Escape resets every pending question at once: the picked pane, the unit waiting to be placed
    // and the selection all go.
    if (keyCode == key::kEscape) {
        box.SetText(kCommandPrompt);
        box.MoveCaretToEnd();
        bench.canvas.SetPointerShape(PointerShape::Arrow);
        bench.state.pendingCommand = pending::kIdle;
        bench.state.pickedPane.reset();
        CancelPlacingUnit(bench);
        bench.state.selectionMarks.clear();
        bench.Repaint();
        return true;
    }
    // A line ending in a colon is a bare question; Backspace would eat into it, so the text is
    // restored and the focus moves to the canvas.
    if (keyCode == key::kBackspace && !line.empty() && line.back() == ':') {
        // The question stays whole; the key goes no further.
        box.SetText(line);
        bench.CanvasFocus().FocusCanvas();
        return true;
    }

    box.MoveCaretToEnd();
    // Space submits just as Enter does, so answers cannot contain a meaningful space; blanks are
    // removed before matching anyway.
    const bool submit = keyCode == key::kEnter || keyCode == key::kSpace;
    // An unhandled line is logged, then named back when it has a question part and one answer
    // part; otherwise a "?" is shown.
    if (submit && !RunCommandLine(bench, line)) {
        bench.ports.commandLog.Append(line + "\r\n");
        const std::vector<std::string> parts = SplitCommandLine(line);
        if (parts.size() == 2)
            bench.ports.commandLog.Append("未知命令│" + parts[1] + "│。按 F1 查看帮助。\r\n");
        else
            bench.ports.commandLog.Append("未知命令│?│。按 F1 查看帮助。 \r\n");
        box.SetText(kCommandPrompt);
    }
    box.MoveCaretToEnd();
    // The caret is moved to the end again after the reset to the prompt.
    return submit;
}

// Gives text entered outside the command line the same echo and edit as a typed answer.
void StoreTypedText(Workbench& bench, const std::string& question, const std::string& text) {
    StoreText(bench, question + text, text);
}

// Replaces the drawing with no unsaved-changes check; the checked path is NewAfterAsking.
void NewDrawing(Workbench& bench) { ReplaceWithNewDrawing(bench); }

bool AddOuterFrame(Workbench& bench, double x1, double y1, double x2, double y2) {
    // A frame without width or height has no panes and, as the first frame, would leave row 0
    // with a zero reference width that no later frame can mend.
    if (RealEqual(x1, x2) || RealEqual(y1, y2)) {
        bench.ports.commandLog.Append("外框的宽度或高度为0，未添加。\r\n");
        return false;
    }
    bench.Edit("外框", [&] {
        EntityTable& t = bench.Editing();
        // Each frame opens a new unit with the next free unit number.
        t.AppendEntity(EntityType::Frame, x1, y1, x2, y2, t.NextUnitNo());
        // Inside the same edit, so undoing the first frame also undoes the reference row it
        // filled.
        t.FillReferenceRowIfEmpty(x1, x2);
    });
    return true;
}

// Mark i belongs to row i + 1, as BoxSelect starts at row 1; marks {0,1,1} delete rows 2 and 3,
// and marks past the last row are skipped.
void DeleteSelectedRows(Workbench& bench) {
    std::vector<int> rows;
    const std::vector<int>& marks = bench.state.selectionMarks;
    for (size_t i = 0; i < marks.size(); ++i)
        if (marks[i] == 1 && static_cast<int>(i) + 1 < bench.table.RowCount())
            rows.push_back(static_cast<int>(i) + 1);
    // Bars that end on a deleted bar would hang in the air: the user chooses.
    const std::vector<BarEnd> hanging = HangingBarEnds(bench.table, rows);
    // Stays false when nothing hangs, so the rows are then deleted without any question.
    bool extend = false;
    if (!hanging.empty()) {
        const MessageAnswer answer = bench.ports.messages.Show(
            "删除",
            "所选的梃上还连着 " + FormatInt(BarsOf(hanging)) +
                " 根梃的端头。\n是否把它们延伸到下一根梃或外框？\n\n"
                "是：延伸它们，再删除所选\n否：只删除所选，它们保持原样\n取消：不删除",
            MessageButtons::YesNoCancel, MessageIcon::Question);
        // Only Yes and No go on; Cancel, or a closed dialog, deletes nothing and drops the
        // selection.
        if (answer != MessageAnswer::Yes && answer != MessageAnswer::No) {
            bench.ports.commandLog.Append("已取消删除。\r\n");
            bench.state.selectionMarks.clear();
            bench.Repaint();
            return;
        }
        extend = answer == MessageAnswer::Yes;
    }
    bench.Edit("删除", [&] {
        // Extending and deleting share one edit, so a single undo restores both the bars and the
        // deleted rows.
        if (extend)
            for (int row : ExtendBarEnds(bench.Editing(), hanging, rows)) rows.push_back(row);
        // Rows are deleted from the highest down, so each deletion leaves the numbers of the rows
        // still to delete unchanged; the rows emptied by joining are sorted in with the rest.
        std::sort(rows.rbegin(), rows.rend());
        for (int row : rows) bench.Editing().DeleteRow(row);
    });
    bench.state.selectionMarks.clear();
    bench.Repaint();
    bench.Panel().ShowNoElement();
}

// The lambdas keep a reference to `bench`, so it must outlive every action trigger; undo and redo
// from these actions do not log an empty history.
void RegisterCommandLineActions(Workbench& bench) {
    bench.actions.Register(action::kNewDrawing, [&bench] { NewAfterAsking(bench); });
    bench.actions.Register(action::kOpenDrawing, [&bench] { OpenAfterAsking(bench); });
    bench.actions.Register(action::kSaveDrawing, [&bench] { Save(bench); });
    bench.actions.Register(action::kSaveDrawingAs, [&bench] { SaveAs(bench); });
    bench.actions.Register(action::kUndo, [&bench] { bench.History().Undo(); });
    bench.actions.Register(action::kRedo, [&bench] { bench.History().Redo(); });
    bench.actions.Register(action::kZoomFit, [&bench] { ZoomWholeDrawing(bench); });
}

}  // namespace kandrel
