/*
 * Draws a type at a given size into a square image: it builds the unit, appends it at the origin
 * of a throwaway entity table, scales the larger side into the square less a margin, centres it
 * and draws each entity row.
 */
#include "catalogue/type_thumbnail.h"

#include <algorithm>

#include "render/image_canvas.h"
#include "render/repaint.h"

namespace kandrel::catalogue {

QImage TypeThumbnail(const Layout& layout, double width, double height, int side) {
    ImageCanvas canvas(side, side);
    canvas.Clear();
    const Built built = BuildUnit(layout, width, height);
    if (!built.error.empty()) return canvas.Image().copy();
    EntityTable table;
    table.Reset();
    AppendUnit(table, built.rows, 0, 0, {}, layout.head);
    // A margin for the frame's outer line, which the screen draws outside the edge.
    const double room = std::max(side - 12, 8);
    ViewTransform view;
    // E.g. side 96 leaves room for 84 pixels; 1500 x 1400 mm then draws at about 17.9 mm per
    // pixel, 84 by 78 pixels, offset 6 and about 9 pixels.
    view.mmPerPixel = std::max(width, height) / room;
    view.x = (side - width / view.mmPerPixel) / 2;
    view.y = (side - height / view.mmPerPixel) / 2;
    {
        CanvasFrame frame(canvas);
        for (int r = 1; r < table.RowCount(); ++r) {
            canvas.SetPenStyle(PenStyle::Solid);
            canvas.SetPenWidth(1);
            canvas.SetPenColor(0x000000);
            DrawEntityRow(table, r, view, canvas);
        }
    }
    return canvas.Image().copy();
}

}  // namespace kandrel::catalogue
