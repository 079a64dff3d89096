// Zoom, pan and centring rewrite the stored coordinates (there is no separate view
// transform); inversion is a view-only effect on the canvas.
#pragma once

#include "document/drawing_state.h"
#include "document/entity_table.h"
#include "render/canvas.h"

namespace kandrel {

// Notches from a wheel delta: delta / 120 truncated toward zero.
int WheelNotches(int angleDelta);
// Scales every coordinate and the reference row about (px, py), then repaints.
void WheelZoom(EntityTable& table, DrawingState& state, Canvas& canvas, int notches, int px,
               int py);
// Moves every entity row by the pointer's movement from -> to, then repaints.
void PanStep(EntityTable& table, DrawingState& state, Canvas& canvas, int fromX, int fromY,
             int toX, int toY);
// Centres the drawing's box (plus room for the dimensions) in the canvas.
void CentreDrawing(EntityTable& table, DrawingState& state, Canvas& canvas, bool repaint);
void InvertCanvas(Canvas& canvas);
// Switches between "数字标注" and "字母标注" (no repaint).
void ToggleDimensionMode(DrawingState& state);

}  // namespace kandrel
