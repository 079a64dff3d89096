// Drawings that reach the program from outside: the path named on the command line, a file
// dropped on the main window, and the question about saving when the window closes.
#pragma once

#include <string>

#include "commands/workbench.h"

namespace kandrel {

inline constexpr const char* kClosePromptTitle = "Kandrel_CAD";
// What the close prompt calls a drawing that has no file yet.
inline constexpr const char* kNewDrawingName = "Drawing1";

// Loads DrawingPath; when that works, repaints and widens a narrow table to 11 columns.
// Otherwise the empty drawing stays. DrawingPath keeps a path that names no file, for a later
// save; a file that exists but does not load is reported, naming it, and DrawingPath cleared.
bool OpenCommandLineDrawing(Workbench& bench);

// Loads a dropped file, widens the table as at start-up and repaints. Only a file that loads
// becomes DrawingPath, so that a later save never writes the current drawing over a file
// that is not one.
bool OpenDroppedDrawing(Workbench& bench, const std::string& path);

// "是否将改动保存为 <file name>？", Drawing1 for a drawing that has no file yet.
std::string ClosePromptText(const DrawingState& state);

// Asks whether to save, every time. Yes saves (to DrawingPath, or asks where for a new
// drawing) and lets the window close once saved; No lets it close; any other answer, or a
// save that fails or is cancelled, keeps it. Returns true when the window may close.
bool ConfirmClose(Workbench& bench);

}  // namespace kandrel
