/*
 * A window-coloured strip with a line along its bottom. A left-button drag moves it: the press
 * records the grab point and the release reports the new top.
 */
#include "ui/splitter_bar.h"

#include <QMouseEvent>
#include <QPainter>

namespace kandrel {

SplitterBar::SplitterBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("分隔条1"));
    setCursor(Qt::SplitVCursor);
}

void SplitterBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.setPen(palette().mid().color());
    p.drawLine(0, height() - 1, width(), height() - 1);
}

void SplitterBar::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    dragging_ = true;
    grabOffset_ = e->position().toPoint().y();
}

void SplitterBar::mouseMoveEvent(QMouseEvent* e) {
    if (!dragging_) return;
    // Subtracting the grab offset keeps the grabbed point under the pointer instead of snapping
    // the bar's top to it.
    move(x(), mapToParent(e->position().toPoint()).y() - grabOffset_);
}

void SplitterBar::mouseReleaseEvent(QMouseEvent* e) {
    if (!dragging_ || e->button() != Qt::LeftButton) return;
    dragging_ = false;
    if (onMoved) onMoved(y());
}

}  // namespace kandrel
