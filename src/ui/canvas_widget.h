// The widget that shows the drawing canvas's picture and hands pointer, wheel and key events
// to whoever drives the canvas.
#pragma once

#include <QCursor>
#include <QString>
#include <QWidget>
#include <functional>

#include "render/image_canvas.h"

class QPainter;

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

// Drawn over the canvas's picture and never into it (the picture is what the pane hit test
// reads and the exports copy): the snap marker under the pointer and the grid's dots.
struct CanvasOverlay {
    enum class Mark { None, Square, Triangle, Cross, Circle, Plus };
    Mark mark = Mark::None;
    double markX = 0, markY = 0;
    QString label;
    // Dots every `gridSpacing` pixels through (gridX, gridY); 0 draws none.
    double gridSpacing = 0, gridX = 0, gridY = 0;

    bool operator==(const CanvasOverlay&) const = default;
};

class CanvasWidget : public QWidget {
    Q_OBJECT
public:
    explicit CanvasWidget(ImageCanvas& canvas, QWidget* parent = nullptr);

    CanvasHandlers& Handlers() { return handlers_; }
    // Maps the canvas's pointer shape to a cursor; the default gives the cross-hair.
    void SetCursorProvider(std::function<QCursor(PointerShape)> provider);
    ImageCanvas& Canvas() { return canvas_; }
    // Shows `overlay` from the next paint on; paints only when it changed.
    void SetOverlay(const CanvasOverlay& overlay);
    const CanvasOverlay& Overlay() const { return overlay_; }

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
    void PaintOverlay(QPainter& p);

    ImageCanvas& canvas_;
    CanvasHandlers handlers_;
    std::function<QCursor(PointerShape)> cursorProvider_;
    PointerShape shownPointer_ = PointerShape::Cross;
    CanvasOverlay overlay_;
};

}  // namespace kandrel
