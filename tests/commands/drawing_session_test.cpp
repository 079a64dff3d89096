// The real window: keys typed into the command box and clicks on the canvas, as a user gives
// them, through Qt's own event delivery.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "app/main_window.h"
#include "ui/canvas_widget.h"

namespace kandrel {
namespace {

struct Session {
    MainWindow window{""};
    Session() {
        window.resize(1000, 760);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QWindow* handle() { return window.windowHandle(); }
    QPoint OnCanvas(int x, int y) { return window.CanvasView()->mapTo(&window, QPoint(x, y)); }
    void Type(const char* text) {
        QTest::keyClicks(window.CommandInput(), QString::fromUtf8(text));
        QTest::keyClick(window.CommandInput(), Qt::Key_Return);
    }
    void Click(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseMove(handle(), OnCanvas(x, y));
        QTest::mousePress(handle(), button, {}, OnCanvas(x, y));
        QTest::mouseRelease(handle(), button, {}, OnCanvas(x, y));
    }
};

TEST(DrawingSession, TypedFrameClickedMullionAndMiddleButtonPan) {
    Session s;
    s.window.CommandInput()->setFocus();
    s.Type("W");
    EXPECT_EQ(s.window.CommandInput()->text(), QStringLiteral("指定外框第一角点坐标:"));
    s.Type("100,100");
    s.Type("@1500,1200");
    EntityTable& t = s.window.Table();
    ASSERT_EQ(t.RowCount(), 2);
    EXPECT_EQ(t.Read(1, kX2), "1600");
    EXPECT_EQ(t.Read(1, kY2), "1300");
    EXPECT_EQ(s.window.CommandInput()->text(), QStringLiteral("命令:"));

    // 竖梃 on the toolbar, then a click inside the frame.
    QToolBar* tools = s.window.DrawingToolbar();
    QTest::mouseClick(tools->widgetForAction(tools->actions().at(4)), Qt::LeftButton);
    EXPECT_EQ(s.window.State().pendingCommand, pending::kMullion);
    s.Click(85, 70);
    // The command line offers the click's distance from the pane's left edge; Enter keeps it.
    EXPECT_EQ(s.window.CommandInput()->text(), QStringLiteral("指定竖梃到左边的距离<750>:"));
    s.Type("");
    ASSERT_EQ(t.RowCount(), 3);
    EXPECT_EQ(t.Read(2, kTypeCode), "1");
    EXPECT_EQ(t.Read(2, kX1), "850");
    EXPECT_EQ(t.Read(2, kY1), "100");
    EXPECT_EQ(s.window.State().pendingCommand, pending::kIdle);
    // The canvas shows the mullion's two lines.
    EXPECT_EQ(s.window.Canvas().ReadPixel(82, 70), 2);
    EXPECT_EQ(s.window.Canvas().ReadPixel(88, 70), 2);

    // The middle button pans wherever it is pressed, and leaves the idle state 997.
    QTest::mouseMove(s.handle(), s.OnCanvas(300, 300));
    QTest::mousePress(s.handle(), Qt::MiddleButton, {}, s.OnCanvas(300, 300));
    EXPECT_EQ(s.window.State().middleButtonHeld, 1);
    QTest::mouseMove(s.handle(), s.OnCanvas(320, 310));
    EXPECT_EQ(s.window.State().pendingCommand, pending::kPan);
    EXPECT_TRUE(s.window.DragTimer()->isActive());
    // The timer's tick makes the step.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !s.window.DragTimer()->isActive(); }, 5000));
    // The view moved; the drawing's millimetres did not.
    EXPECT_EQ(t.Read(1, kX1), "100");
    EXPECT_EQ(t.Read(1, kY1), "100");
    EXPECT_EQ(s.window.State().view.ScreenX(100), 30);
    EXPECT_EQ(s.window.State().view.ScreenY(100), 20);
    QTest::mouseRelease(s.handle(), Qt::MiddleButton, {}, s.OnCanvas(320, 310));
    EXPECT_EQ(s.window.State().pendingCommand, pending::kAfterMiddlePan);
}

TEST(DrawingSession, BackspaceKeepsTheQuestionAndEscResets) {
    Session s;
    s.window.CommandInput()->setFocus();
    s.Type("w");
    QTest::keyClick(s.window.CommandInput(), Qt::Key_Backspace);
    EXPECT_EQ(s.window.CommandInput()->text(), QStringLiteral("指定外框第一角点坐标:"));
    QTest::keyClick(s.window.CommandInput(), Qt::Key_Escape);
    EXPECT_EQ(s.window.CommandInput()->text(), QStringLiteral("命令:"));
    // Typing on the canvas carries on in the command box.
    s.window.CanvasView()->setFocus();
    QTest::keyClicks(s.window.CanvasView(), "s");
    EXPECT_EQ(s.window.CommandInput()->text(), QStringLiteral("命令:s"));
}

}  // namespace
}  // namespace kandrel
