// The drawing toolbar's pictures, painted at start: each shows what its tool puts on the canvas.
#pragma once

#include <QPixmap>
#include <string>

namespace kandrel {

// The picture for a drawing tool's action key; a null pixmap for an unknown key.
QPixmap DrawingToolPicture(const std::string& actionKey);

}  // namespace kandrel
