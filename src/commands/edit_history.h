// Undo and redo: every change to the drawing is an edit that records the rows it changed, before
// and after, as one step of a QUndoStack. The changed-mark, autosave and the panel hang on it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/drawing_state.h"
#include "document/table.h"

class QUndoStack;

namespace kandrel {

class Workbench;

// The rows one edit changed: [first, first + before.size()) became
// [first, first + after.size()), in millimetres, which no view change touches. When the edit
// touched more than rows (settings, columns) the whole tables are kept instead.
struct TableChange {
    int first = 0;
    std::vector<Table::RowCopy> before, after;
    std::shared_ptr<const Table> wholeBefore, wholeAfter;
};

class EditHistory {
public:
    // Comfortably more than the 200 steps a user can count on.
    static constexpr int kStepLimit = 500;

    explicit EditHistory(Workbench& bench);
    ~EditHistory();
    EditHistory(const EditHistory&) = delete;
    EditHistory& operator=(const EditHistory&) = delete;

    // Opens an edit (or a nested one, which only joins the outer edit).
    void Begin(const std::string& label);
    // Closes it; the outermost close records one step when the table changed.
    void End();
    bool Open() const { return depth_ > 0; }

    bool CanUndo() const;
    bool CanRedo() const;
    std::string UndoLabel() const;
    std::string RedoLabel() const;
    // Both close an edit left open first, then log "撤销: 移动" / "重做: 移动", repaint and
    // refresh the panel. False when there was nothing to undo or redo.
    bool Undo();
    bool Redo();
    int StepCount() const;

    // A new or opened drawing: no steps, unchanged.
    void Clear();
    // The drawing was written to its file: unchanged until the next step, undo or redo.
    void MarkSaved();
    // Whether the drawing differs from what was last opened, started or saved.
    bool Changed() const;
    // Called whenever Changed(), CanUndo() or CanRedo() may have changed.
    void Watch(std::function<void()> listener);

    QUndoStack& Stack() { return *stack_; }

    // Puts one side of a change back into the table (the undo stack's steps call it).
    void Apply(const TableChange& change, bool after);

private:
    void Notify();

    Workbench& bench_;
    std::unique_ptr<QUndoStack> stack_;
    int depth_ = 0;
    std::string label_;
    std::optional<Table> before_;
    std::vector<std::function<void()>> listeners_;
};

}  // namespace kandrel
