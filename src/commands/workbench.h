// Everything a handler works on: the drawing, the shared state, the canvas and the window's
// ports. The main window builds one; tests build one over fakes.
#pragma once

#include "commands/action_registry.h"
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
        : table(table), state(state), canvas(canvas), ports(ports) {}

    EntityTable& table;
    DrawingState& state;
    Canvas& canvas;
    Ports ports;
    ActionRegistry actions;

    void Repaint();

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
    NullPropertyPanel nullPanel_;
    NullWindows nullWindows_;
    NullCanvasFocus nullCanvasFocus_;
    PropertyPanelPort* panel_ = &nullPanel_;
    WindowsPort* windows_ = &nullWindows_;
    CanvasFocusPort* canvasFocus_ = &nullCanvasFocus_;
};

}  // namespace kandrel
