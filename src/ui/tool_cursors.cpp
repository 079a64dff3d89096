/*
 * Builds the canvas pointers. System shapes come straight from Qt, while the pan and drawing-tool
 * cursors are painted on a transparent 32 x 32 pixmap at each call. Each tool picture paints its
 * glyph first and the arrow tip last. ToolCursor pairs every painted picture with its hot spot,
 * and Cross, Symbol and any shape without a case of its own get the crosshair.
 */
#include "ui/tool_cursors.h"

#include <QPainter>
#include <QPolygon>

namespace kandrel {

namespace {

// Edge length in pixels of every painted cursor; 16, the pan centre, is half of it.
constexpr int kSize = 32;

// The pointer tip at (0, 0) that every tool cursor shares: a small arrow, black on a white rim
// so it shows on the white canvas and on the inverted one.
void DrawTip(QPainter& p) {
    const QPolygon arrow({{0, 0}, {0, 11}, {3, 8}, {5, 13}, {7, 12}, {5, 7}, {9, 7}});
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::black);
    p.drawPolygon(arrow);
}

// The tool's glyph in the lower right part of the picture.
void DrawGlyph(QPainter& p, PointerShape shape) {
    // The box spans pixels 12 to 29 on both axes, leaving the top-left corner free for the arrow
    // tip.
    const QRect box(12, 12, 18, 18);
    // Each outline is stroked twice on the same edge, 3 pixels white then 1 pixel black, so the
    // black line keeps a white halo.
    auto outline = [&p](const QRect& r) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, 3));
        p.drawRect(r);
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(r);
    };
    // Bars sit inside the outline, whose white rim already sets them off.
    auto bar = [&p](int x1, int y1, int x2, int y2) {
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(x1, y1, x2, y2);
    };
    switch (shape) {
        case PointerShape::Frame:
            outline(box);
            // adjusted(3, 3, -3, -3) gives the inner rectangle from 15 to 26, a frame inside the
            // frame.
            outline(box.adjusted(3, 3, -3, -3));
            break;
        case PointerShape::Mullion:
            outline(box);
            bar(19, 13, 19, 29);
            bar(23, 13, 23, 29);
            break;
        case PointerShape::Transom:
            outline(box);
            bar(13, 19, 29, 19);
            bar(13, 23, 29, 23);
            break;
        case PointerShape::HSplice:
            // Two half-height boxes, y 12 to 18 and 23 to 29, leave a gap where the red seam at y
            // 21 runs past both sides, from 10 to 31.
            outline(QRect(12, 12, 18, 7));
            outline(QRect(12, 23, 18, 7));
            p.setPen(QPen(Qt::red, 1));
            p.drawLine(10, 21, 31, 21);
            break;
        case PointerShape::VSplice:
            outline(QRect(12, 12, 7, 18));
            outline(QRect(23, 12, 7, 18));
            p.setPen(QPen(Qt::red, 1));
            p.drawLine(21, 10, 21, 31);
            break;
        case PointerShape::Delete:
            // A 5-pixel white cross under a 3-pixel red one gives the red X a white border.
            p.setPen(QPen(Qt::white, 5));
            p.drawLine(14, 14, 28, 28);
            p.drawLine(28, 14, 14, 28);
            p.setPen(QPen(QColor(0xD0, 0x10, 0x10), 3));
            p.drawLine(14, 14, 28, 28);
            p.drawLine(28, 14, 14, 28);
            break;
        default: break;
    }
}

// Four arrows around the centre, where the hot spot is.
QPixmap PanPicture() {
    QPixmap picture(kSize, kSize);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    const QPolygon up({{16, 1}, {22, 8}, {18, 8}, {18, 14}, {14, 14}, {14, 8}, {10, 8}});
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::black);
    // Each turn rotates the up arrow about (16, 16). The translate, rotate, translate-back
    // sequence makes the centre, not the origin, the pivot, giving arrows at 0, 90, 180 and 270
    // degrees.
    for (int turn = 0; turn < 4; ++turn) {
        QTransform t;
        t.translate(16, 16);
        t.rotate(90 * turn);
        t.translate(-16, -16);
        p.drawPolygon(t.map(up));
    }
    p.drawEllipse(QPoint(16, 16), 2, 2);
    return picture;
}

}  // namespace

// Shapes outside Pan and the six tools return a null pixmap.
QPixmap ToolCursorPicture(PointerShape shape) {
    switch (shape) {
        case PointerShape::Pan: return PanPicture();
        case PointerShape::Frame:
        case PointerShape::Mullion:
        case PointerShape::Transom:
        case PointerShape::HSplice:
        case PointerShape::VSplice:
        case PointerShape::Delete: {
            QPixmap picture(kSize, kSize);
            picture.fill(Qt::transparent);
            QPainter p(&picture);
            DrawGlyph(p, shape);
            DrawTip(p);
            return picture;
        }
        default: return {};
    }
}

QCursor ToolCursor(PointerShape shape) {
    switch (shape) {
        case PointerShape::Arrow: return QCursor(Qt::ArrowCursor);
        case PointerShape::Text: return QCursor(Qt::IBeamCursor);
        case PointerShape::Move: return QCursor(Qt::SizeAllCursor);
        case PointerShape::Hand: return QCursor(Qt::PointingHandCursor);
        // (16, 16) is the pan picture's centre, while the tool cursors put the hot spot at (0, 0),
        // the arrow's tip.
        case PointerShape::Pan: return QCursor(ToolCursorPicture(shape), 16, 16);
        case PointerShape::Frame:
        case PointerShape::Mullion:
        case PointerShape::Transom:
        case PointerShape::HSplice:
        case PointerShape::VSplice:
        case PointerShape::Delete: return QCursor(ToolCursorPicture(shape), 0, 0);
        case PointerShape::Cross:
        case PointerShape::Symbol: break;
    }
    return QCursor(Qt::CrossCursor);
}

}  // namespace kandrel
