// The image canvas inside a frame draws lines and outlines from kept stamps instead of through
// Qt; every pixel must still be the one Qt's raster engine sets.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <optional>
#include <random>

#include "render/fonts.h"
#include "render/image_canvas.h"

namespace kandrel {
namespace {

constexpr int kWidth = 64, kHeight = 48;

// What QPainter alone draws for the shape on a white picture.
QImage QtShape(bool outline, PenStyle style, std::int32_t color, int x1, int y1, int x2, int y2) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(ImageCanvas::ToQColor(color), 1, ImageCanvas::ToQtPenStyle(style), Qt::SquareCap,
             Qt::MiterJoin);
    p.setPen(pen);
    if (outline) {
        const QPoint corners[4] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
        p.drawPolygon(corners, 4);
    } else {
        p.drawLine(x1, y1, x2, y2);
    }
    return image;
}

int Differing(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) n += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF);
    return n;
}

// Random shapes of every direction and length, many touching or leaving the edges, each drawn
// twice at different places so that both the new stamp and the kept one are compared; the
// short arrow-like shapes repeat most, as in a drawing.
TEST(ImageCanvasStamps, LinesAndOutlinesInAFrameSetTheSamePixelsAsQt) {
    std::mt19937 random(17);
    std::uniform_int_distribution<int> place(-12, kWidth + 12), shortStep(-12, 12),
        longStep(-90, 90), coin(0, 3);
    const std::int32_t colors[] = {0x123456, 0xFF0000, static_cast<std::int32_t>(0x80FF00FFu)};
    ImageCanvas canvas(kWidth, kHeight);
    int compared = 0;
    for (PenStyle style : {PenStyle::Solid, PenStyle::Dotted, PenStyle::DashDot}) {
        for (int i = 0; i < 400; ++i) {
            const bool outline = coin(random) == 0;
            const int dx = coin(random) ? shortStep(random) : longStep(random);
            const int dy = coin(random) == 1 ? 0 : coin(random) ? shortStep(random) : longStep(random);
            const std::int32_t color = colors[i % 3];
            for (int repeat = 0; repeat < 2; ++repeat) {
                const int x1 = place(random), y1 = place(random) * kHeight / kWidth;
                CanvasFrame frame(canvas);
                canvas.Clear();
                canvas.SetPenStyle(style);
                canvas.SetPenWidth(i % 2);
                canvas.SetPenColor(color);
                canvas.SetBrushColor(kTransparent);
                if (outline)
                    canvas.DrawRectangle(x1, y1, x1 + dx, y1 + dy);
                else
                    canvas.DrawLine(x1, y1, x1 + dx, y1 + dy);
                const QImage expected = QtShape(outline, style, color, x1, y1, x1 + dx, y1 + dy);
                ASSERT_EQ(Differing(canvas.Image(), expected), 0)
                    << (outline ? "outline " : "line ") << x1 << "," << y1 << " to " << x1 + dx
                    << "," << y1 + dy << " style " << static_cast<int>(style);
                ++compared;
            }
        }
    }
    EXPECT_EQ(compared, 2400);
}

// A filled rectangle, a wide pen and drawing outside a frame still reach Qt; the picture is the
// same either way, and shapes drawn after one another inside a frame overlap as they would
// one by one.
TEST(ImageCanvasStamps, AFrameOfOverlappingShapesMatchesTheSameShapesDrawnOneByOne) {
    ImageCanvas framed(kWidth, kHeight), single(kWidth, kHeight);
    auto draw = [](ImageCanvas& c) {
        c.SetPenWidth(1);
        c.SetPenColor(0x0000FF);
        c.DrawRectangle(5, 5, 40, 30);
        c.SetBrushColor(0x00FF00);
        c.DrawRectangle(10, 8, 30, 20);
        c.SetBrushColor(kTransparent);
        c.SetPenStyle(PenStyle::Dotted);
        c.DrawLine(0, 0, 63, 47);
        c.SetPenWidth(3);
        c.SetPenStyle(PenStyle::Solid);
        c.DrawLine(2, 40, 60, 10);
        c.SetPenWidth(1);
        c.SetPenColor(0x00FFFF);
        c.DrawLine(20, 2, 20, 45);
        c.DrawRectangle(44, 40, 12, 3);
    };
    {
        CanvasFrame frame(framed);
        draw(framed);
    }
    draw(single);
    EXPECT_EQ(Differing(framed.Image(), single.Image()), 0);
}

