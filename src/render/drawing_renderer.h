// The whole drawing drawn from the table for paper, PDF, pictures and SVG: the screen's symbols
// and dimensions, without the selection colours and without the notice.
#pragma once

#include "document/entity_table.h"
#include "render/paper_canvas.h"

namespace kandrel {

// Drawing units (10 mm) per canvas pixel as row 0 gives it; `fallback` without a usable
// reference frame.
double TableViewScale(const EntityTable& table, double fallback);

// The drawing as the canvas would show it at `toScale`: every entity row's X1, Y1, X2, Y2
// multiplied by fromScale / toScale (the same millimetres), row 0 left as it is.
EntityTable RescaledTable(const EntityTable& table, double fromScale, double toScale);

// Every entity row in table order in its ElementId colour, then the dimensions of every unit
// at `viewScale` and the units' 编号 labels.
void RenderDrawing(const EntityTable& table, double viewScale, bool letterMode,
                   PaperCanvas& canvas);

}  // namespace kandrel
