// The program's own 32 x 32 icon: a small window elevation, drawn rather than shipped.
#pragma once

#include <QImage>

namespace kandrel {

QImage ProgramIcon();

}  // namespace kandrel
