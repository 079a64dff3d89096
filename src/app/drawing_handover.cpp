// Command-line, dropped and closing drawings.
#include "app/drawing_handover.h"

#include "commands/replace_drawing.h"

namespace kandrel {

bool OpenCommandLineDrawing(Workbench& bench) {
    const std::string path = bench.state.drawingPath;
    if (path.empty()) return false;
    if (!ReplaceDrawing(bench, path, path)) {
        // A path that names no file yet is where the first save goes; a file that is there
        // but is no drawing this program reads must not be overwritten by that save.
        if (StampOf(path).exists) {
            ReportUnreadableDrawing(bench.ports.messages, path);
            bench.state.drawingPath.clear();
        }
        return false;
    }
    return true;
}

bool OpenDroppedDrawing(Workbench& bench, const std::string& path) {
    if (!ReplaceDrawing(bench, path, path)) {
        ReportUnreadableDrawing(bench.ports.messages, path);
        return false;
    }
    return true;
}

}  // namespace kandrel
