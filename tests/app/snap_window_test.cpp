// Snaps in the real window: F3, F8 and F9 and the status panes, the grid step asked by a right
// click, the marker over the canvas, clicked points that land exactly (checked in the saved
// file and the labels), and switches that survive a restart.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QInputDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "app/main_window.h"
#include "app/snap_panes.h"
#include "commands/drawing_tools.h"
#include "document/drawing_file.h"
#include "render/dimensions.h"
#include "render/view.h"
#include "support/command_typing.h"
#include "support/fake_ports.h"
#include "support/user_config.h"
#include "ui/canvas_widget.h"

namespace kandrel {
namespace {

using test::Type;
using test::UserConfig;

// Answers the grid step question once it is open.
void AnswerGridStep(double step, bool accept = true) {
    QTimer::singleShot(0, [step, accept] {
        auto* d = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->labelText(), QStringLiteral("栅格间距（毫米）:"));
        d->setDoubleValue(step);
        accept ? d->accept() : d->reject();
    });
}

struct Window {
    test::FakeMessages messages;
    test::FakeFileDialog dialog;
    MainWindow w{""};
    Window() {
        w.SetMessagePort(&messages);
        w.SetFileDialogPort(&dialog);
        w.resize(1000, 760);
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    QWindow* handle() { return w.windowHandle(); }
    QPoint OnCanvas(int x, int y) { return w.CanvasView()->mapTo(&w, QPoint(x, y)); }
    void Point(int x, int y) { QTest::mouseMove(handle(), OnCanvas(x, y)); }
    void Click(int x, int y) {
        Point(x, y);
        QTest::mousePress(handle(), Qt::LeftButton, {}, OnCanvas(x, y));
        QTest::mouseRelease(handle(), Qt::LeftButton, {}, OnCanvas(x, y));
    }
    void Key(Qt::Key key) { QTest::keyClick(w.CanvasView(), key); }
    QToolButton* Pane(SnapSwitch which) { return w.Snaps().Pane(which); }
    QString LastLogLine() {
        const QStringList lines =
            w.CommandLog()->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return lines.isEmpty() ? QString() : lines.last();
    }
    // The drawing toolbar's button for `action`.
    void Tool(const char* action) {
        for (QAction* a : w.DrawingToolbar()->actions())
            if (a->data().toString() == QLatin1String(action)) return a->trigger();
        ADD_FAILURE() << action;
    }
};

std::vector<std::string> Labels(const EntityTable& t) {
    std::vector<std::string> labels;
    for (const Dimension& d : ComputeDimensions(t, ViewTransform{}, false))
        labels.push_back(d.label);
    return labels;
}

TEST(SnapWindow, SnappedCornersAndAMidpointMullionLandExactlyInTheSavedDrawing) {
    UserConfig config;
    Window s;
    for (SnapSwitch which : {SnapSwitch::Object, SnapSwitch::Ortho, SnapSwitch::Grid})
        EXPECT_FALSE(s.Pane(which)->isChecked());
    EXPECT_EQ(s.Pane(SnapSwitch::Object)->text(), QStringLiteral("对象捕捉"));
    EXPECT_EQ(s.Pane(SnapSwitch::Ortho)->text(), QStringLiteral("正交"));
    EXPECT_EQ(s.Pane(SnapSwitch::Grid)->text(), QStringLiteral("栅格 10"));

    // A right click on 栅格 asks for the step.
    AnswerGridStep(50);
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(3, 3));
    QApplication::sendEvent(s.Pane(SnapSwitch::Grid), &rightClick);
    EXPECT_EQ(s.Pane(SnapSwitch::Grid)->text(), QStringLiteral("栅格 50"));
    EXPECT_EQ(s.LastLogLine(), QStringLiteral("栅格间距: 50 毫米"));
    // The window manager gives the window back its focus when the question closes.
    s.w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s.w));

    s.Key(Qt::Key_F9);
    EXPECT_TRUE(s.Pane(SnapSwitch::Grid)->isChecked());
    EXPECT_EQ(s.LastLogLine(), QStringLiteral("<栅格 开>"));
    EXPECT_TRUE(s.Pane(SnapSwitch::Grid)->font().bold());

    // Grid points answer the frame's corners: 120,90 and 1610,1290 become 100,100 and 1600,1300.
    Type(s.w, "w");
    s.Point(12, 9);
    const CanvasOverlay& overlay = s.w.CanvasView()->Overlay();
    EXPECT_EQ(overlay.mark, CanvasOverlay::Mark::Plus);
    EXPECT_EQ(overlay.markX, 10);
    EXPECT_EQ(overlay.markY, 10);
    s.Click(12, 9);
    s.Click(161, 129);
    EntityTable& t = s.w.Table();
    ASSERT_EQ(t.RowCount(), 2);

    // Grid off, object snap on: a mullion clicked a few pixels off the top edge's midpoint.
    s.Key(Qt::Key_F9);
    s.Key(Qt::Key_F3);
    EXPECT_TRUE(s.Pane(SnapSwitch::Object)->isChecked());
    EXPECT_FALSE(s.Pane(SnapSwitch::Grid)->isChecked());
    s.Tool(tool_action::kMullion);
    s.Point(87, 16);
    EXPECT_EQ(overlay.mark, CanvasOverlay::Mark::Triangle);
    EXPECT_EQ(overlay.label, QStringLiteral("中点"));
    EXPECT_EQ(overlay.markX, 85);
    s.Click(87, 16);
    EXPECT_EQ(s.w.CommandInput()->text(), QStringLiteral("指定竖梃到左边的距离<750>:"));
    Type(s.w, "");
    ASSERT_EQ(t.RowCount(), 3);

    // Zoomed in, a transom caught at the mullion's midpoint, clicked in the right pane.
    WheelZoom(t, s.w.State(), s.w.Canvas(), 2, 85, 70);
    const ViewTransform& v = s.w.State().view;
    const int mx = static_cast<int>(v.ScreenX(850)), my = static_cast<int>(v.ScreenY(700));
    s.Tool(tool_action::kTransom);
    s.Point(mx + 7, my + 3);
    EXPECT_EQ(overlay.mark, CanvasOverlay::Mark::Triangle);
    s.Click(mx + 7, my + 3);
    EXPECT_EQ(s.w.CommandInput()->text(), QStringLiteral("指定横梃到上边的距离<600>:"));
    Type(s.w, "");
    ASSERT_EQ(t.RowCount(), 4);

    // Saved and read back: the rows are the exact millimetres, and so are the labels.
    QTemporaryDir dir;
    const QString path = dir.filePath("snapped.kdb");
    s.dialog.answers.push_back(path.toStdString());
    Type(s.w, "as");
    EntityTable saved;
    ViewTransform view;
    ASSERT_EQ(LoadDrawing(saved, view, path.toStdString()), 1);
    ASSERT_EQ(saved.RowCount(), 4);
    auto corners = [&](int r) {
        return std::vector<double>{saved.ReadReal(r, kX1), saved.ReadReal(r, kY1),
                                   saved.ReadReal(r, kX2), saved.ReadReal(r, kY2)};
    };
    EXPECT_EQ(corners(1), (std::vector<double>{100, 100, 1600, 1300}));
    EXPECT_EQ(corners(2), (std::vector<double>{850, 100, 850, 1300}));
    EXPECT_EQ(corners(3), (std::vector<double>{850, 700, 1600, 700}));
    EXPECT_EQ(Labels(saved),
              (std::vector<std::string>{"1200", "1500", "600", "600", "750", "750"}));
}

