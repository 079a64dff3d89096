// Open, save and save as: the file dialog, then the drawing file reader or writer.
#include "commands/file_commands.h"

#include <filesystem>

#include "commands/replace_drawing.h"
#include "document/drawing_file.h"
#include "document/safe_write.h"

namespace kandrel {

// Warns, naming the path, that the file is damaged or is not one of this program's drawing files;
// it only shows the message and changes nothing.
void ReportUnreadableDrawing(MessagePort& messages, const std::string& path) {
    messages.Show("Kandrel_CAD",
                  "无法打开图形文件：\r\n" + path + "\r\n文件已损坏，或不是本程序的图形文件（*.kdb）。",
                  MessageButtons::Ok, MessageIcon::Warning);
}

bool OpenDrawing(Workbench& bench) {
    FileDialogRequest request;
    request.mode = FileDialogRequest::Open;
    request.filter = kDrawingFilter;
    std::optional<std::string> path = bench.ports.fileDialog.Show(request);
    // A cancelled dialog returns false with no message, the same result as a file that failed to
    // read.
    if (!path) return false;
    // The chosen path is passed as both arguments; only a failed replace is reported here.
    if (!ReplaceDrawing(bench, *path, *path)) {
        ReportUnreadableDrawing(bench.ports.messages, *path);
        return false;
    }
    return true;
}

// KeepChangedFile later compares the file on disk with the stamp taken here, so it must be taken
// after the file was read or written.
void AdoptDrawingPath(DrawingState& state, const std::string& path) {
    state.drawingPath = path;
    state.drawingFileStamp = StampOf(path);
}

namespace {

// Writes the table and its view; on failure DrawingPath and its stamp stay on the previous file,
// and the reason is shown only when a message port was given.
bool SaveTo(const EntityTable& table, DrawingState& state, const std::string& path,
            MessagePort* messages) {
    const WriteOutcome outcome = WriteDrawingFile(table, state.view, path);
    if (!outcome.written) {
        if (messages)
            messages->Show("Kandrel_CAD", "无法保存图形文件：\r\n" + path + "\r\n" + outcome.reason,
                           MessageButtons::Ok, MessageIcon::Warning);
        return false;
    }
    // Adopting after the write makes the stamp match the file just written, so the next save does
    // not take it for a change made by another program.
    AdoptDrawingPath(state, path);
    return true;
}

// True when the file at DrawingPath is no longer what this program last read or wrote there
// and the user does not want it overwritten.
bool KeepChangedFile(const DrawingState& state, MessagePort* messages) {
    const FileStamp now = StampOf(state.drawingPath);
    // No question is asked without a message port, for a file that no longer exists, or while the
    // stamp still matches; any answer other than Yes keeps the file.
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
    // A drawing with no file goes to Save As, which has no earlier stamp to compare against.
    if (state.drawingPath.empty()) return SaveDrawingAs(table, state, dialog, repaint, messages);
    if (KeepChangedFile(state, messages)) return false;
    return SaveTo(table, state, state.drawingPath, messages);
}

std::string ClosePromptText(const DrawingState& state) {
    // The prompt names only the file, not its folder.
    const std::string name = state.drawingPath.empty()
                                 ? std::string(kNewDrawingName)
                                 : std::filesystem::path(state.drawingPath).filename().string();
    return "是否将改动保存为 " + name + "？";
}

bool ConfirmClose(Workbench& bench) {
    if (!bench.History().Changed()) return true;
    switch (bench.ports.messages.Show(kClosePromptTitle, ClosePromptText(bench.state),
                                      MessageButtons::YesNoCancel, MessageIcon::Warning)) {
        case MessageAnswer::Yes:
            // The message port is passed so that a failed save or the changed-file question
            // reaches the user; MarkSaved runs only after the file was written, so a failed or
            // cancelled save keeps the drawing marked as changed.
            if (!SaveDrawing(bench.table, bench.state, bench.ports.fileDialog, {},
                             &bench.ports.messages))
                return false;
            bench.History().MarkSaved();
            return true;
        case MessageAnswer::No:
            return true;
        // Cancel, or any other answer, keeps the drawing open.
        default:
            return false;
    }
}

}  // namespace kandrel
