// Everything a handler works on: the drawing, the shared state, the canvas and the window's
// ports. The main window builds one; tests build one over fakes.
#pragma once

#include <cassert>
#include <string>
#include <utility>

#include "commands/action_registry.h"
#include "commands/edit_history.h"
#include "document/drawing_state.h"
#include "document/entity_table.h"
#include "render/canvas.h"
#include "ui/canvas_focus_port.h"
#include "ui/ports.h"
#include "ui/property_panel_port.h"
#include "ui/windows_port.h"

namespace kandrel {

struct Ports {
    CommandBoxPort& commandBox;
    CommandLogPort& commandLog;
    StatusBarPort& statusBar;
    TimerPort& dragTimer;
    MessagePort& messages;
    FileDialogPort& fileDialog;
};

class Workbench {
public:
    Workbench(EntityTable& table, DrawingState& state, Canvas& canvas, Ports ports)
        : table(table), state(state), canvas(canvas), ports(ports), writable_(table),
          history_(*this) {}
    Workbench(const Workbench&) = delete;
    Workbench& operator=(const Workbench&) = delete;

    // The drawing, read-only: only an edit writes it, through Editing().
    const EntityTable& table;
    DrawingState& state;
    Canvas& canvas;
    Ports ports;
    ActionRegistry actions;

    void Repaint();

    // The one way to change the drawing. Every write to `table` happens inside an edit, which
    // becomes one undo step with a label the log shows ("撤销: 移动"):
    //     bench.Edit("删除", [&] { ...write rows... });
    // A change spread over several events (a drag over many timer ticks) holds the edit open:
    //     bench.History().Begin("移动");  ...ticks...  bench.History().End();
    // Edits nest (the outermost makes the step); one that changes nothing makes none.
    // Zoom, pan and centring are no edits: they change only state.view.
    // Opening, a new drawing and a drop call History().Clear(); a save calls
    // History().MarkSaved(). History().Changed() is the drawing's changed-mark and
    // History().Watch(fn) is told whenever it or the undo/redo availability may change.
    template <class Change>
    void Edit(const std::string& label, Change&& change) {
        history_.Begin(label);
        struct Closer {
            EditHistory& h;
            ~Closer() { h.End(); }
        } closer{history_};
        std::forward<Change>(change)();
    }
    EditHistory& History() { return history_; }
    // The drawing to write, inside an edit only (one undo step records what it changed).
    EntityTable& Editing() {
        assert(history_.Open());
        return writable_;
    }
    // Opening, new and undo replace the drawing outside the edits' steps.
    EntityTable& Replacing() { return writable_; }

    // The panel and the modal windows; no-ops until the window provides them.
    PropertyPanelPort& Panel() { return *panel_; }
    void SetPanel(PropertyPanelPort* panel) { panel_ = panel ? panel : &nullPanel_; }
    WindowsPort& Windows() { return *windows_; }
    void SetWindows(WindowsPort* windows) { windows_ = windows ? windows : &nullWindows_; }
    CanvasFocusPort& CanvasFocus() { return *canvasFocus_; }
    void SetCanvasFocus(CanvasFocusPort* focus) {
        canvasFocus_ = focus ? focus : &nullCanvasFocus_;
    }

private:
    EntityTable& writable_;
    EditHistory history_;
    NullPropertyPanel nullPanel_;
    NullWindows nullWindows_;
    NullCanvasFocus nullCanvasFocus_;
    PropertyPanelPort* panel_ = &nullPanel_;
    WindowsPort* windows_ = &nullWindows_;
    CanvasFocusPort* canvasFocus_ = &nullCanvasFocus_;
};

}  // namespace kandrel
