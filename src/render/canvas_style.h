// What the Canvas setters leave for the next primitive, kept alike by every Qt canvas.
#pragma once

#include <QFont>
#include <cstdint>

#include "render/canvas.h"

namespace kandrel {

struct CanvasStyle {
    PenStyle penStyle = PenStyle::Solid;
    int penWidth = 4;
    std::int32_t penColor = 0;
    std::int32_t brushColor = kTransparent;
    std::int32_t textColor = 0;
    std::int32_t textBackground = 0xFFFFFF;
    QFont font;
    double writeX = 0, writeY = 0;  // where Write goes on
};

}  // namespace kandrel
