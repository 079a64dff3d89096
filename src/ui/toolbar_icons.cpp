/*
 * Picks a toolbar button's picture. A "paint:" name uses the painted drawing-tool picture, any
 * other non-empty icon is loaded as a file name, and an empty icon tries the file-tool picture for
 * the hint. When these give nothing, including a "paint:" name with no drawing, it paints a 20 x
 * 20 rounded box holding the hint's first character, or an empty box if there is no hint.
 */
#include "ui/toolbar_icons.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

#include "ui/drawing_tool_icons.h"
#include "ui/file_tool_icons.h"

namespace kandrel {

QIcon ToolbarIcon(const ToolbarRow& row) {
    // "paint:<action>" names a picture painted at start.
    constexpr std::string_view kPainted = "paint:";
    if (row.icon.starts_with(kPainted)) {
        QPixmap painted = DrawingToolPicture(row.icon.substr(kPainted.size()));
        if (!painted.isNull()) return QIcon(painted);
    } else if (!row.icon.empty()) {
        return QIcon(QString::fromStdString(row.icon));
    } else if (QPixmap byHint = FileToolPicture(row.hint); !byHint.isNull()) {
        return QIcon(byHint);
    }
    QPixmap picture(20, 20);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x50, 0x60, 0x70));
    p.setBrush(QColor(0xF4, 0xF6, 0xF8));
    p.drawRoundedRect(QRectF(0.5, 0.5, 19, 19), 3, 3);
    const QString hint = QString::fromStdString(row.hint);
    if (!hint.isEmpty()) {
        QFont font;
        font.setPixelSize(13);
        p.setFont(font);
        p.setPen(QColor(0x20, 0x30, 0x40));
        p.drawText(QRect(0, 0, 20, 20), Qt::AlignCenter, hint.left(1));
    }
    return QIcon(picture);
}

}  // namespace kandrel
