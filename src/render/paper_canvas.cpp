/*
 * Draws the Canvas operations through an optional QPainter while growing a bounding rectangle of
 * everything drawn, so the same calls can either paint or only measure. The millimetres-per-pixel
 * value chooses between two modes: on paper, coordinates stay fractional and pen widths come from
 * the current LineKind, while at 0 coordinates are snapped with PixelOf and pens use the style's
 * pixel width. The style is kept locally and a new pen is made for each drawing call. Pixels can
 * be read back only from a picture given through SetImage.
 */
#include "render/paper_canvas.h"

#include <QFontMetrics>
#include <QPainterPath>
#include <QString>
#include <QStringList>
#include <algorithm>

#include "document/number_text.h"
#include "render/fonts.h"
#include "render/image_canvas.h"

namespace kandrel {

namespace {
// A colour is real when its top byte is zero; any other value means none, so no brush or text
// background is drawn.
bool IsColour(std::int32_t c) { return (static_cast<std::uint32_t>(c) >> 24) == 0; }
}  // namespace

PaperCanvas::PaperCanvas(QPainter* painter, int width, int height, double millimetresPerPixel)
    : painter_(painter),
      width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      millimetresPerPixel_(millimetresPerPixel) {
    style_.font = MakeFont("宋体", 9);
}

// Widths on paper in millimetres; for example a Frame line at 0.25 mm per pixel is 0.5 / 0.25 = 2
// canvas pixels wide.
double PaperCanvas::WeightMillimetres(LineKind kind) {
    switch (kind) {
        case LineKind::Frame: return 0.5;
        case LineKind::Bar: return 0.35;
        case LineKind::Seam: return 0.35;
        case LineKind::Symbol: return 0.25;
        case LineKind::Free: return 0.25;
        case LineKind::Dimension: return 0.15;
    }
    return 0.25;
}

// On paper the width can be fractional; off paper a pixel width below 1 still draws one pixel.
QPen PaperCanvas::MakePen() const {
    QPen pen(ImageCanvas::ToQColor(style_.penColor));
    if (OnPaper())
        pen.setWidthF(WeightMillimetres(kind_) / millimetresPerPixel_);
    else
        pen.setWidth(std::max(style_.penWidth, 1));
    pen.setStyle(ImageCanvas::ToQtPenStyle(style_.penStyle));
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

void PaperCanvas::Clear() {
    if (painter_) painter_->fillRect(QRect(0, 0, width_, height_), Qt::white);
}

// Bounds are grown before the null-painter check, so a measuring pass without a painter still
// records the line.
void PaperCanvas::DrawLine(double x1, double y1, double x2, double y2) {
    if (!OnPaper()) x1 = PixelOf(x1), y1 = PixelOf(y1), x2 = PixelOf(x2), y2 = PixelOf(y2);
    Include(QRectF(QPointF(x1, y1), QPointF(x2, y2)));
    if (!painter_) return;
    painter_->setPen(MakePen());
    painter_->drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

// Neither the centre nor the radius is snapped, in either mode.
void PaperCanvas::DrawArc(double cx, double cy, double r, double startDeg, double sweepDeg) {
    const QRectF box(cx - r, cy - r, 2 * r, 2 * r);
    Include(box);
    if (!painter_) return;
    painter_->setPen(MakePen());
    painter_->setBrush(Qt::NoBrush);
    if (std::fabs(sweepDeg) >= 360) {
        painter_->drawEllipse(box);
        return;
    }
    // A path keeps the arc exact on vector targets (drawArc rounds to 1/16 degree).
    QPainterPath path;
    path.arcMoveTo(box, startDeg);
    path.arcTo(box, startDeg, sweepDeg);
    painter_->drawPath(path);
}

// A non-colour brush draws the outline only.
void PaperCanvas::DrawRectangle(double x1, double y1, double x2, double y2) {
    if (!OnPaper()) x1 = PixelOf(x1), y1 = PixelOf(y1), x2 = PixelOf(x2), y2 = PixelOf(y2);
    Include(QRectF(QPointF(x1, y1), QPointF(x2, y2)));
    if (!painter_) return;
    painter_->setPen(MakePen());
    painter_->setBrush(IsColour(style_.brushColor) ? QBrush(ImageCanvas::ToQColor(style_.brushColor))
                                             : QBrush(Qt::NoBrush));
    const QPointF corners[4] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
    painter_->drawPolygon(corners, 4);
}

// Does not grow the bounds; the corners may come in any order.
void PaperCanvas::InvertRectangle(int x1, int y1, int x2, int y2) {
    if (!painter_) return;
    // Exact on pictures; vector targets keep only what the engine can express.
    painter_->save();
    painter_->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    // QRect from two points includes both, so right and bottom are pulled in by one: corners (0,
    // 0) and (10, 5) cover 10 by 5 pixels, as in ImageCanvas.
    painter_->fillRect(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                             QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1)),
                       Qt::white);
    painter_->restore();
}

// Snapping is skipped on paper, so text stays at its fractional position there.
void PaperCanvas::SetWritePosition(double x, double y) {
    style_.writeX = OnPaper() ? x : PixelOf(x);
    style_.writeY = OnPaper() ? y : PixelOf(y);
}

// Called on every change; nothing is cached per font.
void PaperCanvas::SetFont(const std::string& face, int points) {
    style_.font = MakeFont(face, points);
    if (OnPaper()) style_.font.setStyleStrategy(QFont::PreferAntialias);
}

// Line breaks are normalised and lines spaced height + 2 apart as in ImageCanvas, so the measured
// size matches the screen's layout.
void PaperCanvas::WriteText(const std::string& text) {
    QString all = QString::fromStdString(text);
    all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    all.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = all.split(QLatin1Char('\n'));
    const QFontMetrics metrics(style_.font);
    if (painter_) painter_->setFont(style_.font);
    double y = style_.writeY;
    for (const QString& line : lines) {
        const QRectF cell(style_.writeX, y, metrics.horizontalAdvance(line), metrics.height());
        // Empty lines advance the position but do not grow the bounds.
        if (!line.isEmpty()) Include(cell);
        if (painter_) {
            if (IsColour(style_.textBackground))
                painter_->fillRect(cell, ImageCanvas::ToQColor(style_.textBackground));
            painter_->setPen(ImageCanvas::ToQColor(style_.textColor));
            painter_->drawText(QPointF(style_.writeX, y + metrics.ascent()), line);
        }
        y += metrics.height() + 2;
    }
}

// Reads from the picture set with SetImage, packed as in ImageCanvas::FromQRgb; -1 without a
// picture or outside it.
std::int32_t PaperCanvas::ReadPixel(int x, int y) const {
    if (!image_ || x < 0 || y < 0 || x >= image_->width() || y >= image_->height()) return -1;
    return ImageCanvas::FromQRgb(image_->pixel(x, y));
}

}  // namespace kandrel
