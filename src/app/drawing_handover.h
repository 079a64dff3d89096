// Drawings that reach the program from outside: the path named on the command line, a file
// dropped on the main window, and the question about saving when the window closes.
#pragma once

#include <string>

#include "commands/workbench.h"

namespace kandrel {

inline constexpr const char* kClosePromptTitle = "Kandrel_CAD";
inline constexpr const char* kClosePromptText = "是否将改动保存为 Drawing1？";

// Loads DrawingPath; when that works, repaints and widens a narrow table to 11 columns.
// Otherwise the empty drawing stays and DrawingPath keeps the path for a later save.
bool OpenCommandLineDrawing(Workbench& bench);

// Loads a dropped file, widens the table as at start-up and repaints. Only a file that loads
// becomes DrawingPath, so that a later save never writes the current drawing over a file
// that is not one.
bool OpenDroppedDrawing(Workbench& bench, const std::string& path);

// Asks whether to save, every time. Yes runs save-as and keeps the window; No lets it close;
// any other answer keeps it. Returns true when the window may close.
bool ConfirmClose(Workbench& bench);

}  // namespace kandrel
