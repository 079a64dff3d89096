// Drawing arched and round units: the frame's curved outlines, and bars and pane symbols that
// reach into the head cut off where the curve is, each with the same symbols as in a
// rectangle.
#pragma once

#include <functional>

#include "document/frame_shape.h"
#include "document/view_transform.h"
#include "render/canvas.h"

namespace kandrel {

// The outline in the view's pixels.
CurvedOutline OutlineInView(const CurvedOutline& mm, const ViewTransform& view);

// The frame symbol of a curved frame: an outer and an inner outline, as the rectangle's.
void DrawCurvedFrame(Canvas& canvas, const CurvedOutline& px);

// A bar of a curved unit: drawn as usual, then cut at the frame's inner line.
void DrawClippedToFrame(Canvas& canvas, const CurvedOutline& px,
                        const std::function<void(Canvas&)>& draw);

// A pane symbol in a curved unit, in the pane box l..r, t..b: its sash lines cut at the
// curve 6 pixels in, and that curve drawn where it bounds the sash.
void DrawPaneSymbolInCurve(Canvas& canvas, const CurvedOutline& px, double l, double t, double r,
                           double b, const std::function<void(Canvas&)>& draw);

}  // namespace kandrel
