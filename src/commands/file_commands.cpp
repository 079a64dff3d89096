// Open, save and save as: the file dialog, then the drawing file reader or writer.
#include "commands/file_commands.h"

#include "document/kdb_file.h"

namespace kandrel {

void ReportUnreadableDrawing(MessagePort& messages, const std::string& path) {
    messages.Show("Kandrel_CAD",
                  "无法打开图形文件：\r\n" + path + "\r\n文件已损坏，或不是本程序的图形文件（*.kdb）。",
                  MessageButtons::Ok, MessageIcon::Warning);
}

int LoadDrawing(EntityTable& table, DrawingState& state, const std::string& path) {
    if (LoadTable(table.table(), path) != 1) return 0;
    // Row 0 holds the reference width: without it the first typed frame would take its place
    // and never be drawn.
    if (table.RowCount() == 0) table.AppendRow();
    state.selectionMarks.clear();
    return 1;
}

bool OpenDrawing(EntityTable& table, DrawingState& state, FileDialogPort& dialog,
                 const std::function<void()>& repaint, MessagePort* messages) {
    FileDialogRequest request;
    request.mode = FileDialogRequest::Open;
    request.filter = kDrawingFilter;
    std::optional<std::string> path = dialog.Show(request);
    if (!path) return false;
    if (LoadDrawing(table, state, *path) != 1) {
        if (messages) ReportUnreadableDrawing(*messages, *path);
        return false;
    }
    state.drawingPath = *path;
    if (repaint) repaint();
    table.PadColumnsAfterOpen();
    return true;
}

bool SaveDrawingAs(const EntityTable& table, DrawingState& state, FileDialogPort& dialog,
                   const std::function<void()>&) {
    FileDialogRequest request;
    request.mode = FileDialogRequest::Save;
    request.filter = kDrawingFilter;
    request.defaultExtension = kDrawingExtension;
    request.fileName = kDrawingDefaultName;
    std::optional<std::string> path = dialog.Show(request);
    if (!path) return false;
    bool saved = SaveTable(table.table(), *path) == 1;
    state.drawingPath = *path;
    return saved;
}

bool SaveDrawing(const EntityTable& table, DrawingState& state, FileDialogPort& dialog,
                 const std::function<void()>&) {
    if (state.drawingPath.empty()) return SaveDrawingAs(table, state, dialog);
    return SaveTable(table.table(), state.drawingPath) == 1;
}

}  // namespace kandrel
