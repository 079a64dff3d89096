#include "render/view.h"

#include "render/repaint.h"

namespace kandrel {

// Filled in with the view operations.
int WheelNotches(int angleDelta) { return angleDelta / 120; }
void WheelZoom(EntityTable&, DrawingState&, Canvas&, int, int, int) {}
void PanStep(EntityTable&, DrawingState&, Canvas&, int, int, int, int) {}
void CentreDrawing(EntityTable&, DrawingState&, Canvas&, bool) {}
void InvertCanvas(Canvas&) {}
void ToggleDimensionMode(DrawingState&) {}

}  // namespace kandrel
