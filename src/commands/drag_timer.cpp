#include "commands/drag_timer.h"

#include "commands/pointer_snap.h"
#include "render/view.h"

namespace kandrel {

void MoveSelectedRows(Workbench& bench, double dx, double dy) {
    EntityTable& t = bench.Editing();
    const std::vector<int>& marks = bench.state.selectionMarks;
    for (size_t i = 0; i < marks.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        if (marks[i] != 1 || row >= t.RowCount()) continue;
        t.WriteReal(row, kY1, t.ReadReal(row, kY1) + dy);
        t.WriteReal(row, kY2, t.ReadReal(row, kY2) + dy);
        t.WriteReal(row, kX1, t.ReadReal(row, kX1) + dx);
        t.WriteReal(row, kX2, t.ReadReal(row, kX2) + dx);
    }
}

void MoveStep(Workbench& bench, int pixelsX, int pixelsY) {
    // One move is one step however many ticks it takes; its release closes the edit.
    if (!bench.History().Open()) bench.History().Begin("移动");
    MoveSelectedRows(bench, -bench.state.view.ModelLength(pixelsX),
                     -bench.state.view.ModelLength(pixelsY));
    bench.Repaint();
}

namespace {

bool AnySnap(const SnapModes& m) { return m.object || m.ortho || m.grid; }

// With a snap on, the grabbed point follows the snapped pointer: the whole drag moves the
// selection from the snapped press to the snapped point under the pointer.
void SnappedMoveStep(Workbench& bench) {
    DrawingState& s = bench.state;
    const TypedPoint to = PointedAt(bench, s.pointerX, s.pointerY).at;
    if (!bench.History().Open()) bench.History().Begin("移动");
    MoveSelectedRows(bench, to.x - s.dragPoint.x, to.y - s.dragPoint.y);
    s.dragPoint = to;
    bench.Repaint();
}

}  // namespace

void DragTimerTick(Workbench& bench) {
    DrawingState& s = bench.state;
    // A drag the release has already ended only catches up with the pointer.
    if (s.pendingCommand == pending::kMove) {
        if (AnySnap(s.snap))
            SnappedMoveStep(bench);
        else
            MoveStep(bench, s.pressX - s.pointerX, s.pressY - s.pointerY);
    }
    if (s.pendingCommand == pending::kPan)
        PanStep(bench.table, s, bench.canvas, s.pressX, s.pressY, s.pointerX, s.pointerY);
    s.pressX = s.pointerX;
    s.pressY = s.pointerY;
    bench.ports.dragTimer.SetPeriod(0);
}

}  // namespace kandrel
