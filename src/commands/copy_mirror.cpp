/*
 * Runs the copy and mirror commands on the marked rows of the entity table through the command
 * box's questions. StartCopy and StartMirror refuse an empty selection, otherwise set the pending
 * command, the cross pointer and the first question. The mirror answers come back through
 * AnswerMirrorQuestion in a set order: axis direction, then axis point, then whether to keep the
 * originals. The direction and point are kept in bench.state between answers, and MirrorRow is
 * applied inside one named edit.
 */
#include "commands/copy_mirror.h"

#include <algorithm>
#include <cmath>

#include "commands/command_line.h"
#include "commands/element_clipboard.h"
#include "document/number_text.h"

namespace kandrel {

namespace {

void SetLine(Workbench& bench, const char* text) { bench.ports.commandBox.SetText(text); }
void Say(Workbench& bench, const char* text) { bench.ports.commandLog.Append(text); }

// A question as the answer line's first part holds it: no blanks, no colon.
bool Asks(const std::string& part, const char* question) {
    std::string q = WithoutBlanks(question);
    if (!q.empty() && q.back() == ':') q.pop_back();
    return WithoutBlanks(part) == q;
}

// Each row is copied on its own, so the copies keep the order of rows.
std::vector<Table::RowCopy> CopiesOf(const EntityTable& table, const std::vector<int>& rows) {
    std::vector<Table::RowCopy> copies;
    for (int row : rows) copies.push_back(table.table().CopyRows(row, 1).front());
    return copies;
}

// The mirror of a left-hung symbol is right-hung and of a top-hung one bottom-hung; the others
// read the same either way round.
EntityType OtherHand(EntityType type, bool aboutVertical) {
    if (aboutVertical) {
        if (type == EntityType::ApexLeft) return EntityType::ApexRight;
        if (type == EntityType::ApexRight) return EntityType::ApexLeft;
    } else {
        if (type == EntityType::ApexBottom) return EntityType::ApexTop;
        if (type == EntityType::ApexTop) return EntityType::ApexBottom;
    }
    return type;
}

// With no marked row the command is dropped back to idle and the prompt; the bool result is not
// used by the callers here.
bool StartIfSelected(Workbench& bench, const char* nothingSelected, int pendingCommand,
                     const char* question) {
    if (SelectedCount(bench.state) == 0) {
        Say(bench, nothingSelected);
        bench.state.pendingCommand = pending::kIdle;
        SetLine(bench, kCommandPrompt);
        return false;
    }
    bench.state.pendingCommand = pendingCommand;
    bench.canvas.SetPointerShape(PointerShape::Cross);
    SetLine(bench, question);
    return true;
}

TypedPoint CentreOf(const EntityTable& table, const std::vector<int>& rows) {
    double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
    for (int row : rows) {
        for (int column : {kX1, kX2}) {
            left = std::min(left, table.ReadReal(row, column));
            right = std::max(right, table.ReadReal(row, column));
        }
        for (int column : {kY1, kY2}) {
            top = std::min(top, table.ReadReal(row, column));
            bottom = std::max(bottom, table.ReadReal(row, column));
        }
    }
    return {(left + right) / 2, (top + bottom) / 2};
}

// Every way out of the mirror command, done or found empty, ends here, with the marks cleared.
void EndMirror(Workbench& bench) {
    bench.state.pendingCommand = pending::kIdle;
    bench.state.selectionMarks.clear();
    bench.Repaint();
    bench.Panel().RefreshEntityList();
    SetLine(bench, kCommandPrompt);
}

void MirrorSelection(Workbench& bench, bool keepOriginals) {
    const std::vector<int> rows = RowsToCopy(bench.table, bench.state.selectionMarks);
    const bool aboutVertical = bench.state.mirrorAboutVertical;
    // typedCorner1 holds the axis point set by AnswerAxisPoint; only its x matters for a vertical
    // axis and only its y for a horizontal one.
    const double axis = aboutVertical ? bench.state.typedCorner1.x : bench.state.typedCorner1.y;
    bench.Edit("镜像", [&] {
        EntityTable& table = bench.Editing();
        std::vector<int> targets = rows;
        // To keep the originals, copies are appended with the same empty base and target, and the
        // rows from the returned index to the end are mirrored instead.
        if (keepOriginals) {
            targets.clear();
            const int first = AppendUnitCopies(table, CopiesOf(table, rows), {}, {});
            for (int row = first; row < table.RowCount(); ++row) targets.push_back(row);
        }
        for (int row : targets) MirrorRow(table, row, aboutVertical, axis);
    });
    EndMirror(bench);
}

void AnswerDirection(Workbench& bench, const std::string& answer) {
    // Answers arrive without blanks and with full-width input folded; a bare Enter means a
    // vertical axis, and any other answer asks again.
    if (answer.empty() || answer == "v") {
        bench.state.mirrorAboutVertical = true;
    } else if (answer == "h") {
        bench.state.mirrorAboutVertical = false;
    } else {
        Say(bench, "请输入 v（竖直轴）或 h（水平轴）。\r\n");
        SetLine(bench, kMirrorDirectionQuestion);
        return;
    }
    SetLine(bench, kMirrorAxisQuestion);
}

void AnswerAxisPoint(Workbench& bench, const std::string& typed, const std::string& answer) {
    const std::vector<int> rows = RowsToCopy(bench.table, bench.state.selectionMarks);
    if (rows.empty()) {
        Say(bench, kNothingToMirror);
        EndMirror(bench);
        return;
    }
    // A bare Enter puts the axis through the centre of the selection.
    if (answer.empty()) {
        bench.state.typedCorner1 = CentreOf(bench.table, rows);
    } else {
        // The raw typed text is parsed, since PointAnswerValues does its own folding.
        auto values = PointAnswerValues(typed);
        if (!values) {
            Say(bench, "请输入一个点（如 1500,0），或回车取所选中心。\r\n");
            SetLine(bench, kMirrorAxisQuestion);
            return;
        }
        const TypedPoint p{ReadReal(values->first), ReadReal(values->second)};
        if (RefuseUnusablePoint(bench, typed, p)) {
            SetLine(bench, kMirrorAxisQuestion);
            return;
        }
        bench.state.typedCorner1 = p;
    }
    SetLine(bench, kMirrorKeepQuestion);
}

void AnswerKeep(Workbench& bench, const std::string& answer) {
    // A bare Enter replaces the originals rather than keeping them.
    if (answer.empty() || answer == "n" || answer == "no") return MirrorSelection(bench, false);
    if (answer == "y" || answer == "yes") return MirrorSelection(bench, true);
    Say(bench, "请输入 y（保留）或 n（替换）。\r\n");
    SetLine(bench, kMirrorKeepQuestion);
}

}  // namespace

void StartCopy(Workbench& bench) {
    StartIfSelected(bench, kNothingToCopy, pending::kCopying, kCopyBaseQuestion);
}

void StartMirror(Workbench& bench) {
    StartIfSelected(bench, kNothingToMirror, pending::kMirroring, kMirrorDirectionQuestion);
}

void CopySelection(Workbench& bench, TypedPoint base, TypedPoint to) {
    const std::vector<int> rows = RowsToCopy(bench.table, bench.state.selectionMarks);
    if (rows.empty()) return;
    bench.Edit("复制", [&] {
        AppendUnitCopies(bench.Editing(), CopiesOf(bench.table, rows), base, to);
    });
    // The originals stay selected for the next copy; the copies are not.
    bench.state.selectionMarks.resize(bench.table.RowCount() - 1, 0);
}

// Reflection is 2*axis - v: with axis 100 and x1 40, x2 70 a free line gets 160, 130, while a box
// swaps them to 130, 160. Rows without a type code or missing either coordinate are left as they
// are.
void MirrorRow(EntityTable& table, int row, bool aboutVertical, double axis) {
    const std::string_view code = table.Read(row, kTypeCode);
    if (code.empty()) return;
    const int first = aboutVertical ? kX1 : kY1, second = aboutVertical ? kX2 : kY2;
    if (table.Read(row, first).empty() || table.Read(row, second).empty()) return;
    const double a = table.ReadReal(row, first), b = table.ReadReal(row, second);
    const auto type = static_cast<EntityType>(ReadInt(code));
    if (type == EntityType::FreeLine || type == EntityType::FreeArc) {
        table.WriteReal(row, first, 2 * axis - a);
        table.WriteReal(row, second, 2 * axis - b);
        // Seen in a mirror an arc turns the other way.
        if (type == EntityType::FreeArc)
            table.WriteReal(row, kArcBulge, -table.ReadReal(row, kArcBulge));
    } else {
        // Boxes and bars keep their first corner on the left (top).
        table.WriteReal(row, first, 2 * axis - b);
        table.WriteReal(row, second, 2 * axis - a);
    }
    const EntityType mirrored = OtherHand(type, aboutVertical);
    if (mirrored != type) table.Write(row, kTypeCode, TypeCodeText(mirrored));
}

bool AnswerMirrorQuestion(Workbench& bench, const std::string& line,
                          const std::vector<std::string>& parts) {
    if (parts.empty()) return false;
    // The captureless lambdas turn the two handlers that ignore the typed text into the common
    // pointer type.
    void (*ask)(Workbench&, const std::string& typed, const std::string& answer) = nullptr;
    if (Asks(parts[0], kMirrorDirectionQuestion))
        ask = [](Workbench& b, const std::string&, const std::string& a) { AnswerDirection(b, a); };
    else if (Asks(parts[0], kMirrorAxisQuestion))
        ask = AnswerAxisPoint;
    else if (Asks(parts[0], kMirrorKeepQuestion))
        ask = [](Workbench& b, const std::string&, const std::string& a) { AnswerKeep(b, a); };
    // False lets the caller try other questions when the first part is none of the three mirror
    // questions.
    if (!ask) return false;
    // Only the text after the first colon is the answer; further parts are ignored, and a line
    // without a colon answers empty, as Enter does.
    const std::string typed = parts.size() > 1 ? parts[1] : std::string();
    bench.ports.commandLog.Append(line + "\r\n");
    ask(bench, typed, WithoutBlanks(FoldFullWidth(typed)));
    return true;
}

}  // namespace kandrel
