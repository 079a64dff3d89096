#include "render/dimensions.h"

namespace kandrel {

// Filled in with the dimension pass.
void AnnotateDimensions(const EntityTable&, const DrawingState&, Canvas&) {}

}  // namespace kandrel
