// Whether a drawn picture has ink near a pixel: a line a renderer places within a pixel of
// where the geometry says still counts.
#pragma once

#include "render/image_canvas.h"

namespace kandrel::test {

inline bool InkNear(const ImageCanvas& c, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (c.ReadPixel(x + dx, y + dy) != 0xFFFFFF) return true;
    return false;
}

}  // namespace kandrel::test
