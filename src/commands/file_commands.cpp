// Open, save and save as: the file dialog, then the drawing file reader or writer.
#include "commands/file_commands.h"

#include "document/kdb_file.h"
#include "document/safe_write.h"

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
    AdoptDrawingPath(state, *path);
    if (repaint) repaint();
    table.PadColumnsAfterOpen();
    return true;
}

void AdoptDrawingPath(DrawingState& state, const std::string& path) {
    state.drawingPath = path;
    state.drawingFileStamp = StampOf(path);
}

namespace {

bool SaveTo(const EntityTable& table, DrawingState& state, const std::string& path,
            MessagePort* messages) {
    const WriteOutcome outcome = WriteTableFile(table.table(), path);
    if (!outcome.written) {
        if (messages)
            messages->Show("Kandrel_CAD", "无法保存图形文件：\r\n" + path + "\r\n" + outcome.reason,
                           MessageButtons::Ok, MessageIcon::Warning);
        return false;
    }
    AdoptDrawingPath(state, path);
    return true;
}

// True when the file at DrawingPath is no longer what this program last read or wrote there
// and the user does not want it overwritten.
bool KeepChangedFile(const DrawingState& state, MessagePort* messages) {
    const FileStamp now = StampOf(state.drawingPath);
    if (!messages || !now.exists || now == state.drawingFileStamp) return false;
    const std::string question = "图形文件已被其他程序修改：\r\n" + state.drawingPath +
                                 "\r\n（在本程序打开或上次保存之后）。是否用当前图形覆盖它？";
    return messages->Show("Kandrel_CAD", question, MessageButtons::YesNo,
                          MessageIcon::Warning) != MessageAnswer::Yes;
}

}  // namespace

bool SaveDrawingAs(const EntityTable& table, DrawingState& state, FileDialogPort& dialog,
                   const std::function<void()>&, MessagePort* messages) {
    FileDialogRequest request;
    request.mode = FileDialogRequest::Save;
    request.filter = kDrawingFilter;
    request.defaultExtension = kDrawingExtension;
    request.fileName = kDrawingDefaultName;
    std::optional<std::string> path = dialog.Show(request);
    if (!path) return false;
    return SaveTo(table, state, *path, messages);
}

bool SaveDrawing(const EntityTable& table, DrawingState& state, FileDialogPort& dialog,
                 const std::function<void()>& repaint, MessagePort* messages) {
    if (state.drawingPath.empty()) return SaveDrawingAs(table, state, dialog, repaint, messages);
    if (KeepChangedFile(state, messages)) return false;
    return SaveTo(table, state, state.drawingPath, messages);
}

}  // namespace kandrel
