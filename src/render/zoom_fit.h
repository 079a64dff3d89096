// Zoom to fit: the whole drawing, dimensions included, scaled and moved into the canvas.
#pragma once

#include "document/drawing_state.h"
#include "document/entity_table.h"
#include "render/canvas.h"

namespace kandrel {

// Scales every coordinate and the reference row about one point by one factor, as the wheel
// does (so labels keep real sizes), then moves the entity rows so that the drawing's box and
// its dimensions sit in the middle of the canvas with a margin, and repaints. A drawing with
// nothing to fit, or a canvas too small to hold it, is only repainted.
void ZoomToFit(const EntityTable& table, DrawingState& state, Canvas& canvas);

}  // namespace kandrel
