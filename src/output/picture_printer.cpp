#include "output/picture_printer.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include "output/drawing_picture.h"

namespace kandrel {

PrintOutcome PrintPicture(PrintDialogPort& dialog, const QImage& picture, const QRect& tenthsMm) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromLatin1(kPrintJobName));
    printer.setPageLayout(QPageLayout(
        QPageSize(QPageSize::A4), QPageLayout::Portrait,
        QMarginsF(kPrintMarginLeftMm, kPrintMarginTopMm, kPrintMarginLeftMm, kPrintMarginTopMm),
        QPageLayout::Millimeter));
    if (!dialog.Ask(printer)) return PrintOutcome::Cancelled;
    QPainter painter;
    if (!painter.begin(&printer)) return PrintOutcome::Failed;
    // Painter units become tenths of a millimetre.
    const double perTenthMm = printer.resolution() / 254.0;
    painter.scale(perTenthMm, perTenthMm);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRectF(tenthsMm), picture);
    return painter.end() ? PrintOutcome::Printed : PrintOutcome::Failed;
}

void PrintDrawing(Workbench& bench, ImageCanvas& pictureCanvas, PrintDialogPort& dialog) {
    const std::optional<QByteArray> bytes =
        RenderDrawingPicture(bench.table, bench.canvas, pictureCanvas);
    if (!bytes) {
        bench.ports.messages.Show("", kPictureTooLarge, MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    const QImage picture = QImage::fromData(*bytes, "BMP");
    if (PrintPicture(dialog, picture, QRect(1, 1, picture.width() * 2, picture.height() * 2)) ==
        PrintOutcome::Failed)
        bench.ports.messages.Show("", kPrintFailed, MessageButtons::Ok, MessageIcon::Warning);
}

}  // namespace kandrel
