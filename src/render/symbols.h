// One routine per entity type, drawing with the pen the renderer has set.
#pragma once

#include <string>

#include "render/canvas.h"

namespace kandrel::symbols {

// Each routine takes the two corners already in canvas coordinates and keeps the caller's pen
// colour and style. All but FreeLine, FreeRectangle, FreeCircle and Text set pen width 1
// themselves.
void Frame(Canvas& c, double x1, double y1, double x2, double y2);
void Mullion(Canvas& c, double x1, double y1, double x2, double y2);
void Transom(Canvas& c, double x1, double y1, double x2, double y2);
void ApexLeft(Canvas& c, double x1, double y1, double x2, double y2);
void ApexRight(Canvas& c, double x1, double y1, double x2, double y2);
void DiagonalMark(Canvas& c, double x1, double y1, double x2, double y2);
void ApexBottom(Canvas& c, double x1, double y1, double x2, double y2);
void ApexTop(Canvas& c, double x1, double y1, double x2, double y2);
// The two sliding symbols inset their box by 9 pixels instead of 6 and add direction arrows across
// the sashes.
void SlidingPair(Canvas& c, double x1, double y1, double x2, double y2);
void SlidingQuad(Canvas& c, double x1, double y1, double x2, double y2);
void ApexBothSides(Canvas& c, double x1, double y1, double x2, double y2);
void Seam(Canvas& c, double x1, double y1, double x2, double y2);
void FreeLine(Canvas& c, double x1, double y1, double x2, double y2);
void FreeRectangle(Canvas& c, double x1, double y1, double x2, double y2);
// A circle inside the square (x1, y1)-(x2, y2).
void FreeCircle(Canvas& c, double x1, double y1, double x2, double y2);
// Writes at (x, y) on a transparent background. The font size is sizeAtScale1 divided by
// viewScale, truncated.
void Text(Canvas& c, double x, double y, const std::string& text, int inkColor, int sizeAtScale1,
          double viewScale);

}  // namespace kandrel::symbols
