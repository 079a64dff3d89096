// The real window: keys typed into the command box and clicks on the canvas, as a user gives
// them, through Qt's own event delivery.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>

#include <algorithm>

#include "app/main_window.h"
#include "document/number_text.h"
#include "render/dimensions.h"
#include "support/fake_ports.h"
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
    void Drag(int x0, int y0, int x1, int y1) {
        QTest::mouseMove(handle(), OnCanvas(x0, y0));
        QTest::mousePress(handle(), Qt::LeftButton, {}, OnCanvas(x0, y0));
        QTest::mouseMove(handle(), OnCanvas(x1, y1));
        QTest::mouseRelease(handle(), Qt::LeftButton, {}, OnCanvas(x1, y1));
    }
    // A click where the view shows a place in millimetres.
    void ClickAt(double mmX, double mmY) {
        const ViewTransform& v = window.State().view;
        Click(PixelOf(v.ScreenX(mmX)), PixelOf(v.ScreenY(mmY)));
    }
    // Wheel notches over the canvas point (x, y), zooming about it.
    void Wheel(int notches, int x, int y) {
        QTest::mouseMove(handle(), OnCanvas(x, y));
        QWheelEvent event(QPointF(x, y), QPointF(OnCanvas(x, y)), QPoint(), QPoint(0, 120 * notches),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(window.CanvasView(), &event);
    }
    // Rows from `first` on: type code, x1,y1 x2,y2 as they are saved.
    std::vector<std::string> Rows(int first) {
        const EntityTable& t = window.Table();
        std::vector<std::string> rows;
        for (int r = first; r < t.RowCount(); ++r)
            rows.push_back(std::string(t.Read(r, kTypeCode)) + " " + std::string(t.Read(r, kX1)) +
                           "," + std::string(t.Read(r, kY1)) + " " + std::string(t.Read(r, kX2)) +
                           "," + std::string(t.Read(r, kY2)));
        return rows;
    }
    // A unit's rows, sorted: type code, x1,y1 x2,y2.
    std::vector<std::string> UnitRows(const char* unit) {
        std::vector<std::string> rows;
        const std::vector<std::string> all = Rows(1);
        for (int r = 1; r < window.Table().RowCount(); ++r)
            if (window.Table().Read(r, kUnitNo) == unit) rows.push_back(all[r - 1]);
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // A button of the drawing toolbar by its hint.
    void Button(const char* hint) {
        QToolBar* tools = window.DrawingToolbar();
        for (QAction* action : tools->actions())
            if (action->toolTip() == QString::fromUtf8(hint) || action->text() == QString::fromUtf8(hint))
                return QTest::mouseClick(tools->widgetForAction(action), Qt::LeftButton);
        ADD_FAILURE() << "no button " << hint;
    }
    bool HasLabel(const std::string& label) {
        for (const Dimension& d : ComputeDimensions(window.Table(), window.State().view, false))
            if (d.label == label) return true;
        return false;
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

// Bars and splices at a typed distance after a real click, with the view zoomed by the wheel.
TEST(DrawingSession, TypedDistancesAfterAClickAtSeveralZooms) {
    const struct Case {
        int notches;
        const char* word;
        double clickX, clickY;  // millimetres
        const char* typed;      // "" is Enter: the click
        std::vector<std::string> rows;
        std::vector<std::string> labels;
    } cases[] = {
        {0, "s", 1100, 700, "750", {"1 850,100 850,1300"}, {"750"}},
        {2, "s", 1300, 400, "750", {"1 850,100 850,1300"}, {"750"}},
        {-2, "h", 600, 1000, "750", {"2 100,850 1600,850"}, {"750", "450"}},
        {1, "hh", 800, 900, "750",
         {"0 100,100 1600,790", "0 100,850 1600,1300", "-1 100,820 1600,820"}, {"690", "450"}},
        {0, "ss", 900, 700, "",
         {"0 100,100 840,1300", "0 900,100 1600,1300", "-2 870,100 870,1300"}, {"740", "700"}},
    };
    for (const Case& c : cases) {
        Session s;
        s.Type("w");
        s.Type("100,100");
        s.Type("@1500,1200");
        s.Wheel(c.notches, 120, 90);
        EXPECT_EQ(s.window.State().view.mmPerPixel != 10, c.notches != 0) << c.notches;
        s.Type(c.word);
        s.ClickAt(c.clickX, c.clickY);
        EXPECT_EQ(s.window.Table().RowCount(), 2) << c.word << " " << c.notches;
        s.Type(c.typed);
        std::vector<std::string> rows = c.rows;
        if (c.rows.size() == 1) rows.insert(rows.begin(), "0 100,100 1600,1300");
        EXPECT_EQ(s.Rows(1), rows) << c.word << " " << c.notches;
        for (const std::string& label : c.labels)
            EXPECT_TRUE(s.HasLabel(label)) << c.word << " " << c.notches << ": " << label;
        EXPECT_EQ(s.window.CommandInput()->text(), QStringLiteral("命令:"));
    }
}

// A transom with a mullion ending on it, selected by a box dragged with the mouse and deleted:
// the question's answer decides whether the mullion reaches the frame; undo puts both back.
TEST(DrawingSession, DeletingATransomAsksAboutTheMullionEndingOnIt) {
    const struct Case {
        MessageAnswer answer;
        std::vector<std::string> rows;
    } cases[] = {
        {MessageAnswer::Yes, {"0 100,100 1600,1300", "1 850,100 850,1300"}},
        {MessageAnswer::No, {"0 100,100 1600,1300", "1 850,700 850,1300"}},
    };
    for (const Case& c : cases) {
        Session s;
        test::FakeMessages messages;
        s.window.SetMessagePort(&messages);
        s.Type("w");
        s.Type("100,100");
        s.Type("@1500,1200");
        s.Type("h");
        s.ClickAt(800, 500);
        s.Type("600");
        s.Type("s");
        s.ClickAt(1200, 1000);
        s.Type("750");
        const std::vector<std::string> before = {"0 100,100 1600,1300", "2 100,700 1600,700",
                                                 "1 850,700 850,1300"};
        ASSERT_EQ(s.Rows(1), before);
        s.Drag(5, 65, 170, 75);  // around the transom alone
        EXPECT_EQ(s.window.State().selectionMarks, (std::vector<int>{0, 1, 0}));
        messages.answers = {c.answer};
        s.Type("e");
        EXPECT_EQ(s.window.CommandInput()->text(), QStringLiteral("确定要删除的吗？(y/n).默认(y):"));
        s.Type("");
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].buttons, MessageButtons::YesNoCancel);
        EXPECT_EQ(s.Rows(1), c.rows);
        EXPECT_TRUE(s.HasLabel("750"));
        EXPECT_EQ(s.HasLabel("600"), c.answer == MessageAnswer::No) << "the height chain";
        s.Type("u");
        EXPECT_EQ(s.Rows(1), before);
        s.Type("redo");
        EXPECT_EQ(s.Rows(1), c.rows);
    }
}

// A unit selected with a dragged box keeps its panes open to symbols; equal parts, a mirror about
// a clicked axis and copy and move by a typed displacement after a clicked base point.
TEST(DrawingSession, SymbolDivisionMirrorCopyAndMoveWithTheMouse) {
    Session s;
    s.Type("w");
    s.Type("100,100");
    s.Type("@1000,1200");
    s.Type("s");
    s.ClickAt(500, 700);
    s.Type("400");
    s.Drag(2, 2, 120, 140);  // around the whole unit
    ASSERT_EQ(s.window.State().selectionMarks, (std::vector<int>{1, 1}));

    s.Button("左开");
    s.ClickAt(300, 700);
    s.Type("fg");
    s.ClickAt(800, 700);
    s.Type("s");
    s.Type("3");
    const std::vector<std::string> unit = {"0 100,100 1100,1300", "1 500,100 500,1300",
                                           "1 700,100 700,1300", "1 900,100 900,1300",
                                           "3 100,100 500,1300"};
    EXPECT_EQ(s.UnitRows("1"), unit);
    EXPECT_TRUE(s.HasLabel("200"));

    // Mirrored about x = 1300, the original kept: 左开 becomes 右开 on the far side.
    const int steps = s.window.Bench().History().StepCount();
    s.Drag(2, 2, 120, 140);
    s.Button("镜像");
    s.Type("v");
    s.ClickAt(1300, 700);
    s.Type("y");
    EXPECT_EQ(s.UnitRows("1"), unit);
    EXPECT_EQ(s.UnitRows("2"), (std::vector<std::string>{
                                   "0 1500,100 2500,1300", "1 1700,100 1700,1300",
                                   "1 1900,100 1900,1300", "1 2100,100 2100,1300",
                                   "4 2100,100 2500,1300"}));
    EXPECT_EQ(s.window.Bench().History().StepCount(), steps + 1);

    // Copied 1500 down from a clicked base point, then the copy moved 2000 right.
    s.Drag(2, 2, 120, 140);
    s.Button("复制");
    s.ClickAt(100, 100);
    s.Type("@0,1500");
    QTest::keyClick(s.window.CommandInput(), Qt::Key_Escape);
    std::vector<std::string> copy = {"0 100,1600 1100,2800", "1 500,1600 500,2800",
                                     "1 700,1600 700,2800", "1 900,1600 900,2800",
                                     "3 100,1600 500,2800"};
    EXPECT_EQ(s.UnitRows("3"), copy);
    s.Drag(2, 152, 120, 290);
    s.Type("m");
    s.ClickAt(100, 1600);
    s.Type("@2000,0");
    EXPECT_EQ(s.UnitRows("3"), (std::vector<std::string>{
                                   "0 2100,1600 3100,2800", "1 2500,1600 2500,2800",
                                   "1 2700,1600 2700,2800", "1 2900,1600 2900,2800",
                                   "3 2100,1600 2500,2800"}));
    EXPECT_EQ(s.window.Bench().History().StepCount(), steps + 3);
    s.Type("u");
    EXPECT_EQ(s.UnitRows("3"), copy);
    EXPECT_EQ(s.UnitRows("1"), unit);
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