TEST(SnapWindow, OrthoLineByTheMouseAndTheMarkerOnlyOverTheOverlay) {
    UserConfig config;
    Window s;
    s.Key(Qt::Key_F8);
    EXPECT_TRUE(s.Pane(SnapSwitch::Ortho)->isChecked());
    s.Tool(tool_action::kLine);
    s.Point(200, 50);
    QTest::mousePress(s.handle(), Qt::LeftButton, {}, s.OnCanvas(200, 50));
    s.Point(260, 57);
    QTest::mouseRelease(s.handle(), Qt::LeftButton, {}, s.OnCanvas(260, 57));
    EntityTable& t = s.w.Table();
    ASSERT_EQ(t.RowCount(), 2);
    EXPECT_EQ(t.Read(1, kY1), "500");
    EXPECT_EQ(t.Read(1, kY2), "500");
    EXPECT_EQ(t.Read(1, kX2), "2600");

    // The marker is drawn over the picture, never into it: the canvas the hit test reads and
    // the exports copy stays white under it.
    s.Key(Qt::Key_F3);
    Type(s.w, "w");
    s.Point(262, 52);
    const CanvasOverlay& overlay = s.w.CanvasView()->Overlay();
    ASSERT_EQ(overlay.mark, CanvasOverlay::Mark::Square);
    EXPECT_EQ(overlay.markX, 260);
    EXPECT_EQ(s.w.Canvas().ReadPixel(260, 45), 0xFFFFFF);
    const QImage shown = s.w.CanvasView()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(260, 45), QColor(230, 110, 0));
    // Off the canvas, no marker.
    QTest::mouseMove(s.handle(), QPoint(5, 5));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(s.w.CanvasView(), &leave);
    EXPECT_EQ(overlay.mark, CanvasOverlay::Mark::None);

    // F1's help names the three keys.
    QTest::keyClick(s.w.CanvasView(), Qt::Key_F1);
    ASSERT_FALSE(s.messages.shown.empty());
    for (const char* k : {"F3", "F8", "F9"})
        EXPECT_NE(s.messages.shown.back().text.find(k), std::string::npos) << k;

    // Corners caught a few pixels off: a frame begun at the line's end, a second one at the
    // first frame's corner.
    s.Key(Qt::Key_Escape);
    Type(s.w, "w");
    s.Click(262, 52);
    Type(s.w, "@1000,800");
    Type(s.w, "w");
    s.Click(357, 128);
    Type(s.w, "@500,500");
    ASSERT_EQ(t.RowCount(), 4);
    auto row = [&](int r) {
        return std::string(t.Read(r, kX1)) + "," + std::string(t.Read(r, kY1)) + " " +
               std::string(t.Read(r, kX2)) + "," + std::string(t.Read(r, kY2));
    };
    EXPECT_EQ(row(2), "2600,500 3600,1300");
    EXPECT_EQ(row(3), "3600,1300 4100,1800");
}

TEST(SnapWindow, SwitchesAndStepSurviveARestart) {
    UserConfig config;
    {
        Window s;
        s.Key(Qt::Key_F3);
        s.Key(Qt::Key_F8);
        AnswerGridStep(2.5);
        s.w.Snaps().AskGridStep();
        // A cancelled question changes nothing.
        AnswerGridStep(70, false);
        s.w.Snaps().AskGridStep();
        // Clicking a pane switches it as its key does.
        QTest::mouseClick(s.Pane(SnapSwitch::Ortho), Qt::LeftButton);
        EXPECT_FALSE(s.w.State().snap.ortho);
    }
    Window again;
    SnapModes expected;
    expected.object = true;
    expected.gridStep = 2.5;
    EXPECT_EQ(again.w.State().snap, expected);
    EXPECT_TRUE(again.Pane(SnapSwitch::Object)->isChecked());
    EXPECT_FALSE(again.Pane(SnapSwitch::Ortho)->isChecked());
    EXPECT_EQ(again.Pane(SnapSwitch::Grid)->text(), QStringLiteral("栅格 2.5"));
}

}  // namespace
}  // namespace kandrel
