// Command-line, dropped and closing drawings.
#include "app/drawing_handover.h"

#include "commands/file_commands.h"

namespace kandrel {

bool OpenCommandLineDrawing(Workbench& bench) {
    if (LoadDrawing(bench.table, bench.state, bench.state.drawingPath) != 1) return false;
    bench.Repaint();
    bench.table.PadColumnsAfterOpen();
    bench.History().Clear();
    return true;
}

bool OpenDroppedDrawing(Workbench& bench, const std::string& path) {
    if (LoadDrawing(bench.table, bench.state, path) != 1) {
        ReportUnreadableDrawing(bench.ports.messages, path);
        return false;
    }
    bench.state.drawingPath = path;
    bench.table.PadColumnsAfterOpen();
    bench.History().Clear();
    // Also for an empty drawing: the pane hit test reads the canvas, which must not keep
    // showing the drawing that was replaced.
    bench.Repaint();
    return true;
}

bool ConfirmClose(Workbench& bench) {
    switch (bench.ports.messages.Show(kClosePromptTitle, kClosePromptText,
                                      MessageButtons::YesNoCancel, MessageIcon::Warning)) {
        case MessageAnswer::Yes:
            if (SaveDrawingAs(bench.table, bench.state, bench.ports.fileDialog))
                bench.History().MarkSaved();
            return false;
        case MessageAnswer::No:
            return true;
        default:
            return false;
    }
}

}  // namespace kandrel
