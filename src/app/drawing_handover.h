// Drawings that reach the program from outside: the path named on the command line and a file
// dropped on the main window.
#pragma once

#include <string>

#include "commands/file_commands.h"

namespace kandrel {

// Loads DrawingPath; when that works, repaints and widens a narrow table to 11 columns.
// Otherwise the empty drawing stays. DrawingPath keeps a path that names no file, for a later
// save; a file that exists but does not load is reported, naming it, and DrawingPath cleared.
bool OpenCommandLineDrawing(Workbench& bench);

// Loads a dropped file, widens the table as at start-up and repaints. Only a file that loads
// becomes DrawingPath, so that a later save never writes the current drawing over a file
// that is not one.
bool OpenDroppedDrawing(Workbench& bench, const std::string& path);

}  // namespace kandrel
