// The file commands of the main window: open, save and save as a drawing file. Only a failed
// open shows a message; the caller repaints through the callback it passes.
#pragma once

#include <functional>
#include <string>

#include "document/drawing_state.h"
#include "document/entity_table.h"
#include "ui/ports.h"

namespace kandrel {

inline constexpr const char* kDrawingFilter = "图形（*.kdb）|*.kdb";
inline constexpr const char* kDrawingExtension = "kdb";
inline constexpr const char* kDrawingDefaultName = "Drawing_kd";

// Replaces the drawing by the file at path; 1 on success. A selection made in the replaced
// drawing is dropped: its marks would otherwise fall on the new drawing's rows.
int LoadDrawing(EntityTable& table, DrawingState& state, const std::string& path);

// Asks for a drawing file and replaces the drawing by it. Returns true when a drawing was
// loaded. A file that cannot be read leaves the drawing, the canvas and DrawingPath as they
// were (a later save must not overwrite the file that failed to open) and, given `messages`,
// says so.
bool OpenDrawing(EntityTable& table, DrawingState& state, FileDialogPort& dialog,
                 const std::function<void()>& repaint, MessagePort* messages = nullptr);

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

}  // namespace kandrel
