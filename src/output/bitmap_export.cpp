/*
 * Asks for a bitmap path, renders the current drawing into the picture canvas and writes the
 * bytes. A cancelled dialog stops before rendering, and a picture that cannot be built shows a
 * warning instead of being written.
 */
#include "output/bitmap_export.h"

#include "output/drawing_picture.h"
#include "output/save_file.h"

namespace kandrel {

void ExportBitmap(Workbench& bench, ImageCanvas& pictureCanvas) {
    const std::optional<std::string> path =
        AskSavePath(bench.ports.fileDialog, kBitmapFilter, "bmp");
    if (!path) return;
    const std::optional<QByteArray> picture =
        RenderDrawingPicture(bench.table, bench.state.view, bench.canvas, pictureCanvas);
    if (!picture) {
        bench.ports.messages.Show("", kPictureTooLarge, MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    WriteOutputFile(bench.ports.messages, *path, std::string_view(picture->data(), picture->size()));
}

}  // namespace kandrel
