// The file toolbar's pictures, painted at start and looked up by the button's hint text.
#pragma once

#include <QPixmap>
#include <string>

namespace kandrel {

// A null pixmap for a hint without a picture.
QPixmap FileToolPicture(const std::string& hint);

}  // namespace kandrel
