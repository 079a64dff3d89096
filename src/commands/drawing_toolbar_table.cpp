#include "commands/toolbar_table.h"

namespace kandrel {

// Filled in with the drawing tools.
const std::vector<ToolbarRow>& DrawingToolbarTable() {
    static const std::vector<ToolbarRow> rows;
    return rows;
}

}  // namespace kandrel
