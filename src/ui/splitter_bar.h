// "分隔条1": a thin horizontal bar the user drags up and down to share the height between
// the drawing and the command area.
#pragma once

#include <QWidget>
#include <functional>

namespace kandrel {

class SplitterBar : public QWidget {
    Q_OBJECT
public:
    explicit SplitterBar(QWidget* parent = nullptr);
    // Called with the new top, in the parent's coordinates, when a drag ends.
    std::function<void(int top)> onMoved;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    int grabOffset_ = 0;
    bool dragging_ = false;
};

}  // namespace kandrel
