// Zoom, pan and centring change only the view transform: the drawing's millimetres stay as
// they are. Inversion is a view-only effect on the canvas.
#pragma once

#include "document/drawing_state.h"
#include "document/entity_table.h"
#include "render/canvas.h"

namespace kandrel {

// The farthest a coordinate may lie from the origin, in millimetres or pixels: beyond it the 13
// digits of a cell round the shapes away. Zooming stops short of it and typed corners are
// refused past it.
inline constexpr double kLargestCoordinate = 1e12;

// Notches from a wheel delta: delta / 120 truncated toward zero.
int WheelNotches(int angleDelta);
// Scales the view about (px, py) by 1 + 0.2 x notches, then repaints. More than four notches towards the user count as four: a factor of zero or less
// would collapse or mirror the drawing. A step that would shrink the drawing below a pixel
// across or push a coordinate beyond 1e12 only repaints: the rounding would lose the drawing.
void WheelZoom(const EntityTable& table, DrawingState& state, Canvas& canvas, int notches, int px,
               int py);
// Moves the view by the pointer's movement from -> to, then repaints.
void PanStep(const EntityTable& table, DrawingState& state, Canvas& canvas, int fromX, int fromY,
             int toX, int toY);
// Centres the drawing's box (plus room for the dimensions) in the canvas.
void CentreDrawing(const EntityTable& table, DrawingState& state, Canvas& canvas, bool repaint);
void InvertCanvas(Canvas& canvas);
// Switches between "数字标注" and "字母标注". It has no port and no table: the caller writes
// the new state.dimensionMode into status-bar pane 1 and, when the table has more than one
// row, repaints.
void ToggleDimensionMode(DrawingState& state);

}  // namespace kandrel
