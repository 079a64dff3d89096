// The canvas focus port on the canvas widget.
#pragma once

#include <QWidget>

#include "ui/canvas_focus_port.h"

namespace kandrel {

class WidgetCanvasFocus : public CanvasFocusPort {
public:
    explicit WidgetCanvasFocus(QWidget& canvas) : canvas_(canvas) {}
    void FocusCanvas() override { canvas_.setFocus(Qt::OtherFocusReason); }

private:
    QWidget& canvas_;
};

}  // namespace kandrel
