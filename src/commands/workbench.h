// Everything a handler works on: the drawing, the shared state, the canvas and the window's
// ports. The main window builds one; tests build one over fakes.
#pragma once

#include "commands/action_registry.h"
#include "document/drawing_state.h"
#include "document/entity_table.h"
#include "render/canvas.h"
#include "ui/ports.h"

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
};

}  // namespace kandrel
