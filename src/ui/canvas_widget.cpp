/*
 * Shows an ImageCanvas's picture with a grid-and-marker overlay on top, and passes pointer, wheel,
 * key, focus and hover events to the callbacks in handlers_, skipping any that are unset. The
 * canvas reports its changes through the callback set in the constructor, which updates the cursor
 * and schedules a repaint. A resize makes the canvas match the widget's size and calls
 * handlers_.grew when either side got larger.
 */
#include "ui/canvas_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

namespace kandrel {

CanvasWidget::CanvasWidget(ImageCanvas& canvas, QWidget* parent)
    : QWidget(parent), canvas_(canvas) {
    setObjectName(QStringLiteral("画板1"));
    setMouseTracking(true);
    // StrongFocus lets the canvas receive key events; mousePressEvent also takes the focus
    // explicitly.
    setFocusPolicy(Qt::StrongFocus);
    // With WA_OpaquePaintEvent Qt does not clear the widget first, so paintEvent has to cover
    // every pixel itself; this is why it fills white beyond the image.
    setAttribute(Qt::WA_OpaquePaintEvent);
    cursorProvider_ = [](PointerShape) { return QCursor(Qt::CrossCursor); };
    setCursor(cursorProvider_(PointerShape::Cross));
    // Registered last, after cursorProvider_ exists, because CanvasChanged calls it.
    canvas_.SetChangedCallback([this] { CanvasChanged(); });
}

void CanvasWidget::SetCursorProvider(std::function<QCursor(PointerShape)> provider) {
    cursorProvider_ = std::move(provider);
    setCursor(cursorProvider_(canvas_.CurrentPointer()));
}

void CanvasWidget::CanvasChanged() {
    // The cursor is set again only when the shape differs from the one shown, so repeated changes
    // with the same pointer just repaint.
    if (canvas_.CurrentPointer() != shownPointer_) {
        shownPointer_ = canvas_.CurrentPointer();
        setCursor(cursorProvider_(shownPointer_));
    }
    update();
}

void CanvasWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, canvas_.Image());
    // Beyond the image (only while a resize is pending) the canvas background shows.
    if (canvas_.Image().width() < width())
        p.fillRect(canvas_.Image().width(), 0, width(), height(), Qt::white);
    if (canvas_.Image().height() < height())
        p.fillRect(0, canvas_.Image().height(), width(), height(), Qt::white);
    PaintOverlay(p);
}

void CanvasWidget::SetOverlay(const CanvasOverlay& overlay) {
    if (overlay == overlay_) return;
    overlay_ = overlay;
    update();
}

void CanvasWidget::PaintOverlay(QPainter& p) {
    const CanvasOverlay& o = overlay_;
    // Dots closer than this would grey the whole canvas; a coarser multiple of the step shows.
    constexpr double kSparsestDots = 8;
    if (o.gridSpacing > 0 && std::isfinite(o.gridSpacing)) {
        double spacing = o.gridSpacing;
        // Example: a step of 1.5 becomes 3, then 7.5, then 15, the first value not below 8; the
        // 30-pass cap ends the loop for tiny steps.
        for (int i = 0; spacing < kSparsestDots && i < 30; ++i)
            spacing *= (i % 3 == 1) ? 2.5 : 2;  // 2, 5, 10, 20, 50, 100 ... times the step
        QPolygonF dots;
        // Moves the grid origin into [0, spacing): gridX -7 with spacing 10 gives -7 - (-1)*10 =
        // 3, the first column inside the widget.
        const double firstX = o.gridX - std::floor(o.gridX / spacing) * spacing;
        const double firstY = o.gridY - std::floor(o.gridY / spacing) * spacing;
        for (double y = firstY; y < height(); y += spacing)
            for (double x = firstX; x < width(); x += spacing) dots << QPointF(x, y);
        p.setPen(QPen(QColor(150, 150, 150), 1));
        p.drawPoints(dots);
    }
    if (o.mark == CanvasOverlay::Mark::None) return;
    constexpr double r = 5;
    const QPointF c(o.markX, o.markY);
    // Only the mark is antialiased; the hint is switched off again before the label is drawn.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(230, 110, 0), 2));
    p.setBrush(Qt::NoBrush);
    switch (o.mark) {
        case CanvasOverlay::Mark::Square:
            p.drawRect(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r));
            break;
        case CanvasOverlay::Mark::Triangle:
            p.drawPolygon(QPolygonF(
                {c + QPointF(0, -r - 1), c + QPointF(r + 1, r), c + QPointF(-r - 1, r)}));
            break;
        case CanvasOverlay::Mark::Cross:
            p.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
            p.drawLine(c + QPointF(-r, r), c + QPointF(r, -r));
            break;
        case CanvasOverlay::Mark::Circle: p.drawEllipse(c, r, r); break;
        case CanvasOverlay::Mark::Plus:
            p.drawLine(c + QPointF(-r, 0), c + QPointF(r, 0));
            p.drawLine(c + QPointF(0, -r), c + QPointF(0, r));
            break;
        case CanvasOverlay::Mark::None: break;
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    if (!o.label.isEmpty()) p.drawText(c + QPointF(r + 4, -r - 2), o.label);
}

void CanvasWidget::resizeEvent(QResizeEvent*) {
    // Measured before Resize, which changes the canvas's width and height.
    const bool grew = width() > canvas_.Width() || height() > canvas_.Height();
    canvas_.Resize(width(), height());
    if (grew && handlers_.grew) handlers_.grew();
}

void CanvasWidget::mousePressEvent(QMouseEvent* e) {
    // Takes the focus before the handler runs, so the keys that follow reach this widget.
    setFocus(Qt::MouseFocusReason);
    if (handlers_.press) handlers_.press(e->button(), e->position().toPoint().x(),
                                         e->position().toPoint().y());
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* e) {
    if (handlers_.move) handlers_.move(e->buttons(), e->position().toPoint().x(),
                                       e->position().toPoint().y());
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (handlers_.release) handlers_.release(e->button(), e->position().toPoint().x(),
                                             e->position().toPoint().y());
}

void CanvasWidget::wheelEvent(QWheelEvent* e) {
    if (handlers_.wheel) {
        handlers_.wheel(e->angleDelta().y(), e->position().toPoint().x(),
                        e->position().toPoint().y());
        // Accepted only when a handler took the wheel.
        e->accept();
    }
}

void CanvasWidget::keyPressEvent(QKeyEvent* e) {
    if (handlers_.key && handlers_.key(e->key(), e->text())) {
        e->accept();
        return;
    }
    // Keys the handler did not use go to QWidget's default handling.
    QWidget::keyPressEvent(e);
}

void CanvasWidget::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    if (handlers_.lostFocus) handlers_.lostFocus();
}

void CanvasWidget::enterEvent(QEnterEvent* e) {
    QWidget::enterEvent(e);
    if (handlers_.hover) handlers_.hover(true);
}

void CanvasWidget::leaveEvent(QEvent* e) {
    QWidget::leaveEvent(e);
    if (handlers_.hover) handlers_.hover(false);
}

}  // namespace kandrel
