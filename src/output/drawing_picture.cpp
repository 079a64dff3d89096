/*
 * Finds the screen-space box covered by every entity row, turns it into a cut rectangle with a
 * margin, copies that rectangle from the drawing canvas onto the resized picture canvas and
 * encodes the result as BMP bytes. The extent must be computed under the same view the drawing
 * canvas was painted with, or the cut misses the drawing. PictureCutFor is the size gate: when it
 * refuses, RenderDrawingPicture returns before the picture canvas is touched.
 */
#include "output/drawing_picture.h"

#include <QBuffer>
#include <cmath>

#include "document/arc_geometry.h"
#include "document/number_text.h"

namespace kandrel {

DrawingExtent ComputeDrawingExtent(const EntityTable& table, const ViewTransform& view) {
    DrawingExtent e;
    // Rows are read from 1; the first row read seeds the extent, so the box need not include the
    // origin.
    for (int row = 1; row < table.RowCount(); ++row) {
        double x1 = table.ReadReal(row, kX1), y1 = table.ReadReal(row, kY1);
        double x2 = table.ReadReal(row, kX2), y2 = table.ReadReal(row, kY2);
        // An arc reaches past its ends.
        if (table.Read(row, kTypeCode) == "35")
            if (const auto arc = ArcFromBulge(x1, y1, x2, y2, table.ReadReal(row, kArcBulge))) {
                const ArcBox b = BoundsOf(*arc);
                x1 = b.left, y1 = b.top, x2 = b.right, y2 = b.bottom;
            }
        // Min and max are taken over both ends after transforming, so the box stays correct
        // whichever way the view orients an axis.
        x1 = view.ScreenX(x1), x2 = view.ScreenX(x2);
        y1 = view.ScreenY(y1), y2 = view.ScreenY(y2);
        // Seeding only from the first end is enough, because the loops below still compare both
        // ends of this row.
        if (row == 1) {
            e.minX = e.maxX = x1;
            e.minY = e.maxY = y1;
        }
        for (double x : {x1, x2}) {
            if (RealLess(x, e.minX)) e.minX = x;
            if (RealGreater(x, e.maxX)) e.maxX = x;
        }
        for (double y : {y1, y2}) {
            if (RealLess(y, e.minY)) e.minY = y;
            if (RealGreater(y, e.maxY)) e.maxY = y;
        }
    }
    return e;
}

std::optional<PictureCut> PictureCutFor(const DrawingExtent& extent) {
    const double w = extent.maxX - extent.minX;
    const double h = extent.maxY - extent.minY;
    // Checked on the reals: cells may hold numbers no int can take.
    if (!std::isfinite(w) || !std::isfinite(h) || !std::isfinite(extent.minX) ||
        !std::isfinite(extent.minY) || w + 100 > kMaxPictureSide ||
        h + 100 > kMaxPictureSide || (w + 100) * (h + 100) > double(kMaxPicturePixels) ||
        std::fabs(extent.minX) > 1e9 || std::fabs(extent.minY) > 1e9)
        return std::nullopt;
    PictureCut cut;
    // Worked numbers: minX 50 and width 200 give sourceLeft 44, copyWidth 300 and pictureWidth
    // 300; height 100 gives copyHeight 200 and pictureHeight 190, so the copy overruns the canvas
    // by 10 rows at the bottom.
    cut.sourceLeft = TruncToInt(extent.minX - 6);
    cut.sourceTop = TruncToInt(extent.minY - 6);
    cut.copyWidth = TruncToInt(w + 100);
    cut.copyHeight = TruncToInt(h + 100);
    cut.pictureWidth = TruncToInt(w + 100);
    cut.pictureHeight = TruncToInt(h + 90);
    return cut;
}

std::optional<QByteArray> RenderDrawingPicture(const EntityTable& table, const ViewTransform& view,
                                               const Canvas& drawing, ImageCanvas& pictureCanvas) {
    const std::optional<PictureCut> cut = PictureCutFor(ComputeDrawingExtent(table, view));
    if (!cut) return std::nullopt;
    // Resizing happens only after the size check has passed.
    pictureCanvas.Resize(cut->pictureWidth, cut->pictureHeight);
    pictureCanvas.DrawPixels(
        drawing.CopyRectangle(cut->sourceLeft, cut->sourceTop, cut->copyWidth, cut->copyHeight), 0,
        0);
    return CanvasPicture(pictureCanvas.Image());
}

QByteArray CanvasPicture(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Qt writes images without alpha as 24-bit uncompressed BMP with the 40-byte header.
    image.convertToFormat(QImage::Format_RGB32).save(&buffer, "BMP");
    return bytes;
}

}  // namespace kandrel
