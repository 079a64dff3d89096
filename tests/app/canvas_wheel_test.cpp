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
    t.AppendEntity(EntityType::Frame, 0, 0, 2000, 1000, 1);
    t.FillReferenceRowIfEmpty(0, 2000);
    w.State().pointerX = 100;
    w.State().pointerY = 100;
    const ViewTransform& view = w.State().view;

    // Only the view moves; the frame keeps its millimetres.
    TurnWheel(w.CanvasView(), 120);
    EXPECT_DOUBLE_EQ(view.ScreenX(0), -20);
    EXPECT_DOUBLE_EQ(view.ScreenY(0), -20);
    EXPECT_DOUBLE_EQ(view.ScreenX(2000), 220);
    EXPECT_DOUBLE_EQ(view.ViewScale(), 1 / 1.2);
    EXPECT_EQ(t.Read(1, kX2), "2000");

    TurnWheel(w.CanvasView(), -60);  // a fraction of a notch: nothing moves
    EXPECT_DOUBLE_EQ(view.ScreenX(2000), 220);
    TurnWheel(w.CanvasView(), -120);
    EXPECT_NEAR(view.ScreenX(2000), 196, 1e-9);
    EXPECT_EQ(t.Read(1, kX2), "2000");
}

}  // namespace
}  // namespace kandrel
