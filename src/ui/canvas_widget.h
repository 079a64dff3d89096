// The widget that shows the drawing canvas's picture and hands pointer, wheel and key events
// to whoever drives the canvas.
#pragma once

#include <QCursor>
#include <QWidget>
#include <functional>

#include "render/image_canvas.h"

namespace kandrel {

struct CanvasHandlers {
    std::function<void(Qt::MouseButton, int x, int y)> press;
    std::function<void(Qt::MouseButtons, int x, int y)> move;
    std::function<void(Qt::MouseButton, int x, int y)> release;
    std::function<void(int angleDelta, int x, int y)> wheel;
    // Returns true when the key was used.
    std::function<bool(int key, const QString& text)> key;
    std::function<void()> lostFocus;
    // The pointer came over the canvas (true) or left it (false).
    std::function<void(bool over)> hover;
    // The canvas became wider or taller: the new part is blank until someone repaints.
    std::function<void()> grew;
};

class CanvasWidget : public QWidget {
    Q_OBJECT
public:
    explicit CanvasWidget(ImageCanvas& canvas, QWidget* parent = nullptr);

    CanvasHandlers& Handlers() { return handlers_; }
    // Maps the canvas's pointer shape to a cursor; the default gives the cross-hair.
    void SetCursorProvider(std::function<QCursor(PointerShape)> provider);
    ImageCanvas& Canvas() { return canvas_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    void CanvasChanged();

    ImageCanvas& canvas_;
    CanvasHandlers handlers_;
    std::function<QCursor(PointerShape)> cursorProvider_;
    PointerShape shownPointer_ = PointerShape::Cross;
};

}  // namespace kandrel
