// The canvas wheel of the main window zooms the drawing about the pointer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWheelEvent>

#include "app/main_window.h"
#include "ui/canvas_widget.h"

namespace kandrel {
namespace {

void TurnWheel(QWidget* canvas, int angleDelta) {
    QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, angleDelta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas, &event);
}

TEST(CanvasWheel, ZoomsAboutThePointerPosition) {
    MainWindow w("");
    EntityTable& t = w.Table();
    t.AppendEntity(EntityType::Frame, 0, 0, 200, 100, 1);
    t.FillReferenceRowIfEmpty(0, 200);
    w.State().pointerX = 100;
    w.State().pointerY = 100;

    TurnWheel(w.CanvasView(), 120);
    EXPECT_EQ(t.Read(1, kX1), "-20");
    EXPECT_EQ(t.Read(1, kY1), "-20");
    EXPECT_EQ(t.Read(1, kX2), "220");
    EXPECT_DOUBLE_EQ(w.State().viewScale, 1 / 1.2);

    TurnWheel(w.CanvasView(), -60);  // a fraction of a notch: nothing moves
    EXPECT_EQ(t.Read(1, kX2), "220");
    TurnWheel(w.CanvasView(), -120);
    EXPECT_EQ(t.Read(1, kX2), "196");
}

}  // namespace
}  // namespace kandrel
