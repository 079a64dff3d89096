// A whole unit built away from the drawing (by the 设计中心), waiting for the point where it
// goes: its rows relative to its top-left corner and the properties it takes.
#pragma once

#include <string>
#include <vector>

#include "document/entity_table.h"
#include "document/unit_properties.h"

namespace kandrel {

// One row of a unit, relative to the unit's top-left corner, in millimetres.
struct BuiltRow {
    EntityType type;
    double x1, y1, x2, y2;
    bool operator==(const BuiltRow&) const = default;
};

struct UnitToPlace {
    std::string name;  // the type's name, for the log and the undo label
    std::vector<BuiltRow> rows;
    UnitProperties properties;
    std::string head;  // the frame's head (document/frame_shape.h), empty for a rectangle
};

}  // namespace kandrel