// Labels and texts inside a frame come from kept glyph pixels; outside a frame Qt writes them.
// Both must agree wherever a text lands: inside, across an edge, in any font, colour,
// background or number of lines, written once or again elsewhere.
TEST(ImageCanvasStamps, TextInAFrameMatchesTextWrittenByQt) {
    struct Case {
        const char* text;
        const char* face;
        int points;
        std::int32_t color, background;
    };
    const Case cases[] = {
        {"1250", "宋体", 9, 0x000000, 0xFFFFFF},
        {"H3", "宋体", 9, 0x0000FF, kTransparent},
        {"推拉窗 TLC-0918", "宋体", 12, 0x808000, 0x00FFFF},
        {"上亮\r\n固定\n门", "黑体", 10, 0x123456, 0xEEEEEE},
        {"", "宋体", 9, 0x000000, 0xFFFFFF},
        {"W12.5", "宋体", 20, static_cast<std::int32_t>(0x7F00FF00u), 0xFFFFFF},
        // Zoomed far in: too large to keep, Qt writes it.
        {"88", "宋体", 400, 0x0000FF, 0xFFFFFF},
    };
    const QPoint places[] = {{10, 10}, {30, 20}, {-5, 12}, {50, 40}, {20, -6}, {10, 10}};
    for (const Case& c : cases) {
        auto write = [&](ImageCanvas& canvas) {
            canvas.SetFont(c.face, c.points);
            canvas.SetTextColor(c.color);
            canvas.SetTextBackground(c.background);
            for (QPoint at : places) {
                canvas.SetWritePosition(at.x(), at.y());
                canvas.WriteText(c.text);
            }
        };
        ImageCanvas framed(kWidth, kHeight), single(kWidth, kHeight);
        {
            CanvasFrame frame(framed);
            write(framed);
        }
        write(single);
        EXPECT_EQ(Differing(framed.Image(), single.Image()), 0) << c.text;
    }
}

// A text with a line or paragraph separator or a control character is written whole, as paper
// writes it (Qt's drawText of the line), inside a frame or not: never only its first part.
TEST(ImageCanvasStamps, SeparatorsAndControlCharactersAreWrittenAsOnPaper) {
    for (const char* text : {"上亮\u2028固定", "甲\u2029乙丙", "\u009c\U00020000窗", "A\tB\u0007C"}) {
        QImage paper(kWidth, kHeight, QImage::Format_RGB32);
        paper.fill(Qt::white);
        {
            QPainter p(&paper);
            p.setRenderHint(QPainter::TextAntialiasing, false);
            const QFont font = MakeFont("宋体", 9);
            p.setFont(font);
            p.setPen(Qt::black);
            p.drawText(QPointF(4, 6 + QFontMetrics(font).ascent()), QString::fromUtf8(text));
        }
        ImageCanvas framed(kWidth, kHeight), single(kWidth, kHeight);
        for (ImageCanvas* canvas : {&framed, &single}) {
            std::optional<CanvasFrame> frame;
            if (canvas == &framed) frame.emplace(*canvas);
            canvas->SetWritePosition(4, 6);
            canvas->WriteText(text);
        }
        EXPECT_EQ(Differing(framed.Image(), paper), 0) << text;
        EXPECT_EQ(Differing(single.Image(), paper), 0) << text;
    }
}

}  // namespace
}  // namespace kandrel
