/*
 * Records each drawing change as an undoable step. Begin snapshots the whole table at the
 * outermost open, and nested opens only count depth. The outermost End compares the snapshot with
 * the table. When the two differ beyond their rows, both whole tables are kept; otherwise the
 * unchanged leading and trailing rows are trimmed and only the differing middle is stored. The
 * step goes onto a QUndoStack, whose undo and redo call Apply to write one side back and carry the
 * selection marks across by row serial. Listeners are told whenever the stack's index or clean
 * state moves.
 */
#include "commands/edit_history.h"

#include <QUndoStack>
#include <unordered_set>

#include "commands/command_line.h"
#include "commands/workbench.h"

namespace kandrel {

namespace {

// Holds the history by reference; the history owns the stack, so its steps never outlive it.
class EditStep : public QUndoCommand {
public:
    EditStep(EditHistory& history, const std::string& label, TableChange change)
        : QUndoCommand(QString::fromStdString(label)), history_(history),
          change_(std::move(change)) {}
    void undo() override { history_.Apply(change_, false); }
    // The first redo is the push: the edit has already happened.
    void redo() override {
        if (pushed_) history_.Apply(change_, true);
        pushed_ = true;
    }

private:
    EditHistory& history_;
    TableChange change_;
    bool pushed_ = false;
};

}  // namespace

EditHistory::EditHistory(Workbench& bench)
    : bench_(bench), stack_(std::make_unique<QUndoStack>()) {
    // Past 500 steps the stack drops the oldest ones.
    stack_->setUndoLimit(kStepLimit);
    QObject::connect(stack_.get(), &QUndoStack::indexChanged, [this] { Notify(); });
    QObject::connect(stack_.get(), &QUndoStack::cleanChanged, [this] { Notify(); });
}

// The stack's own clearing on destruction must not reach listeners that are already gone.
EditHistory::~EditHistory() { QObject::disconnect(stack_.get(), nullptr, nullptr, nullptr); }

void EditHistory::Begin(const std::string& label) {
    // Only the call that takes the depth from 0 to 1 records the label and the snapshot.
    if (depth_++ > 0) return;
    label_ = label;
    before_ = bench_.table.table();
}

void EditHistory::End() {
    // An End with no edit open is ignored, and an inner End only lowers the depth.
    if (depth_ == 0 || --depth_ > 0) return;
    const Table& a = *before_;
    const Table& b = bench_.table.table();
    TableChange change;
    if (!a.SameFrame(b)) {
        change.wholeBefore = std::make_shared<const Table>(std::move(*before_));
        change.wholeAfter = std::make_shared<const Table>(b);
    } else {
        const int na = a.RowCount(), nb = b.RowCount();
        int head = 0, tail = 0;
        while (head < na && head < nb && a.SameRow(head, b, head)) ++head;
        while (tail < na - head && tail < nb - head && a.SameRow(na - 1 - tail, b, nb - 1 - tail))
            ++tail;
        // An edit that changed nothing leaves no step on the stack.
        if (head == na && head == nb) {
            before_.reset();
            return;
        }
        change.first = head;
        change.before = a.CopyRows(head, na - head - tail);
        change.after = b.CopyRows(head, nb - head - tail);
    }
    before_.reset();
    stack_->push(new EditStep(*this, label_, std::move(change)));
}

void EditHistory::Apply(const TableChange& change, bool after) {
    Table& table = bench_.Replacing().table();
    DrawingState& state = bench_.state;
    // Marks stay on the elements that are still there, wherever their rows are now.
    std::unordered_set<std::uint64_t> marked;
    // Mark i belongs to row i+1; the marked rows are remembered by serial before the table changes
    // under them.
    for (size_t i = 0; i < state.selectionMarks.size(); ++i)
        if (state.selectionMarks[i] == 1) marked.insert(table.RowSerial(static_cast<int>(i) + 1));

    if (change.wholeBefore) {
        table = after ? *change.wholeAfter : *change.wholeBefore;
    } else {
        const auto& rows = after ? change.after : change.before;
        const auto& replaced = after ? change.before : change.after;
        table.ReplaceRows(change.first, static_cast<int>(replaced.size()), rows);
    }

    // Marks are rebuilt only if there was a mark list, sized RowCount − 1 because row 0 carries
    // none.
    if (!state.selectionMarks.empty()) {
        state.selectionMarks.assign(std::max(table.RowCount() - 1, 0), 0);
        for (int row = 1; row < table.RowCount(); ++row)
            if (marked.count(table.RowSerial(row))) state.selectionMarks[row - 1] = 1;
    }
    // A question about a pane picked before would place its bar in a pane that may be gone.
    if (state.pickedPane) {
        state.pickedPane.reset();
        bench_.ports.commandBox.SetText(kCommandPrompt);
        bench_.ports.commandLog.Append("图形已撤销或重做，窗格的问题已取消。\r\n");
    }
    bench_.Repaint();
    bench_.Panel().RefreshEntityList();
}

bool EditHistory::CanUndo() const { return stack_->canUndo(); }
bool EditHistory::CanRedo() const { return stack_->canRedo(); }
std::string EditHistory::UndoLabel() const { return stack_->undoText().toStdString(); }
std::string EditHistory::RedoLabel() const { return stack_->redoText().toStdString(); }
int EditHistory::StepCount() const { return stack_->count(); }

bool EditHistory::Undo() {
    while (Open()) End();
    if (!CanUndo()) return false;
    // The label is read before undo, because afterwards undoText names the step before it.
    const std::string label = UndoLabel();
    stack_->undo();
    bench_.ports.commandLog.Append("撤销: " + label + "\r\n");
    return true;
}

bool EditHistory::Redo() {
    while (Open()) End();
    if (!CanRedo()) return false;
    const std::string label = RedoLabel();
    stack_->redo();
    bench_.ports.commandLog.Append("重做: " + label + "\r\n");
    return true;
}

void EditHistory::Clear() {
    // Zeroing the depth drops an open edit without recording it.
    depth_ = 0;
    before_.reset();
    stack_->clear();
    Notify();
}

void EditHistory::MarkSaved() {
    stack_->setClean();
    Notify();
}

// Follows the stack's clean index, so undoing back to the saved step counts as unchanged.
bool EditHistory::Changed() const { return !stack_->isClean(); }

void EditHistory::Watch(std::function<void()> listener) {
    listeners_.push_back(std::move(listener));
}

void EditHistory::Notify() {
    for (const auto& listener : listeners_) listener();
}

}  // namespace kandrel
