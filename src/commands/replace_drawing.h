// The one road by which a whole drawing takes the current one's place: a file opened, dropped
// or named on the command line, an autosave recovered, or a new drawing.
#pragma once

#include <string>

#include "commands/workbench.h"

namespace kandrel {

// Loads the drawing file at `file` in place of the current drawing, whose file then is
// `drawingPath` (empty: none). Afterwards the table has row 0 and at least 10 columns, no
// element is marked, there is no undo step, and the canvas and the panel show the new
// drawing. False, with the drawing, the canvas and DrawingPath as they were, when the file is
// no drawing this program reads.
bool ReplaceDrawing(Workbench& bench, const std::string& file, const std::string& drawingPath);

// An empty drawing without a file, settled as above.
void ReplaceWithNewDrawing(Workbench& bench);

}  // namespace kandrel
