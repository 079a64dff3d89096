// The canvas pointers: the system shapes, the six drawing tools' own 32 x 32 cursors (hot spot
// at the top-left corner) and the pan cursor (hot spot at its centre).
#pragma once

#include <QCursor>
#include <QPixmap>

#include "render/canvas.h"

namespace kandrel {

QCursor ToolCursor(PointerShape shape);
// The picture behind one of the program's own cursors (empty for a system shape).
QPixmap ToolCursorPicture(PointerShape shape);

}  // namespace kandrel
