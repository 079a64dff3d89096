// The print layout's geometry and fields: opening, typed centimetres, the scale, the handles,
// the quarter turn of the preview picture.
#include <gtest/gtest.h>

#include "output/print_layout.h"
#include "output/rotate_picture.h"
#include "support/fake_ports.h"

namespace kandrel {
namespace {

// `messages` is declared before `layout`, so it already exists when the layout is built from it;
// every test starts from the layout opened on a 1000 x 1380 picture.
struct Opened {
    test::FakeMessages messages;
    PrintLayout layout{messages};
    Opened() { layout.Open(1000, 1380); }
    // Preview() gives the picture's rectangle in preview pixels, which is what the geometry checks
    // compare.
    QRect Rect() const { return layout.Preview(); }
};

TEST(PrintLayout, OpensAtNaturalSizeRequantisedToPreviewPixels) {
    Opened o;
    // At natural size the picture is 125 x 167 pixels at (2, 2). The centimetre fields are
    // recomputed from those pixels, so they show 9.96 and 13.76.
    EXPECT_EQ(o.Rect(), QRect(2, 2, 125, 167));
    EXPECT_EQ(o.layout.fields.width, "9.96");
    EXPECT_EQ(o.layout.fields.height, "13.76");
    EXPECT_EQ(o.layout.fields.left, "0.16");
    EXPECT_EQ(o.layout.fields.top, "0.16");
    EXPECT_EQ(o.layout.fields.scale, "宽:100%    高:100%");
    EXPECT_EQ(o.layout.pictureWidthLabel, "图宽 = 100");
    EXPECT_EQ(o.layout.pictureHeightLabel, "图高 = 138");
    EXPECT_EQ(o.layout.paperWidthLabel, "纸宽 = 210 毫米");
    EXPECT_EQ(o.layout.paperHeightLabel, "纸高 = 297 毫米");
    EXPECT_EQ(o.layout.ReferenceWidth(), 125);
    EXPECT_EQ(o.layout.ReferenceHeight(), 167);
    EXPECT_EQ(o.layout.Remembered(PrintLayout::kWidth), "9.96");
    // Handles run top row left to right, then middle left and right, then bottom row. Each handle
    // sits 2 pixels up and left of its point, and the bottom-right one is at left + width - 4,
    // e.g. 2 + 125 - 4 = 123.
    const HandlePosition expected[kHandleCount] = {{0, 0},   {61, 0},  {123, 0},  {0, 82},
                                                   {123, 82}, {0, 165}, {61, 165}, {123, 165}};
    for (int h = 0; h < kHandleCount; ++h) EXPECT_EQ(o.layout.Handle(h), expected[h]) << h;
    EXPECT_TRUE(o.messages.shown.empty());
    // The print rectangle matches the fields in tenths of a millimetre: 0.16 cm gives 16 and 9.96
    // cm gives 996.
    EXPECT_EQ(o.layout.PrintRectangle(), QRect(16, 16, 996, 1376));
}

TEST(PrintLayout, TypedCentimetresMoveAndKeepTheTypedText) {
    Opened o;
    o.layout.fields.left = "5";
    o.layout.ApplyFields();
    EXPECT_EQ(o.Rect().left(), 62);  // trunc(5 / 20 * 251)
    EXPECT_EQ(o.layout.fields.left, "5");  // recomputed 4.94 is less than 0.5 below
    EXPECT_EQ(o.layout.Remembered(PrintLayout::kLeft), "5");
    // The top's 0.16 cm is requantised too: trunc(0.16 / 27.6 * 335) = 1, and shows 0.16.
    EXPECT_EQ(o.Rect().top(), 1);
    EXPECT_EQ(o.layout.fields.top, "0.16");
    // The top-left handle follows the moved rectangle: (62 - 2, 1 - 2).
    EXPECT_EQ(o.layout.Handle(kHandleTopLeft), (HandlePosition{60, -1}));

    o.layout.fields.width = "15";
    o.layout.fields.height = "5.5";
    o.layout.ApplyFields();
    // trunc(15 / 20 * 251) = 188 and trunc(5.5 / 27.6 * 335) = 66.
    EXPECT_EQ(o.Rect(), QRect(62, 1, 188, 66));
    EXPECT_EQ(o.layout.fields.width, "15");
    // The percentages are taken against the 125 x 167 reference size: 188 / 125 = 150.4% and 66 /
    // 167 = 39.52%.
    EXPECT_EQ(o.layout.fields.scale, "宽:150.4%    高:39.52%");
    // The pointer over the preview writes the values the pixels give.
    o.layout.PointerOverPreview();
    // 62 px * 20 / 251 = 4.94 cm and 188 px gives 14.98, so the typed text gives way to the
    // quantised values.
    EXPECT_EQ(o.layout.fields.left, "4.94");
    EXPECT_EQ(o.layout.fields.width, "14.98");
    EXPECT_TRUE(o.messages.shown.empty());
}

TEST(PrintLayout, BadCentimetresAreRefusedOrReplaced) {
    const struct {
        const char* field;
        const char* text;
        const char* message;
    } refused[] = {
        {"width", "-3", kNegativeSize},   {"height", "-0.5", kNegativeSize},
        {"width", "1e9", kValueTooLarge}, {"left", "-250", kValueTooLarge},
        {"top", "1e400", kValueTooLarge}, {"height", "300", kValueTooLarge},
    };
    for (const auto& c : refused) {
        Opened o;
        // Binds a reference to the named field, so the write below and the restored-text check use
        // the same string; 1e400 overflows a double and is refused as too large.
        std::string& field = std::string(c.field) == "width"    ? o.layout.fields.width
                             : std::string(c.field) == "height" ? o.layout.fields.height
                             : std::string(c.field) == "left"   ? o.layout.fields.left
                                                                : o.layout.fields.top;
        field = c.text;
        o.layout.ApplyFields();
        // A refused value leaves the rectangle as opened and shows exactly one message.
        EXPECT_EQ(o.Rect(), QRect(2, 2, 125, 167)) << c.text;
        EXPECT_NE(field, c.text);  // the last confirmed text is back
        ASSERT_EQ(o.messages.shown.size(), 1u) << c.text;
        EXPECT_EQ(o.messages.shown[0].text, c.message);
    }
    // Text reads as 0: the size becomes 1 pixel with the window's own message.
    Opened o;
    o.layout.fields.width = "abc";
    o.layout.ApplyFields();
    EXPECT_EQ(o.Rect().width(), 1);
    ASSERT_EQ(o.messages.shown.size(), 1u);
    EXPECT_EQ(o.messages.shown[0].text, "画板中央.宽度");
    // Unlike a refused value, text that reads as zero stays as typed.
    EXPECT_EQ(o.layout.fields.width, "abc");
}

TEST(PrintLayout, ScaleHalvesWithoutAQuestionAndAsksAboveTheCurrentPercentage) {
    Opened o;
    // Half of 125 x 167 truncates to 62 x 83, and 62 / 125 = 49.6% and 83 / 167 = 49.7%.
    o.layout.fields.scale = "50";
    o.layout.ApplyScale();
    EXPECT_EQ(o.Rect(), QRect(2, 2, 62, 83));
    EXPECT_TRUE(o.messages.shown.empty());
    EXPECT_EQ(o.layout.fields.scale, "宽:49.6%    高:49.7%");

    o.layout.fields.scale = "150";
    // The fake hands out queued answers when a question is shown.
    o.messages.answers.push_back(MessageAnswer::No);
    o.layout.ApplyScale();
    ASSERT_EQ(o.messages.shown.size(), 1u);
    EXPECT_EQ(o.messages.shown[0].title, "请确认");
    // The question quotes the current percentage, 49.7, which the requested 150 is above.
    EXPECT_EQ(o.messages.shown[0].text, "最好介于数值49.7之间.\r\n是否确认强制执行?");
    EXPECT_EQ(o.messages.shown[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(o.Rect(), QRect(2, 2, 62, 83));  // No leaves everything

    o.layout.fields.scale = "150";
    o.messages.answers.push_back(MessageAnswer::Yes);
    o.layout.ApplyScale();
    // 150% applies to the 125 x 167 reference, not to the current 62 x 83: 187.5 and 250.5
    // truncate to 187 x 250, and the handle lands at (2 + 187 - 4, 2 + 250 - 4).
    EXPECT_EQ(o.Rect(), QRect(2, 2, 187, 250));
    EXPECT_EQ(o.layout.Handle(kHandleBottomRight), (HandlePosition{185, 248}));
}

TEST(PrintLayout, ScaleRefusesWhatIsNotAboveOneAndWhatIsHuge) {
    // Each of these gets the same not-a-number message and no change, including 1.00000001 and the
    // scale display text itself.
    for (const char* text : {"1", "1.00000001", "0.5", "-50", "abc", "宽:100%    高:100%"}) {
        Opened o;
        o.layout.fields.scale = text;
        o.layout.ApplyScale();
        EXPECT_EQ(o.Rect(), QRect(2, 2, 125, 167)) << text;
        ASSERT_EQ(o.messages.shown.size(), 1u) << text;
        EXPECT_EQ(o.messages.shown[0].text, "输入的不是数值.");
    }
    // These are refused outright, before any question is asked.
    for (const char* text : {"2100", "1e12", "1e999"}) {
        Opened o;
        o.layout.fields.scale = text;
        o.layout.ApplyScale();
        EXPECT_EQ(o.Rect(), QRect(2, 2, 125, 167)) << text;
        ASSERT_EQ(o.messages.shown.size(), 1u) << text;  // no question first
        EXPECT_EQ(o.messages.shown[0].text, kScaleTooLarge);
    }
    Opened o;  // the largest allowed still asks and then applies
    o.layout.fields.scale = "2000";
    o.messages.answers.push_back(MessageAnswer::Yes);
    o.layout.ApplyScale();
    // 2000% is twenty times the reference: 2500 x 3340.
    EXPECT_EQ(o.Rect(), QRect(2, 2, 2500, 3340));
}

// The moved handle's edges follow it by 10 pixels and the other edges stay. Top-left gives (12,
// 12, 115, 157), and the right handle only widens the rectangle to 135.
TEST(PrintLayout, EachHandleRebuildsTheRectangle) {
    // Every handle moved 10 pixels right and down from the opened layout.
    const QRect expected[kHandleCount] = {
        {12, 12, 115, 157}, {2, 12, 125, 157}, {2, 12, 135, 157}, {12, 2, 115, 167},
        {2, 2, 135, 167},   {12, 2, 115, 177}, {2, 2, 125, 177},  {2, 2, 135, 177},
    };
    for (int h = 0; h < kHandleCount; ++h) {
        Opened o;
        const HandlePosition at = o.layout.Handle(h);
        // HandleMoved takes the handle's dropped position in the same coordinates Handle()
        // returns.
        o.layout.HandleMoved(h, {at.left + 10, at.top + 10});
        EXPECT_EQ(o.Rect(), expected[h]) << SizeHandleName(h);
        // The handles follow the new rectangle.
        EXPECT_EQ(o.layout.Handle(kHandleTopLeft),
                  (HandlePosition{expected[h].left() - 2, expected[h].top() - 2}));
    }
}

TEST(PrintLayout, AHandleDraggedPastItsOppositeChangesNothing) {
    const struct {
        int handle;
        HandlePosition to;
    } cases[] = {
        {kHandleRight, {-10, 82}}, {kHandleBottom, {61, -5}},      {kHandleTopLeft, {130, 5}},
        {kHandleTop, {61, 170}},   {kHandleBottomRight, {-3, 40}}, {kHandleLeft, {124, 82}},
    };
    // Each drop crosses the opposite handle, e.g. the left handle to 124, past the right handle at
    // 123. The rectangle stays, and the handle stays where it was dropped until PointerOverPreview
    // places the handles again.
    for (const auto& c : cases) {
        Opened o;
        o.layout.HandleMoved(c.handle, c.to);
        EXPECT_EQ(o.Rect(), QRect(2, 2, 125, 167)) << SizeHandleName(c.handle);
        EXPECT_EQ(o.layout.Handle(c.handle), c.to);  // stays where it was dropped
        o.layout.PointerOverPreview();
        EXPECT_NE(o.layout.Handle(c.handle), c.to);  // until the next placement
    }
}

TEST(PrintLayout, QuarterTurnSwapsTheSizeAndLeavesFieldsForTheNextMove) {
    Opened o;
    // The preview size swaps to 167 x 125, while the fields and handles keep their old values
    // until the pointer moves.
    o.layout.QuarterTurn();
    EXPECT_EQ(o.Rect(), QRect(2, 2, 167, 125));
    EXPECT_EQ(o.layout.fields.width, "9.96");
    EXPECT_EQ(o.layout.Handle(kHandleBottomRight), (HandlePosition{123, 165}));
    o.layout.PointerOverPreview();
    // 167 px * 20 / 251 = 13.31 cm and 125 px * 27.6 / 335 = 10.3 cm, hence 1331 x 1030 tenths of
    // a millimetre.
    EXPECT_EQ(o.layout.fields.width, "13.31");
    EXPECT_EQ(o.layout.fields.height, "10.3");
    EXPECT_EQ(o.layout.PrintRectangle(), QRect(16, 16, 1331, 1030));
}

TEST(PrintLayout, OrientationChangesOnlyThePaperLabels) {
    Opened o;
    // Turning the paper swaps only the paper labels; the preview and print rectangle are
    // unchanged.
    o.layout.SetLandscape(true);
    EXPECT_EQ(o.layout.paperWidthLabel, "纸宽 = 297 毫米");
    EXPECT_EQ(o.layout.paperHeightLabel, "纸高 = 210 毫米");
    EXPECT_EQ(o.layout.pictureWidthLabel, "图宽 = 100");
    EXPECT_EQ(o.Rect(), QRect(2, 2, 125, 167));
    EXPECT_EQ(o.layout.PrintRectangle(), QRect(16, 16, 996, 1376));
    o.layout.SetLandscape(false);
    EXPECT_EQ(o.layout.paperWidthLabel, "纸宽 = 210 毫米");
}

TEST(PrintLayout, CentreLocksThePicture) {
    Opened o;
    EXPECT_TRUE(o.layout.PictureMovable());  // before the first click
    o.layout.SetCentred(true);
    EXPECT_FALSE(o.layout.PictureMovable());
    o.layout.SetCentred(false);
    EXPECT_TRUE(o.layout.PictureMovable());
}

TEST(PrintLayout, PrintRectangleRefusesSizesThatCannotPrint) {
    // Each width gives no rectangle and a single message, whether it is zero, negative,
    // unreadable, too small or too large.
    for (const char* width : {"0", "-2", "abc", "0.001", "900"}) {
        Opened o;
        o.layout.fields.width = width;
        EXPECT_FALSE(o.layout.PrintRectangle()) << width;
        EXPECT_EQ(o.messages.shown.size(), 1u) << width;
    }
}

// A picture with a black block above and left of its centre.
QImage MarkedPicture(int w, int h, QRect block) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    // QRect's right() and bottom() are inclusive, hence the <= bounds.
    for (int y = block.top(); y <= block.bottom(); ++y)
        for (int x = block.left(); x <= block.right(); ++x) image.setPixel(x, y, qRgb(0, 0, 0));
    return image;
}

// Unites a 1 x 1 rectangle for each dark pixel, so a picture without one gives a null QRect.
QRect DarkBox(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
    return box;
}

TEST(RotatePicture, TurnsClockwiseAboutTheCentreCroppingAndPadding) {
    // 40 x 20, centre (20, 10); the block at x 14..17, y 4..6 sits above-left of it.
    const QImage source = MarkedPicture(40, 20, QRect(14, 4, 4, 3));
    const QImage turned = TurnedImage(source, 90);
    ASSERT_EQ(turned.size(), source.size());
    // Clockwise: above-left goes to above-right, (dx, dy) -> (dy, -dx).
    const QRect box = DarkBox(turned);
    // The block's centre (15.5, 5) lies 4.5 left of and 5 above the centre. Turned, it lands near
    // (25, 5.5), and the bounds leave slack around that; the area check shows the block was not
    // lost.
    EXPECT_GE(box.left(), 23);
    EXPECT_LE(box.right(), 27);
    EXPECT_GE(box.top(), 3);
    EXPECT_LE(box.bottom(), 8);
    EXPECT_GE(box.width() * box.height(), 9);

    // An all-black source: the long side is cropped, the short side padded with white.
    QImage black(40, 20, QImage::Format_RGB32);
    black.fill(Qt::black);
    const QImage square = TurnedImage(black, 90);
    // The black 40 x 20 becomes a 20-wide, 40-tall band centred in 40 x 20. Columns 10 to 29 are
    // black over every row, so (12, 2) is black and (2, 10) and (38, 10) are white.
    EXPECT_EQ(square.pixel(20, 10), qRgb(0, 0, 0));
    EXPECT_EQ(square.pixel(12, 2), qRgb(0, 0, 0));
    EXPECT_EQ(square.pixel(2, 10), qRgb(255, 255, 255));
    EXPECT_EQ(square.pixel(38, 10), qRgb(255, 255, 255));

    // Whole turns copy.
    EXPECT_EQ(TurnedImage(source, 0), source);
    EXPECT_EQ(TurnedImage(source, 360), source);
    // A half degree past 720 still copies the source unchanged.
    EXPECT_EQ(TurnedImage(source, 720.5), source);
}

// The quarter turn's shortcut against the turn computed pixel by pixel, on pictures whose
// every pixel differs from its neighbours, so a single source pixel taken one off shows.
TEST(RotatePicture, TheQuarterTurnGivesThePixelsOfTheComputedTurn) {
    for (QSize size : {QSize(1, 1), QSize(2, 1), QSize(1, 2), QSize(2, 2), QSize(3, 3),
                       QSize(40, 20), QSize(20, 40), QSize(101, 57), QSize(64, 65),
                       QSize(1100, 1090)}) {
        // qRgb keeps the low 8 bits of each channel, so the values wrap. The sizes mix 1-pixel,
        // odd, even and non-square cases to exercise the centre's rounding.
        QImage noise(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                noise.setPixel(x, y, qRgb(x * 7 + y * 13, x ^ (y * 3), (x * y) >> 2));
        // 90.7 is checked along with 90, and for both the shortcut must match the computed turn at
        // the same angle.
        for (double angle : {90.0, 90.7}) {
            const QImage fast = TurnedImage(noise, angle);
            const QImage computed = TurnedImageComputed(noise, angle);
            EXPECT_TRUE(fast == computed) << size.width() << "x" << size.height() << " " << angle;
        }
    }
    // Other angles take the computed turn.
    const QImage source = MarkedPicture(40, 20, QRect(14, 4, 4, 3));
    EXPECT_EQ(TurnedImage(source, -90), TurnedImageComputed(source, -90));
}

TEST(RotatePicture, DrawsIntoThePictureCanvasAndReturnsItsPicture) {
    const QImage source = MarkedPicture(40, 20, QRect(14, 4, 4, 3));
    // The canvas is the source's size. Both the canvas image and the BMP bytes are converted to
    // RGB32 before they are compared with the turned picture.
    ImageCanvas canvas(40, 20);
    const QByteArray bytes = RotatePicture(source, 90, canvas);
    EXPECT_EQ(canvas.Image().convertToFormat(QImage::Format_RGB32),
              TurnedImage(source, 90));
    EXPECT_EQ(QImage::fromData(bytes, "BMP").convertToFormat(QImage::Format_RGB32),
              TurnedImage(source, 90));
}

}  // namespace
}  // namespace kandrel
