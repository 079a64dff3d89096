// The file commands of the main window: open, save and save as a drawing file. Only a failed
// open shows a message; the caller repaints through the callback it passes.
#pragma once

#include <functional>
#include <string>

#include "commands/workbench.h"

namespace kandrel {

inline constexpr const char* kDrawingFilter = "图形（*.kdb）|*.kdb";
inline constexpr const char* kDrawingExtension = "kdb";
inline constexpr const char* kDrawingDefaultName = "Drawing_kd";

inline constexpr const char* kClosePromptTitle = "Kandrel_CAD";
// What the close prompt calls a drawing that has no file yet.
inline constexpr const char* kNewDrawingName = "Drawing1";

// Asks for a drawing file and replaces the drawing by it (ReplaceDrawing). Returns true when a
// drawing was loaded. A file that cannot be read leaves the drawing, the canvas and
// DrawingPath as they were (a later save must not overwrite the file that failed to open) and
// says so.
bool OpenDrawing(Workbench& bench);

// "无法打开图形文件…" naming the file, for the commands that open a drawing the user chose.
void ReportUnreadableDrawing(MessagePort& messages, const std::string& path);

// Saves to DrawingPath, or asks for a path when the drawing has none. Returns true when the
// file was written. Given `messages`, a failure is reported naming the file and the reason,
// and a file that another program changed since it was opened or last saved is overwritten
// only when the user agrees. Saving never repaints; the callback is taken only so that the
// three commands share one signature.
bool SaveDrawing(const EntityTable& table, DrawingState& state, FileDialogPort& dialog,
                 const std::function<void()>& repaint = {}, MessagePort* messages = nullptr);

// Asks for a path and saves there; DrawingPath becomes that path once the file is written.
// Cancelling writes nothing. Returns true when the file was written; a failure is reported
// as for SaveDrawing.
bool SaveDrawingAs(const EntityTable& table, DrawingState& state, FileDialogPort& dialog,
                   const std::function<void()>& repaint = {}, MessagePort* messages = nullptr);

// The drawing's file is now `path`, as it is on disk at this moment.
void AdoptDrawingPath(DrawingState& state, const std::string& path);

// "是否将改动保存为 <file name>？", Drawing1 for a drawing that has no file yet.
std::string ClosePromptText(const DrawingState& state);

// Asks whether to save a changed drawing before it is closed or replaced. Yes saves (to
// DrawingPath, or asks where for a new drawing) and agrees once saved; No agrees; any other
// answer, or a save that fails or is cancelled, refuses. An unchanged drawing is given up
// without a question. Returns true when the drawing may go.
bool ConfirmClose(Workbench& bench);

}  // namespace kandrel
