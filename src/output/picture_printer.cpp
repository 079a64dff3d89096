/*
 * Prints the drawing, or a picture, as one QPrinter job. PrintContent pairs an area in the
 * content's own units with a draw callback. PrintOnPage asks the dialog, sets painter units to
 * tenths of a millimetre, places the requested rectangle with PlacedRectangle, and maps the
 * content area onto it, turned as PageChoice says. PrintDrawing first checks that the drawing
 * picture can be made, then prints through DrawingPictureContent.
 */
#include "output/picture_printer.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <memory>

#include "output/drawing_picture.h"
#include "render/dimensions.h"
#include "render/drawing_renderer.h"

namespace kandrel {

PrintContent PictureContent(const QImage& picture) {
    // The image is captured by value, so the content outlives the caller's QImage; the millimetre
    // size is ignored.
    return {QRectF(picture.rect()), [picture](QPainter& painter, double) {
                painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
                painter.drawImage(0, 0, picture);
            }};
}

PrintContent DrawingContent(const EntityTable& table, const ViewTransform& view, bool letterMode,
                            const QRectF& pictureArea) {
    // The table is copied once into shared ownership, so the callback and its copies stay valid
    // after the caller's table changes.
    auto copy = std::make_shared<const EntityTable>(table);
    return {pictureArea, [copy, view, letterMode](QPainter& painter, double mmPerPixel) {
                PaperCanvas canvas(&painter, 1, 1, mmPerPixel);
                RenderDrawing(*copy, view, letterMode, canvas);
            }};
}

std::optional<PrintContent> DrawingPictureContent(const Workbench& bench) {
    const std::optional<PictureCut> cut =
        PictureCutFor(ComputeDrawingExtent(bench.table, bench.state.view));
    // No cut means the picture would be too large, so there is no content.
    if (!cut) return std::nullopt;
    return DrawingContent(
        bench.table, bench.state.view, IsLetterMode(bench.state),
        QRectF(cut->sourceLeft, cut->sourceTop, cut->pictureWidth, cut->pictureHeight));
}

QRectF PlacedRectangle(const QRectF& tenthsMm, const QSizeF& printable, const PageChoice& page) {
    QRectF r = tenthsMm;
    // Fitting uses the smaller ratio so both sides fit: 1000 x 500 in a 2000 x 2760 printable area
    // gives f = min(2, 5.52) = 2, which is 2000 x 1000 at the corner. A rectangle with a zero side
    // is left as it is.
    if (page.fitToPage && r.width() > 0 && r.height() > 0) {
        const double f =
            std::min(printable.width() / r.width(), printable.height() / r.height());
        r.setSize(r.size() * f);
        r.moveTopLeft(QPointF(0, 0));
    }
    // Centring comes after fitting and also applies to an unfitted rectangle, which keeps its
    // size.
    if (page.centre)
        r.moveCenter(QPointF(printable.width() / 2, printable.height() / 2));
    return r;
}

PrintOutcome PrintOnPage(PrintDialogPort& dialog, const PrintContent& content,
                         const QRect& tenthsMm, const PageChoice& page) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromLatin1(kPrintJobName));
    printer.setPageLayout(QPageLayout(
        QPageSize(page.paper), page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(kPrintMarginLeftMm, kPrintMarginTopMm, kPrintMarginLeftMm, kPrintMarginTopMm),
        QPageLayout::Millimeter));
    // The paper may change in the dialog, so the printable size is read from the printer
    // afterwards.
    if (!dialog.Ask(printer)) return PrintOutcome::Cancelled;
    QPainter painter;
    if (!painter.begin(&printer)) return PrintOutcome::Failed;
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // Painter units become tenths of a millimetre.
    const double perTenthMm = printer.resolution() / 254.0;
    painter.scale(perTenthMm, perTenthMm);
    const QSizeF printable =
        printer.pageLayout().paintRect(QPageLayout::Millimeter).size() * 10.0;
    const QRectF target = PlacedRectangle(QRectF(tenthsMm), printable, page);
    const QRectF& area = content.area;
    // An empty rectangle or empty content skips drawing, but the job still ends normally.
    if (target.width() > 0 && target.height() > 0 && area.width() > 0 && area.height() > 0) {
        // Turned a quarter (or three), the content's width runs along the rectangle's height.
        const int turns = ((page.quarterTurns % 4) + 4) % 4;
        const QSizeF along = turns % 2 ? target.size().transposed() : target.size();
        const double sx = along.width() / area.width(), sy = along.height() / area.height();
        // Read bottom-up: the area's centre moves to the origin, is scaled separately in x and y
        // to fill the rectangle, is turned, and is moved to the rectangle's centre. The content
        // therefore fills the rectangle exactly and may be stretched.
        painter.translate(target.center());
        painter.rotate(90.0 * turns);
        painter.scale(sx, sy);
        painter.translate(-area.center());
        // Painter units are tenths, so the smaller scale over ten is millimetres per content unit.
        content.draw(painter, std::min(sx, sy) / 10.0);
    }
    // end() returning false counts as a failed job.
    return painter.end() ? PrintOutcome::Printed : PrintOutcome::Failed;
}

void PrintDrawing(Workbench& bench, ImageCanvas& pictureCanvas, PrintDialogPort& dialog) {
    // A drawing too large for a picture stops with a warning before any print dialog appears.
    const std::optional<QByteArray> bytes =
        RenderDrawingPicture(bench.table, bench.state.view, bench.canvas, pictureCanvas);
    if (!bytes) {
        bench.ports.messages.Show("", kPictureTooLarge, MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    const std::optional<PrintContent> content = DrawingPictureContent(bench);
    const QSizeF size = content->area.size();
    // The rectangle starts at (1, 1) tenths of a millimetre, with each side twice the area's size;
    // a cancelled dialog shows no message.
    if (PrintOnPage(dialog, *content,
                    QRect(1, 1, int(size.width()) * 2, int(size.height()) * 2)) ==
        PrintOutcome::Failed)
        bench.ports.messages.Show("", kPrintFailed, MessageButtons::Ok, MessageIcon::Warning);
}

}  // namespace kandrel
