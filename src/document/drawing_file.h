// The drawing file seen from the millimetre model. The .kdb keeps its coordinate columns as
// pixels of the view at save time, with row 0 as ever, so a reader that knows only pixels sees
// the picture that was on screen. Where the view's origin is not the canvas corner, row 0 keeps
// it in cells 1 and 3; a drawing without a reference frame keeps its view scale in cell 5.
#pragma once

#include <string>
#include <string_view>

#include "document/entity_table.h"
#include "document/safe_write.h"
#include "document/view_transform.h"

namespace kandrel {

// The cells of row 0 beside the reference width that carry the view of the saved picture.
enum ViewColumn : int { kOriginX = 1, kOriginY = 3, kSavedViewScale = 5 };

// Turns a table just read from a file (pixels) into millimetres and returns the view that
// shows it as it was saved. `current` gives the scale of a file that holds none.
ViewTransform TableToModel(EntityTable& table, const ViewTransform& current);

// Opens a drawing file into `table` (millimetres) and `view`; both stay as they were when the
// file cannot be read. Returns 1 on success.
int LoadDrawing(EntityTable& table, ViewTransform& view, const std::string& path);
int LoadDrawingFromBytes(EntityTable& table, ViewTransform& view, std::string_view bytes);
// For readers without a view (the window-less mains): only the millimetres.
int LoadDrawing(EntityTable& table, const std::string& path);

// Writes the drawing as `view` shows it (safely: a failure leaves the old file).
WriteOutcome WriteDrawingFile(const EntityTable& table, const ViewTransform& view,
                              const std::string& path);
std::string DrawingToBytes(const EntityTable& table, const ViewTransform& view);

}  // namespace kandrel
