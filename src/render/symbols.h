// One routine per entity type, drawing with the pen the renderer has set.
#pragma once

#include <string>

#include "render/canvas.h"

namespace kandrel::symbols {

void Frame(Canvas& c, int x1, int y1, int x2, int y2);
void Mullion(Canvas& c, int x1, int y1, int x2, int y2);
void Transom(Canvas& c, int x1, int y1, int x2, int y2);
void ApexLeft(Canvas& c, int x1, int y1, int x2, int y2);
void ApexRight(Canvas& c, int x1, int y1, int x2, int y2);
void DiagonalMark(Canvas& c, int x1, int y1, int x2, int y2);
void ApexBottom(Canvas& c, int x1, int y1, int x2, int y2);
void ApexTop(Canvas& c, int x1, int y1, int x2, int y2);
void SlidingPair(Canvas& c, int x1, int y1, int x2, int y2);
void SlidingQuad(Canvas& c, int x1, int y1, int x2, int y2);
void ApexBothSides(Canvas& c, int x1, int y1, int x2, int y2);
void Seam(Canvas& c, int x1, int y1, int x2, int y2);
void FreeLine(Canvas& c, int x1, int y1, int x2, int y2);
void FreeRectangle(Canvas& c, int x1, int y1, int x2, int y2);
void Text(Canvas& c, int x, int y, const std::string& text, int inkColor, int sizeAtScale1,
          double viewScale);

}  // namespace kandrel::symbols
