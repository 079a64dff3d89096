// Command-line, dropped and closing drawings.
#include "app/drawing_handover.h"

#include <filesystem>

#include "commands/file_commands.h"

namespace kandrel {

bool OpenCommandLineDrawing(Workbench& bench) {
    const std::string path = bench.state.drawingPath;
    if (path.empty()) return false;
    if (LoadDrawing(bench.table, bench.state, path) != 1) {
        // A path that names no file yet is where the first save goes; a file that is there
        // but is no drawing this program reads must not be overwritten by that save.
        if (StampOf(path).exists) {
            ReportUnreadableDrawing(bench.ports.messages, path);
            bench.state.drawingPath.clear();
        }
        return false;
    }
    AdoptDrawingPath(bench.state, path);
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
    AdoptDrawingPath(bench.state, path);
    bench.table.PadColumnsAfterOpen();
    bench.History().Clear();
    // Also for an empty drawing: the pane hit test reads the canvas, which must not keep
    // showing the drawing that was replaced.
    bench.Repaint();
    return true;
}

std::string ClosePromptText(const DrawingState& state) {
    const std::string name = state.drawingPath.empty()
                                 ? std::string(kNewDrawingName)
                                 : std::filesystem::path(state.drawingPath).filename().string();
    return "是否将改动保存为 " + name + "？";
}

bool ConfirmClose(Workbench& bench) {
    // Nothing to lose: a drawing just opened, saved or untouched closes without a question.
    if (!bench.History().Changed()) return true;
    switch (bench.ports.messages.Show(kClosePromptTitle, ClosePromptText(bench.state),
                                      MessageButtons::YesNoCancel, MessageIcon::Warning)) {
        case MessageAnswer::Yes:
            if (!SaveDrawing(bench.table, bench.state, bench.ports.fileDialog, {},
                             &bench.ports.messages))
                return false;
            bench.History().MarkSaved();
            return true;
        case MessageAnswer::No:
            return true;
        default:
            return false;
    }
}

}  // namespace kandrel
