// The print layout window "打印": its controls, mouse drags of the picture and the handles,
// Enter in the fields, the quarter turn, and printing where the fields say.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "output/drawing_picture.h"
#include "output/picture_printer.h"
#include "output/print_layout_window.h"
#include "pdf_print.h"
#include "support/fake_ports.h"

namespace kandrel {
namespace {

// 1000 x 1380 pixels, white, its top-left quarter black.
QByteArray QuarterPicture() {
    QImage image(1000, 1380, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The black block covers x below 500 and y below 690, half of each side, so after a turn the
    // tests can tell which quarter it moved to.
    for (int y = 0; y < 690; ++y)
        for (int x = 0; x < 500; ++x) image.setPixel(x, y, qRgb(0, 0, 0));
    return CanvasPicture(image);
}

// Members are built in declaration order, so the temporary directory, the fakes and the canvas all
// exist before `window`, which is handed references to them and must stay last.
struct Window {
    QTemporaryDir dir;
    test::FakeMessages messages;
    test::PdfPrintDialog printDialog;
    ImageCanvas pictureCanvas{1000, 1380};
    PrintLayoutWindow window{QuarterPicture(), pictureCanvas, messages, printDialog};

    // The fake dialog prints into a PDF inside the temporary directory, which QTemporaryDir
    // removes along with the fixture.
    Window() { printDialog.path = dir.filePath("page.pdf"); }
    template <class T>
    T* Child(const char* name) {
        T* w = window.findChild<T*>(QString::fromUtf8(name));
        // EXPECT_NE rather than ASSERT_NE: a missing child is reported by name, but the pointer is
        // still returned.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString Text(const char* edit) { return Child<QLineEdit>(edit)->text(); }
    void Enter(const char* edit, const QString& text) {
        QLineEdit* e = Child<QLineEdit>(edit);
        e->setText(text);
        // Setting the text alone does nothing; the window acts on a Return press, as the
        // unconfirmed width at the end of the cancel test shows.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(e, &key);
    }
    void Mouse(QWidget* w, QEvent::Type type, QPoint local, Qt::MouseButtons buttons,
               Qt::MouseButton button = Qt::NoButton) {
        QMouseEvent e(type, QPointF(local), QPointF(w->mapToGlobal(local)), button, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    // Press at `grab` inside the widget, move so the widget's corner goes by `by`, release.
    void Drag(QWidget* w, QPoint grab, QPoint by) {
        // `buttons` is the state after each event: held during press and move, empty on release,
        // while `button` names the button that changed.
        Mouse(w, QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
        // A single move carries the whole offset, measured from the press point in the widget's
        // coordinates at the time of the press.
        Mouse(w, QEvent::MouseMove, grab + by, Qt::LeftButton);
        Mouse(w, QEvent::MouseButtonRelease, grab + by, Qt::NoButton, Qt::LeftButton);
    }
};

TEST(PrintLayoutWindow, OpensWithEveryControlAndThePictureAtNaturalSize) {
    Window w;
    EXPECT_EQ(w.window.windowTitle(), "打印");
    EXPECT_EQ(w.window.size(), QSize(725, 393));
    // The preview maps the paper onto this 251 x 335 frame, and every field is read from it: 125 /
    // 251 * 20 = 9.96 wide, 167 / 335 * 27.6 = 13.76 high, 2 / 251 * 20 = 0.16 from the left.
    EXPECT_EQ(w.Child<QWidget>("图片框1")->geometry(), QRect(11, 13, 251, 335));
    EXPECT_EQ(w.window.PreviewPicture()->geometry(), QRect(2, 2, 125, 167));
    // The 6 x 6 grip at 123, 165 has its centre at 126, 168, which is the picture's last pixel (2
    // + 125 − 1, 2 + 167 − 1).
    EXPECT_EQ(w.window.Handle(kHandleBottomRight)->geometry(), QRect(123, 165, 6, 6));
    EXPECT_EQ(w.Text("编辑框宽度"), "9.96");
    EXPECT_EQ(w.Text("编辑框高度"), "13.76");
    EXPECT_EQ(w.Text("编辑框顶"), "0.16");
    EXPECT_EQ(w.Text("编辑框左"), "0.16");
    EXPECT_EQ(w.Text("编辑框缩放"), "宽:100%    高:100%");
    EXPECT_EQ(w.Child<QLabel>("标签3")->text(), "图宽 = 100");
    EXPECT_EQ(w.Child<QLabel>("标签4")->text(), "图高 = 138");
    EXPECT_EQ(w.Child<QLabel>("标签1")->text(), "纸宽 = 210 毫米");
    EXPECT_EQ(w.Child<QLabel>("标签2")->text(), "纸高 = 297 毫米");
    EXPECT_EQ(w.Child<QPushButton>("按钮1")->text(), "打印(&P)");
    EXPECT_EQ(w.Child<QPushButton>("按钮2")->text(), "取消");
    EXPECT_EQ(w.Child<QCheckBox>("选择框3")->text(), "图像居中");
    EXPECT_TRUE(w.Child<QRadioButton>("单选框1")->isChecked());
    EXPECT_EQ(w.Child<QGroupBox>("分组框2")->title(), "缩放后的打印尺寸");
    for (const char* name : {"组合框1", "组合框2", "组合框3", "组合框4", "组合框5", "选择框1",
                             "选择框2", "选择框4", "图片框2", "图片框3"})
        EXPECT_NE(w.window.findChild<QWidget*>(QString::fromUtf8(name)), nullptr) << name;
    for (int h = 0; h < kHandleCount; ++h)
        EXPECT_NE(w.window.findChild<QWidget*>(QString::fromUtf8(SizeHandleName(h))), nullptr);
    EXPECT_TRUE(w.messages.shown.empty());
}

TEST(PrintLayoutWindow, EnterInTheFieldsMovesAndScales) {
    Window w;
    w.Enter("编辑框左", "5");
    // 5 / 20 * 251 = 62.75, truncated to 62.
    EXPECT_EQ(w.window.PreviewPicture()->x(), 62);
    EXPECT_EQ(w.Text("编辑框左"), "5");
    EXPECT_EQ(w.window.Handle(kHandleTopLeft)->pos(), QPoint(60, -1));
    w.Enter("编辑框缩放", "50");
    // Fifty per cent of 125 x 167 gives 62.5 x 83.5, truncated to 62 x 83.
    EXPECT_EQ(w.window.PreviewPicture()->size(), QSize(62, 83));
    // The field refuses "1" with a message, and the picture keeps the size from the previous step.
    w.Enter("编辑框缩放", "1");
    ASSERT_EQ(w.messages.shown.size(), 1u);
    EXPECT_EQ(w.messages.shown[0].text, "输入的不是数值.");
    EXPECT_EQ(w.window.PreviewPicture()->size(), QSize(62, 83));
}

TEST(PrintLayoutWindow, DraggingHandlesAndThePictureWithTheMouse) {
    Window w;
    QWidget* corner = w.window.Handle(kHandleBottomRight);
    w.Drag(corner, QPoint(3, 3), QPoint(30, -40));
    // Width 125 + 30 = 155 and height 167 − 40 = 127, with the top-left corner left in place.
    EXPECT_EQ(w.window.PreviewPicture()->geometry(), QRect(2, 2, 155, 127));
    // The grip moves by the same offset as the drag: 123 + 30 and 165 − 40.
    EXPECT_EQ(corner->pos(), QPoint(153, 125));
    EXPECT_EQ(w.Text("编辑框宽度"), "12.35");  // 155 / 251 * 20

    // Past the opposite edge: the guard keeps the last valid rectangle.
    QWidget* right = w.window.Handle(kHandleRight);
    // Pulling the right edge 170 to the left would leave a width of 155 − 170 = −15, so the drag
    // is refused.
    w.Drag(right, QPoint(3, 3), QPoint(-170, 0));
    EXPECT_EQ(w.window.PreviewPicture()->geometry(), QRect(2, 2, 155, 127));

    // The picture follows the pointer; the handles and fields follow the picture.
    QLabel* picture = w.window.PreviewPicture();
    w.Drag(picture, QPoint(20, 20), QPoint(20, 30));
    // The picture starts at 2, 2, so an offset of 20, 30 puts it at 22, 32.
    EXPECT_EQ(picture->pos(), QPoint(22, 32));
    EXPECT_EQ(w.window.Handle(kHandleTopLeft)->pos(), QPoint(20, 30));
    EXPECT_EQ(w.Text("编辑框左"), "1.75");  // 22 / 251 * 20
    EXPECT_EQ(w.Text("编辑框顶"), "2.64");  // 32 / 335 * 27.6

    // A drag that would carry the pointer out of the area stops at its edge.
    w.Drag(picture, QPoint(20, 20), QPoint(1000, 0));
    // The pointer's x is clamped to 250, the last column of the 251-wide frame, so the picture's
    // left edge lands 20 short of it.
    EXPECT_EQ(picture->x() + 20, 250);

    // "图像居中" locks it.
    w.Child<QCheckBox>("选择框3")->click();
    const QPoint before = picture->pos();
    w.Drag(picture, QPoint(20, 20), QPoint(-15, 10));
    EXPECT_EQ(picture->pos(), before);
    // While centring is on, the picture also stops showing a drag cursor.
    EXPECT_EQ(picture->cursor().shape(), Qt::ArrowCursor);
    w.Child<QCheckBox>("选择框3")->click();
    w.Drag(picture, QPoint(20, 20), QPoint(-15, 10));
    EXPECT_EQ(picture->pos(), before + QPoint(-15, 10));
    EXPECT_TRUE(w.messages.shown.empty());
}

TEST(PrintLayoutWindow, OrientationSwapsThePaperLabelsAndPictures) {
    Window w;
    // isVisible is true only for a shown window, so the frame checks below need show().
    w.window.show();
    w.Child<QRadioButton>("单选框2")->click();
    EXPECT_EQ(w.Child<QLabel>("标签1")->text(), "纸宽 = 297 毫米");
    EXPECT_EQ(w.Child<QLabel>("标签2")->text(), "纸高 = 210 毫米");
    EXPECT_EQ(w.Child<QLabel>("标签3")->text(), "图宽 = 100");
    EXPECT_FALSE(w.Child<QWidget>("图片框3")->isVisible());
    EXPECT_TRUE(w.Child<QWidget>("图片框2")->isVisible());
    // The quarter turn is set by the radio buttons alone; the preview keeps its size here.
    EXPECT_EQ(w.window.PreviewPicture()->geometry(), QRect(2, 2, 125, 167));
    w.Child<QRadioButton>("单选框1")->click();
    EXPECT_EQ(w.Child<QLabel>("标签1")->text(), "纸宽 = 210 毫米");
    EXPECT_TRUE(w.Child<QWidget>("图片框3")->isVisible());
    EXPECT_FALSE(w.Child<QWidget>("图片框2")->isVisible());
}

// Where the picture's black quarter lands on the printed page, in pixels at `dpi`, for a
// rectangle in tenths of a millimetre from the printable area's corner.
QRect ExpectedQuarter(QRect tenths, int dpi) {
    // Tenths of a millimetre become millimetres by / 10, and the printer's margins are added to
    // them.
    const double left = kPrintMarginLeftMm + tenths.x() / 10.0;
    const double top = kPrintMarginTopMm + tenths.y() / 10.0;
    // Dividing by 20 takes half of each side, so the box is the rectangle's top-left quarter; the
    // caller shifts x to pick a different quarter.
    return QRect(QPoint(int(test::MmToPx(left, dpi)), int(test::MmToPx(top, dpi))),
                 QPoint(int(test::MmToPx(left + tenths.width() / 20.0, dpi)),
                        int(test::MmToPx(top + tenths.height() / 20.0, dpi))));
}

// Two pixels on each edge allows for rounding both in the page's rendering and in MmToPx.
void ExpectNear(QRect actual, QRect expected) {
    EXPECT_NEAR(actual.left(), expected.left(), 2) << "left";
    EXPECT_NEAR(actual.top(), expected.top(), 2) << "top";
    EXPECT_NEAR(actual.right(), expected.right(), 2) << "right";
    EXPECT_NEAR(actual.bottom(), expected.bottom(), 2) << "bottom";
}

TEST(PrintLayoutWindow, PrintsThePictureTurnedIntoTheSwappedRectangle) {
    Window w;
    QLabel* picture = w.window.PreviewPicture();
    w.Mouse(picture, QEvent::MouseButtonDblClick, QPoint(10, 10), Qt::LeftButton,
            Qt::LeftButton);
    // The double-click swaps the sides, turning 125 x 167 into 167 x 125 at the same corner.
    EXPECT_EQ(picture->geometry(), QRect(2, 2, 167, 125));
    // The preview now shows the picture turned clockwise: the black quarter sits top right.
    const QImage& shown = w.window.PreviewImage();
    // The image keeps 1000 x 1380 while its content turns: black now at x 700 and white at x 300,
    // on the same row.
    EXPECT_EQ(shown.size(), QSize(1000, 1380));
    EXPECT_EQ(shown.pixel(700, 600), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(300, 600), qRgb(255, 255, 255));
    EXPECT_EQ(w.Text("编辑框宽度"), "9.96");  // the fields wait for the pointer
    w.Mouse(w.window.PreviewArea(), QEvent::MouseMove, QPoint(200, 300), Qt::NoButton);
    // 167 / 251 * 20 = 13.31 and 125 / 335 * 27.6 = 10.298, shown as 10.3.
    EXPECT_EQ(w.Text("编辑框宽度"), "13.31");
    EXPECT_EQ(w.Text("编辑框高度"), "10.3");

    w.Child<QPushButton>("按钮1")->click();
    ASSERT_EQ(w.printDialog.jobNames.size(), 1u);
    EXPECT_EQ(w.printDialog.jobNames[0], "kd_cad");
    EXPECT_TRUE(w.messages.shown.empty());
    EXPECT_EQ(test::PdfInfo(w.printDialog.path, "Pages"), "1");
    EXPECT_EQ(test::PdfInfo(w.printDialog.path, "Title"), "kd_cad");
    const int dpi = 50;
    const QImage page = test::PdfPage(w.printDialog.path, dpi);
    ASSERT_FALSE(page.isNull());
    // 210 mm at 50 dpi is about 413 pixels.
    EXPECT_NEAR(page.width(), test::MmToPx(210, dpi), 1);
    // The print turns as the preview does: the black quarter is the top-right quarter of the
    // rectangle 16, 16, 1331 x 1030 tenths of a millimetre.
    ExpectNear(test::DarkBox(page), ExpectedQuarter(QRect(16 + 1331 / 2, 16, 1331, 1030), dpi));
    EXPECT_EQ(w.window.result(), 0);  // the window stays open: neither accepted nor rejected
}

TEST(PrintLayoutWindow, CancelledDialogPrintsNothingAndBadFieldsAreRefused) {
    Window w;
    // Declining the dialog still records its job name, because the dialog was opened, but no file
    // is written.
    w.printDialog.accept = false;
    w.Child<QPushButton>("按钮1")->click();
    EXPECT_EQ(w.printDialog.jobNames.size(), 1u);
    EXPECT_FALSE(QFile::exists(w.printDialog.path));
    EXPECT_TRUE(w.messages.shown.empty());

    w.printDialog.accept = true;
    w.Child<QLineEdit>("编辑框宽度")->setText("0");  // typed, not confirmed
    w.Child<QPushButton>("按钮1")->click();
    // The count stays at one: the unconfirmed 0 in the width is read at the click and stops
    // printing before the dialog opens.
    EXPECT_EQ(w.printDialog.jobNames.size(), 1u);  // no job started
    ASSERT_EQ(w.messages.shown.size(), 1u);
    EXPECT_EQ(w.messages.shown[0].text, kNothingToPrint);
}

TEST(PrintLayoutWindow, CancelClosesTheWindow) {
    Window w;
    w.window.show();
    w.Child<QPushButton>("按钮2")->click();
    EXPECT_FALSE(w.window.isVisible());
    // Cancel rejects the dialog, where printing left result() at 0.
    EXPECT_EQ(w.window.result(), QDialog::Rejected);
}

}  // namespace
}  // namespace kandrel
