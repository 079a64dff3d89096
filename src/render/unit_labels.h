// The 编号 of each unit that has one, written centred under the unit below its overall width
// dimension, on every target the renderer draws to.
#pragma once

#include "document/entity_table.h"
#include "document/view_transform.h"
#include "render/canvas.h"

namespace kandrel {

struct UnitLabel {
    int x = 0, y = 0;  // write position (top-left of the text)
    std::string text;
    bool operator==(const UnitLabel&) const = default;
};

std::vector<UnitLabel> ComputeUnitLabels(const EntityTable& table, const ViewTransform& view);
void DrawUnitLabels(const EntityTable& table, const ViewTransform& view, Canvas& canvas);

}  // namespace kandrel
