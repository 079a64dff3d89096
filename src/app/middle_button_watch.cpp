#include "app/middle_button_watch.h"

#include <QMouseEvent>

#include "commands/middle_button_pan.h"

namespace kandrel {

bool MiddleButtonWatch::eventFilter(QObject* watched, QEvent* event) {
    // Each pointer event reaches a top-level window once before it is passed down (and maybe
    // up again) through the widgets; looking only there sees it exactly once.
    if (!watched->isWindowType()) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton)
                MiddleButtonPressed(bench_);
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton)
                MiddleButtonReleased(bench_);
            break;
        case QEvent::MouseMove: MiddleButtonMoved(bench_); break;
        default: break;
    }
    return false;
}

}  // namespace kandrel
