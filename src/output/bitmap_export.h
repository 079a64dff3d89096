// "另存为BMP(图片)": the drawing picture written to a file the user names.
#pragma once

#include "commands/workbench.h"
#include "render/image_canvas.h"

namespace kandrel {

inline constexpr const char* kBitmapFilter = "图片（*.bmp）|*.bmp";

// Asks for the file, builds the picture into the picture canvas and writes it. Cancelling
// writes nothing; a picture too large to build or a file that cannot be written is reported.
void ExportBitmap(Workbench& bench, ImageCanvas& pictureCanvas);

}  // namespace kandrel
