// The one way the drawing reaches the screen: clear, draw every entity row through the view,
// dimension the units, write the notice.
#pragma once

#include "document/drawing_state.h"
#include "document/entity_table.h"
#include "document/frame_shape.h"
#include "render/canvas.h"

namespace kandrel {

constexpr std::int32_t kSelectionColor = 0xFF00FF;
constexpr std::int32_t kNoticeColor = 0x808080;

// The two lines at the bottom of the canvas.
extern const char* const kCanvasNotice;

void Repaint(const EntityTable& table, DrawingState& state, Canvas& canvas);

// Draws one entity row with its symbol (no pen colour or selection handling). `curved` is the
// drawing's CurvedFramesOf, gathered once per pass; without it the row's own unit is searched.
void DrawEntityRow(const EntityTable& table, int row, const ViewTransform& view, Canvas& canvas,
                   const std::vector<CurvedFrame>* curved = nullptr);

void DrawCanvasNotice(Canvas& canvas);

}  // namespace kandrel
