// The whole drawing drawn from the table for paper, PDF, pictures and SVG: the screen's symbols
// and dimensions, without the selection colours and without the notice.
#pragma once

#include "document/entity_table.h"
#include "document/view_transform.h"
#include "render/paper_canvas.h"

namespace kandrel {

// Every entity row in table order in its ElementId colour, then the dimensions of every unit
// and the units' 编号 labels, all placed by `view`.
void RenderDrawing(const EntityTable& table, const ViewTransform& view, bool letterMode,
                   PaperCanvas& canvas);

}  // namespace kandrel
