// Automatic dimensions of every door/window unit, run by Repaint after the rows are drawn.
#pragma once

#include "document/drawing_state.h"
#include "document/entity_table.h"
#include "render/canvas.h"

namespace kandrel {

void AnnotateDimensions(const EntityTable& table, const DrawingState& state, Canvas& canvas);

}  // namespace kandrel
