#include "render/image_canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <algorithm>

#include "render/fonts.h"

namespace kandrel {

ImageCanvas::ImageCanvas(int width, int height)
    : image_(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32),
      font_(MakeFont("宋体", 9)) {
    // 96 dots per inch.
    image_.setDotsPerMeterX(3780);
    image_.setDotsPerMeterY(3780);
    image_.fill(Qt::white);
}

QColor ImageCanvas::ToQColor(std::int32_t bgr) {
    auto c = static_cast<std::uint32_t>(bgr);
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

std::int32_t ImageCanvas::FromQRgb(QRgb rgb) {
    return static_cast<std::int32_t>(qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16));
}

void ImageCanvas::Changed() {
    if (changed_) changed_();
}

QPen ImageCanvas::MakePen() const {
    QPen pen(ToQColor(penColor_));
    pen.setWidth(std::max(penWidth_, 1));
    switch (penStyle_) {
        case PenStyle::Solid: pen.setStyle(Qt::SolidLine); break;
        case PenStyle::Dotted: pen.setStyle(Qt::DotLine); break;
        case PenStyle::DashDot: pen.setStyle(Qt::DashDotLine); break;
    }
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

void ImageCanvas::Clear() {
    image_.fill(Qt::white);
    Changed();
}

void ImageCanvas::DrawLine(int x1, int y1, int x2, int y2) {
    QPainter p(&image_);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(MakePen());
    p.drawLine(x1, y1, x2, y2);
    Changed();
}

void ImageCanvas::DrawRectangle(int x1, int y1, int x2, int y2) {
    QPainter p(&image_);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(MakePen());
    if (IsTransparentBrush()) {
        p.setBrush(Qt::NoBrush);
    } else {
        p.setBrush(ToQColor(brushColor_));
    }
    const QPoint corners[4] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
    p.drawPolygon(corners, 4);
    Changed();
}

void ImageCanvas::InvertRectangle(int x1, int y1, int x2, int y2) {
    int left = std::clamp(std::min(x1, x2), 0, image_.width());
    int right = std::clamp(std::max(x1, x2), 0, image_.width());
    int top = std::clamp(std::min(y1, y2), 0, image_.height());
    int bottom = std::clamp(std::max(y1, y2), 0, image_.height());
    for (int y = top; y < bottom; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
        for (int x = left; x < right; ++x) line[x] = (line[x] ^ 0x00FFFFFFu) | 0xFF000000u;
    }
    Changed();
}

void ImageCanvas::SetWritePosition(int x, int y) {
    writeX_ = x;
    writeY_ = y;
}

void ImageCanvas::SetFont(const std::string& face, int points) { font_ = MakeFont(face, points); }

int ImageCanvas::TextHeight() const { return QFontMetrics(font_).height(); }

int ImageCanvas::TextWidth(const std::string& text) const {
    return QFontMetrics(font_).horizontalAdvance(QString::fromStdString(text));
}

void ImageCanvas::WriteText(const std::string& text) {
    QString all = QString::fromStdString(text);
    all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    all.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = all.split(QLatin1Char('\n'));
    QPainter p(&image_);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setFont(font_);
    QFontMetrics metrics(font_);
    int y = writeY_;
    for (const QString& line : lines) {
        if (textBackground_ != kTransparent && IsRealColorValue(textBackground_)) {
            p.fillRect(QRect(writeX_, y, metrics.horizontalAdvance(line), metrics.height()),
                       ToQColor(textBackground_));
        }
        p.setPen(ToQColor(textColor_));
        p.drawText(writeX_, y + metrics.ascent(), line);
        y += metrics.height() + 2;
    }
    Changed();
}

std::int32_t ImageCanvas::ReadPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return -1;
    return FromQRgb(image_.pixel(x, y));
}

PixelBlock ImageCanvas::CopyRectangle(int left, int top, int width, int height) const {
    PixelBlock block;
    block.width = std::max(width, 0);
    block.height = std::max(height, 0);
    block.pixels.assign(static_cast<std::size_t>(block.width) * block.height, 0xFFFFFF);
    const QRect inside = QRect(left, top, block.width, block.height) & image_.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image_.constScanLine(y));
        std::int32_t* out = &block.pixels[static_cast<std::size_t>(y - top) * block.width];
        for (int x = inside.left(); x <= inside.right(); ++x) out[x - left] = FromQRgb(line[x]);
    }
    return block;
}

void ImageCanvas::DrawPixels(const PixelBlock& block, int x, int y) {
    const QRect inside = QRect(x, y, block.width, block.height) & image_.rect();
    for (int row = inside.top(); row <= inside.bottom(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(row));
        for (int col = inside.left(); col <= inside.right(); ++col) {
            const auto c = static_cast<std::uint32_t>(block.At(col - x, row - y));
            line[col] = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        }
    }
    Changed();
}

void ImageCanvas::DrawImage(const QImage& image, int x, int y) {
    QPainter p(&image_);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(x, y, image);
    p.end();
    Changed();
}

void ImageCanvas::SetPointerShape(PointerShape shape) {
    pointer_ = shape;
    Changed();
}

void ImageCanvas::Resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == image_.width() && height == image_.height()) return;
    QImage next(width, height, QImage::Format_RGB32);
    next.setDotsPerMeterX(3780);
    next.setDotsPerMeterY(3780);
    next.fill(Qt::white);
    QPainter p(&next);
    p.drawImage(0, 0, image_);
    p.end();
    image_ = std::move(next);
    Changed();
}

}  // namespace kandrel
