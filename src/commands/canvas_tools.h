// What pointer and key events on the drawing canvas "画板1" do. The pending command picks a
// small tool (press, drag, release) from a table; the steps every event shares stay here.
#pragma once

#include "commands/workbench.h"

namespace kandrel {

void CanvasLeftPress(Workbench& bench, int x, int y);
void CanvasPointerMove(Workbench& bench, int x, int y);
void CanvasLeftRelease(Workbench& bench, int x, int y);
void CanvasRightPress(Workbench& bench);
// A character typed while the canvas has the keyboard focus (a Unicode code point).
void CanvasCharacter(Workbench& bench, char32_t code);
// Also run at the end of every left release.
void CanvasLostFocus(Workbench& bench);

// Marks the rows lying wholly inside the box and logs how many were found. Rows are examined
// only while the canvas pen is solid or dash-dot (the rubber band's styles).
void BoxSelect(Workbench& bench, int ax, int ay, int bx, int by);

// " X:120  Y:45"
std::string PointerStatusText(int x, int y);
// The pointer as typed points count: millimetres from the drawing's origin, rounded as labels
// are ("毫米 X:1500  Y:-20").
std::string PointerMillimetresText(const ViewTransform& view, int x, int y);
// The same for a point of the model (a snapped one: what a click there gives).
std::string PointMillimetresText(double x, double y);

}  // namespace kandrel
