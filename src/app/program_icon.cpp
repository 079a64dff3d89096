// A double-lined outer frame divided by a mullion and a transom, one pane with a casement
// apex mark, on a light sheet.
#include "app/program_icon.h"

#include <QPainter>

namespace kandrel {

QImage ProgramIcon() {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(40, 70, 120), 1));
    p.setBrush(QColor(236, 244, 252));
    p.drawRoundedRect(QRectF(0.5, 0.5, 31, 31), 4, 4);

    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor frame(20, 60, 150);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(frame, 1));
    p.drawRect(4, 4, 23, 23);   // outer line of the frame
    p.drawRect(6, 6, 19, 19);   // inner line
    p.drawLine(15, 7, 15, 24);  // mullion
    p.drawLine(17, 7, 17, 24);
    p.drawLine(18, 15, 24, 15);  // transom in the right half
    p.drawLine(18, 17, 24, 17);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(210, 60, 40), 1));
    p.drawLine(QPointF(7.5, 16), QPointF(14.5, 7.5));  // apex of a left-hung casement
    p.drawLine(QPointF(7.5, 16), QPointF(14.5, 24.5));
    return image;
}

}  // namespace kandrel
