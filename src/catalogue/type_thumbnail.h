// A type's picture for the 设计中心 list: the unit built at its size and drawn by the drawing's
// own renderer (frame, bars and opening symbols, no dimensions), fitted into a square.
#pragma once

#include <QImage>

#include "catalogue/unit_type.h"

namespace kandrel::catalogue {

// A white picture of `side` pixels; blank when the layout does not build at that size.
QImage TypeThumbnail(const Layout& layout, double width, double height, int side);

}  // namespace kandrel::catalogue
