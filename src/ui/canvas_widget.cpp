#include "ui/canvas_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace kandrel {

CanvasWidget::CanvasWidget(ImageCanvas& canvas, QWidget* parent)
    : QWidget(parent), canvas_(canvas) {
    setObjectName(QStringLiteral("画板1"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    cursorProvider_ = [](PointerShape) { return QCursor(Qt::CrossCursor); };
    setCursor(cursorProvider_(PointerShape::Cross));
    canvas_.SetChangedCallback([this] { CanvasChanged(); });
}

void CanvasWidget::SetCursorProvider(std::function<QCursor(PointerShape)> provider) {
    cursorProvider_ = std::move(provider);
    setCursor(cursorProvider_(canvas_.CurrentPointer()));
}

void CanvasWidget::CanvasChanged() {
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
}

void CanvasWidget::resizeEvent(QResizeEvent*) {
    const bool grew = width() > canvas_.Width() || height() > canvas_.Height();
    canvas_.Resize(width(), height());
    if (grew && handlers_.grew) handlers_.grew();
}

void CanvasWidget::mousePressEvent(QMouseEvent* e) {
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
        e->accept();
    }
}

void CanvasWidget::keyPressEvent(QKeyEvent* e) {
    if (handlers_.key && handlers_.key(e->key(), e->text())) {
        e->accept();
        return;
    }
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
