/*
 * Draws the Canvas operations into an RGB32 QImage, either through one lazily opened QPainter or,
 * inside a frame, by copying cached pixel runs ("stamps") straight into the image's memory.
 * BeginFrame/EndFrame bracket a redraw: while the frame depth is above zero the painter stays open
 * and the changed callback is deferred to the outermost EndFrame. Outside a frame each drawing
 * call closes the painter and notifies at once. Pen, font, metrics and laid-out text lines are
 * cached and rebuilt only when the style or font actually changes. Any direct pixel access closes
 * the painter first.
 */
#include "render/image_canvas.h"

#include "document/number_text.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <QString>
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "render/fonts.h"

namespace kandrel {

namespace {

// The largest scratch picture a stamp is taken from.
constexpr long long kMaxScratchPixels = 1 << 18;

}  // namespace

// Sizes below 1 are raised to 1, so the image is never null; it starts filled with white.
ImageCanvas::ImageCanvas(int width, int height)
    : image_(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32) {
    style_.font = MakeFont("宋体", 9);
    // 96 dots per inch.
    image_.setDotsPerMeterX(3780);
    image_.setDotsPerMeterY(3780);
    image_.fill(Qt::white);
}

// Colours are packed with red in the low byte, green in the next and blue in the third; the top
// byte is ignored here. For example 0x0000FF gives pure red and 0xFF0000 pure blue.
QColor ImageCanvas::ToQColor(std::int32_t bgr) {
    auto c = static_cast<std::uint32_t>(bgr);
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// The inverse of ToQColor: alpha is dropped and blue lands in bits 16 to 23, so opaque white reads
// back as 0xFFFFFF.
std::int32_t ImageCanvas::FromQRgb(QRgb rgb) {
    return static_cast<std::int32_t>(qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16));
}

// Does nothing while no callback is set.
void ImageCanvas::Changed() {
    if (changed_) changed_();
}

// Any style not listed falls through to a solid line.
Qt::PenStyle ImageCanvas::ToQtPenStyle(PenStyle style) {
    switch (style) {
        case PenStyle::Dotted: return Qt::DotLine;
        case PenStyle::DashDot: return Qt::DashDotLine;
        case PenStyle::Solid: break;
    }
    return Qt::SolidLine;
}

QPen ImageCanvas::MakePen() const {
    QPen pen(ToQColor(style_.penColor));
    // A width of 0 or less still draws one pixel wide.
    pen.setWidth(std::max(style_.penWidth, 1));
    pen.setStyle(ToQtPenStyle(style_.penStyle));
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// The flag is OR-ed rather than assigned, so setting a value back to what it was does not clear
// staleness left by an earlier change.
void ImageCanvas::SetPenStyle(PenStyle style) {
    linePenStale_ |= style != style_.penStyle;
    style_.penStyle = style;
}

void ImageCanvas::SetPenWidth(int width) {
    linePenStale_ |= width != style_.penWidth;
    style_.penWidth = width;
}

void ImageCanvas::SetPenColor(std::int32_t color) {
    linePenStale_ |= color != style_.penColor;
    style_.penColor = color;
}

// QPainter::begin resets the pen and font to defaults, so on every (re)open the flags saying what
// the painter holds are cleared and the next UseLinePen/UseFont sets them again.
QPainter& ImageCanvas::Painter() {
    if (!painter_) painter_ = std::make_unique<QPainter>();
    if (!painter_->isActive()) {
        painter_->begin(&image_);
        painter_->setRenderHint(QPainter::Antialiasing, false);
        painter_->setRenderHint(QPainter::TextAntialiasing, false);
        painterHasLinePen_ = false;
        painterHasFont_ = false;
    }
    return *painter_;
}

// Const so that const readers such as ReadPixel, CopyRectangle and Image can flush the painter
// before touching the image.
void ImageCanvas::ClosePainter() const {
    if (painter_ && painter_->isActive()) painter_->end();
}

// Inside a frame only records that something changed; EndFrame later closes the painter and
// reports it once.
void ImageCanvas::Drawn() {
    if (frameDepth_ > 0) {
        changedInFrame_ = true;
        return;
    }
    ClosePainter();
    Changed();
}

void ImageCanvas::BeginFrame() { ++frameDepth_; }

// An EndFrame without a matching BeginFrame is ignored; only the outermost EndFrame closes the
// painter and fires the callback.
void ImageCanvas::EndFrame() {
    if (frameDepth_ == 0 || --frameDepth_ > 0) return;
    ClosePainter();
    if (changedInFrame_) Changed();
    changedInFrame_ = false;
}

// A rebuilt pen forces a setPen even if the painter held the old one; otherwise the pen is set at
// most once per open painter.
void ImageCanvas::UseLinePen(QPainter& p) {
    if (linePenStale_) {
        linePen_ = MakePen();
        linePenStale_ = false;
        painterHasLinePen_ = false;
    }
    if (!painterHasLinePen_) p.setPen(linePen_);
    painterHasLinePen_ = true;
}

void ImageCanvas::UseFont(QPainter& p) {
    if (!painterHasFont_) p.setFont(style_.font);
    painterHasFont_ = true;
}

// The painter is closed before the fill so that no open painter holds the image while it is
// overwritten.
void ImageCanvas::Clear() {
    ClosePainter();
    image_.fill(Qt::white);
    Drawn();
}

// Coordinates are snapped to pixels first, so a stamp and the Qt fallback draw from the same
// integer end points.
void ImageCanvas::DrawLine(double rx1, double ry1, double rx2, double ry2) {
    const int x1 = PixelOf(rx1), y1 = PixelOf(ry1), x2 = PixelOf(rx2), y2 = PixelOf(ry2);
    // A true result means the stamp already drew the line and called Drawn.
    if (DrawStamped(StampShape::Line, x1, y1, x2, y2)) return;
    QPainter& p = Painter();
    UseLinePen(p);
    p.drawLine(x1, y1, x2, y2);
    Drawn();
}

// The negated comparison also sends a NaN radius to the base class's line-segment drawing.
void ImageCanvas::DrawArc(double cx, double cy, double r, double startDeg, double sweepDeg) {
    // Too large for the painter's integer box: short lines instead.
    if (!(r < 1e6)) return Canvas::DrawArc(cx, cy, r, startDeg, sweepDeg);
    // Arcs are never stamped: they always go through the painter.
    QPainter& p = Painter();
    UseLinePen(p);
    p.setBrush(Qt::NoBrush);
    const QRectF box(cx - r, cy - r, 2 * r, 2 * r);
    // A sweep of 360 degrees or more in either direction draws the whole ellipse; otherwise Qt
    // takes angles in sixteenths of a degree, so 90 degrees becomes 1440.
    if (std::fabs(sweepDeg) >= 360)
        p.drawEllipse(box);
    else
        p.drawArc(box, qRound(startDeg * 16), qRound(sweepDeg * 16));
    Drawn();
}

// Only outlines with a transparent brush can be stamped; a filled rectangle always goes through
// Qt.
void ImageCanvas::DrawRectangle(double rx1, double ry1, double rx2, double ry2) {
    const int x1 = PixelOf(rx1), y1 = PixelOf(ry1), x2 = PixelOf(rx2), y2 = PixelOf(ry2);
    // IsTransparentBrush means the brush colour's top byte is non-zero.
    if (IsTransparentBrush() && DrawStamped(StampShape::Outline, x1, y1, x2, y2)) return;
    QPainter& p = Painter();
    UseLinePen(p);
    if (IsTransparentBrush()) {
        p.setBrush(Qt::NoBrush);
    } else {
        p.setBrush(ToQColor(style_.brushColor));
    }
    // Drawn as a closed polygon rather than drawRect, so the outline matches the stamp StampFor
    // makes with the same four corners.
    const QPoint corners[4] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
    p.drawPolygon(corners, 4);
    Drawn();
}

// Paints on a white scratch picture with antialiasing off, then records every maximal row run of
// non-white pixels relative to `anchor`, together with the bounding box of those runs.
ImageCanvas::Stamp ImageCanvas::TakeStamp(int w, int h, QPoint anchor,
                                          const std::function<void(QPainter&)>& paint) {
    QImage scratch(w, h, QImage::Format_RGB32);
    scratch.setDotsPerMeterX(3780);
    scratch.setDotsPerMeterY(3780);
    scratch.fill(Qt::white);
    {
        QPainter p(&scratch);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        paint(p);
    }
    // Compared as whole QRgb values, alpha included; RGB32 pixels always carry an alpha of 0xFF.
    constexpr QRgb kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u;
    Stamp stamp;
    stamp.usable = true;
    // The box starts inverted so the first run sets all four sides.
    stamp.left = stamp.top = INT_MAX;
    stamp.right = stamp.bottom = INT_MIN;
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        for (int x = 0; x < w;) {
            if (line[x] == kWhite) {
                ++x;
                continue;
            }
            const int start = x;
            // A single grey or coloured pixel anywhere in a run makes the whole stamp unusable.
            for (; x < w && line[x] != kWhite; ++x) stamp.usable &= line[x] == kBlack;
            // A run touching the scratch picture's first or last row or column may have been
            // clipped, so the stamp would lack pixels.
            if (start == 0 || x == w || y == 0 || y + 1 == h) stamp.usable = false;
            // For example a run on row 5 from column 4 to 9 with the anchor at (4, 4) is stored as
            // dy 1, dx 0, length 6.
            stamp.runs.push_back({y - anchor.y(), start - anchor.x(), x - start});
            stamp.left = std::min(stamp.left, start - anchor.x());
            stamp.right = std::max(stamp.right, x - 1 - anchor.x());
            stamp.top = std::min(stamp.top, y - anchor.y());
            stamp.bottom = std::max(stamp.bottom, y - anchor.y());
        }
    }
    // With no runs the box collapses to the anchor instead of staying inverted.
    if (stamp.runs.empty()) stamp.left = stamp.top = stamp.right = stamp.bottom = 0;
    return stamp;
}

// Checks the stamp's bounding box, placed with its anchor at (x, y), against the image; CopyStamp
// writes without bounds checks and relies on this.
bool ImageCanvas::StampFitsImage(const Stamp& stamp, int x, int y) const {
    // Wider than int: the anchor may be anywhere.
    const long long left = static_cast<long long>(x) + stamp.left;
    const long long right = static_cast<long long>(x) + stamp.right;
    const long long top = static_cast<long long>(y) + stamp.top;
    const long long bottom = static_cast<long long>(y) + stamp.bottom;
    // An unusable stamp never fits, so its callers fall back to Qt.
    return stamp.usable && left >= 0 && top >= 0 && right < image_.width() &&
           bottom < image_.height();
}

// Writes each run's pixels in `color`, packed as in ToQColor, directly into the image; the caller
// must have checked StampFitsImage at the same position.
void ImageCanvas::CopyStamp(const Stamp& stamp, int x, int y, std::int32_t color) {
    const auto c = static_cast<std::uint32_t>(color);
    const QRgb rgb = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    auto* pixels = reinterpret_cast<QRgb*>(image_.bits());
    // RGB32 rows are whole pixels apart.
    const qsizetype pitch = image_.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    // The anchor's offset in whole pixels from the start of the image buffer; each run adds its
    // row and column offsets to it.
    const qsizetype anchor = y * pitch + x;
    for (const Stamp::Run& run : stamp.runs) {
        QRgb* at = pixels + anchor + run.dy * pitch + run.dx;
        // Most runs of a slanted line are one pixel long.
        if (run.length == 1)
            *at = rgb;
        else
            std::fill_n(at, run.length, rgb);
    }
}

// Stamps are cached by size and pen style only: colour is applied when copying, and DrawStamped
// only asks for pens one pixel wide.
const ImageCanvas::Stamp* ImageCanvas::StampFor(StampShape shape, int dx, int dy) {
    // Room around the shape for the pen's square caps.
    constexpr int kMargin = 4;
    // For example dx 10 and dy -3 give a 19 by 12 scratch picture.
    const long long w = std::abs(static_cast<long long>(dx)) + 2 * kMargin + 1;
    const long long h = std::abs(static_cast<long long>(dy)) + 2 * kMargin + 1;
    // Past the pixel limit no stamp is taken, and the caller draws with Qt.
    if (w * h > kMaxScratchPixels) return nullptr;
    // Within the pixel limit |dx| and |dy| stay below 2^18, so each offset plus 2^20 fits its own
    // bit field: dx from bit 24, dy from bit 2, the pen style from bit 60, and the shape in bit 0.
    const std::uint64_t key = (static_cast<std::uint64_t>(dx + (1 << 20)) << 24) |
                              (static_cast<std::uint64_t>(dy + (1 << 20)) << 2) |
                              (static_cast<std::uint64_t>(style_.penStyle) << 60) |
                              (shape == StampShape::Outline ? 1u : 0u);
    auto found = stamps_.find(key);
    if (found != stamps_.end()) return &found->second;
    // Odd sizes in every place of a large drawing must not grow this without end.
    if (stampRuns_ > (1 << 20)) {
        stamps_.clear();
        stampRuns_ = 0;
    }
    // The anchor is shifted right or down when dx or dy is negative, so both ends stay inside the
    // margin; dx -10 puts a at x 14 and b at x 4.
    const QPoint a(kMargin + std::max(-dx, 0), kMargin + std::max(-dy, 0));
    const QPoint b = a + QPoint(dx, dy);
    // The pen's colour is forced to black, since TakeStamp keeps only pure black pixels.
    QPen pen = MakePen();
    pen.setColor(Qt::black);
    Stamp stamp = TakeStamp(static_cast<int>(w), static_cast<int>(h), a, [&](QPainter& p) {
        p.setPen(pen);
        if (shape == StampShape::Line) {
            p.drawLine(a, b);
        } else {
            const QPoint corners[4] = {a, {b.x(), a.y()}, b, {a.x(), b.y()}};
            p.drawPolygon(corners, 4);
        }
    });
    // Each stamp counts its runs plus one, so the limit also holds for many empty stamps. A
    // returned pointer stays valid until a later call clears the cache.
    stampRuns_ += static_cast<long long>(stamp.runs.size()) + 1;
    return &stamps_.emplace(key, std::move(stamp)).first->second;
}

// Returns false whenever the shape must go through Qt instead; the caller then draws it with the
// painter.
bool ImageCanvas::DrawStamped(StampShape shape, int x1, int y1, int x2, int y2) {
    // Outside a frame a shape is a one-off (a tool's rubber band), not worth a stamp.
    if (frameDepth_ == 0 || style_.penWidth > 1) return false;
    // Qt clips a shape that leaves the image; one wholly inside moves without change.
    const QRect bounds = image_.rect();
    // Both end points must lie inside the image; StampFitsImage then checks the pixels between and
    // around them.
    if (!bounds.contains(x1, y1) || !bounds.contains(x2, y2)) return false;
    // Offsets are taken from the first point, which becomes the stamp's anchor.
    const Stamp* stamp = StampFor(shape, x2 - x1, y2 - y1);
    if (!stamp || !StampFitsImage(*stamp, x1, y1)) return false;
    CopyStamp(*stamp, x1, y1, style_.penColor);
    Drawn();
    return true;
}

// Writes one laid-out line with its top-left corner at (x, top) from the line's glyph stamp, after
// filling its box with the text background when `opaque`. It needs lineHeight_ and ascent_ already
// read, and returns false when Qt must draw the line.
bool ImageCanvas::WriteStamped(const ShapedLine& shaped, int x, int top, bool opaque) {
    if (frameDepth_ == 0 || shaped.advance < 0 || shaped.asPaper) return false;
    // Room for glyphs that reach past the line's box.
    const int margin = std::max(lineHeight_, 8);
    // A text zoomed far in is large and rare: not worth a stamp.
    if ((static_cast<long long>(shaped.advance) + 2 * margin) * (lineHeight_ + 2 * margin) >
        kMaxScratchPixels)
        return false;
    // The glyph stamp is made on the first stamped write and kept in the cached line, which
    // belongs to the current font's table, so later writes of the same text in that font reuse it.
    if (!shaped.glyphs) {
        const QPoint anchor(margin, margin);
        shaped.glyphs = TakeStamp(shaped.advance + 2 * margin, lineHeight_ + 2 * margin, anchor,
                                  [&](QPainter& p) {
                                      p.setFont(style_.font);
                                      p.setPen(Qt::black);
                                      const QPointF baseline(anchor.x(), anchor.y() + ascent_);
                                      for (const QGlyphRun& run : shaped.runs)
                                          p.drawGlyphRun(baseline, run);
                                  });
    }
    // An unusable stamp, such as one from blended glyph pixels, fails here and the line goes
    // through the painter.
    if (!StampFitsImage(*shaped.glyphs, x, top)) return false;
    // The background box is the line's advance by the line height, clipped to the image, even
    // where glyphs reach past it.
    const QRect box = QRect(x, top, shaped.advance, lineHeight_) & image_.rect();
    if (opaque && !box.isEmpty()) {
        const auto c = static_cast<std::uint32_t>(style_.textBackground);
        const QRgb rgb = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        auto* pixels = reinterpret_cast<QRgb*>(image_.bits());
        const qsizetype pitch = image_.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
        for (int y = box.top(); y <= box.bottom(); ++y)
            std::fill_n(pixels + y * pitch + box.left(), box.width(), rgb);
    }
    CopyStamp(*shaped.glyphs, x, top, style_.textColor);
    return true;
}

// The corners may come in any order; the range is half-open, so right and bottom are excluded, and
// it is clamped to the image.
void ImageCanvas::InvertRectangle(int x1, int y1, int x2, int y2) {
    ClosePainter();
    int left = std::clamp(std::min(x1, x2), 0, image_.width());
    int right = std::clamp(std::max(x1, x2), 0, image_.width());
    int top = std::clamp(std::min(y1, y2), 0, image_.height());
    int bottom = std::clamp(std::max(y1, y2), 0, image_.height());
    for (int y = top; y < bottom; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
        // XOR with 0xFFFFFF flips every colour channel while the alpha is forced opaque: white
        // becomes black and 0x123456 becomes 0xEDCBA9.
        for (int x = left; x < right; ++x) line[x] = (line[x] ^ 0x00FFFFFFu) | 0xFF000000u;
    }
    Drawn();
}

void ImageCanvas::SetWritePosition(double x, double y) {
    style_.writeX = PixelOf(x);
    style_.writeY = PixelOf(y);
}

// Asking again for the current face and size keeps every font cache.
void ImageCanvas::SetFont(const std::string& face, int points) {
    if (face == fontFace_ && points == fontPoints_) return;
    style_.font = MakeFont(face, points);
    fontFace_ = face;
    fontPoints_ = points;
    // Metrics, line height and the pointer to the current font's line table all depend on the
    // font, so they are dropped and rebuilt lazily.
    metrics_.reset();
    lineHeight_ = -1;
    fontShapes_ = nullptr;
    painterHasFont_ = false;
}

const QFontMetrics& ImageCanvas::Metrics() const {
    if (!metrics_) metrics_.emplace(style_.font);
    return *metrics_;
}

// A negative line height marks the metrics as not yet read for the current font.
void ImageCanvas::ReadLineMetrics() const {
    if (lineHeight_ >= 0) return;
    lineHeight_ = Metrics().height();
    ascent_ = Metrics().ascent();
}

// Returns the cached layout of `line` in the current font, laying it out on first use. The
// returned reference is only meant to be used until the next call, since inserting into the QHash
// may rehash it.
const ImageCanvas::ShapedLine& ImageCanvas::Shaped(const QString& line) const {
    // The map's nodes do not move when other fonts are added, so this pointer stays valid until
    // the map is cleared.
    if (!fontShapes_) fontShapes_ = &shapes_[{fontFace_, fontPoints_}];
    auto it = fontShapes_->constFind(line);
    if (it != fontShapes_->constEnd()) return *it;
    // The texts of a drawing are few; a damaged one must not grow this without end.
    if (++shapeCount_ > 4096) {
        shapes_.clear();
        shapeCount_ = 1;
        fontShapes_ = &shapes_[{fontFace_, fontPoints_}];
    }
    QTextLayout layout(line, style_.font);
    layout.beginLayout();
    QTextLine text = layout.createLine();
    layout.endLayout();
    ShapedLine shaped;
    // The width comes from the font metrics even for lines written as paper writes them.
    shaped.advance = Metrics().horizontalAdvance(line);
    // A layout ends its line at a line or paragraph separator and shifts what follows some
    // control characters; paper (and the picture) write such a line whole.
    shaped.asPaper = std::any_of(line.begin(), line.end(), [](QChar c) {
        const QChar::Category category = c.category();
        return category == QChar::Other_Control || category == QChar::Separator_Line ||
               category == QChar::Separator_Paragraph;
    });
    // Glyph runs are kept only for lines without such characters; an asPaper line keeps an empty
    // run list.
    if (text.isValid() && !shaped.asPaper) {
        shaped.runs = text.glyphRuns();
        // Glyph positions are made relative to the baseline, so drawing at (x, top + ascent)
        // places the line with its top at `top`.
        const qreal baseline = text.y() + text.ascent();
        for (QGlyphRun& run : shaped.runs) {
            QList<QPointF> positions = run.positions();
            for (QPointF& at : positions) at.ry() -= baseline;
            run.setPositions(positions);
        }
    }
    return *fontShapes_->insert(line, std::move(shaped));
}

int ImageCanvas::TextHeight() const {
    ReadLineMetrics();
    return lineHeight_;
}

int ImageCanvas::TextWidth(const std::string& text) const {
    return Metrics().horizontalAdvance(QString::fromStdString(text));
}

// Writes each line of `text` from the write position, each line lineHeight_ + 2 pixels below the
// last, stamping lines inside a frame when possible and otherwise drawing them with the painter.
void ImageCanvas::WriteText(const std::string& text) {
    QString all = QString::fromStdString(text);
    // CRLF becomes one LF first, and any lone CR then becomes LF, so each kind of line break
    // starts exactly one new line.
    if (all.contains(QLatin1Char('\r'))) {
        all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        all.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }
    // Splitting keeps empty lines, so a blank line still takes up a line's height.
    const QStringList lines = all.split(QLatin1Char('\n'));
    ReadLineMetrics();
    // The background is drawn only when it is not kTransparent and its top byte is zero.
    const bool opaque = style_.textBackground != kTransparent && IsRealColorValue(style_.textBackground);
    // Wide enough for a write position at the int limits; a line that starts a whole line
    // below the image shows nothing, nor do the lines after it.
    long long y = static_cast<long long>(style_.writeY);
    const int writeX = static_cast<int>(style_.writeX);
    for (const QString& line : lines) {
        // Right of the image nothing shows, and the line's rectangle would pass the int limit.
        if (y - lineHeight_ > image_.height() || writeX >= image_.width()) break;
        // With a line height of 12 and the write position at y 100, the lines start at 100, 114
        // and 128.
        const int top = static_cast<int>(y);
        y += lineHeight_ + 2;
        const ShapedLine& shaped = Shaped(line);
        // A stamped line skips the painter entirely.
        if (WriteStamped(shaped, writeX, top, opaque)) continue;
        QPainter& p = Painter();
        UseFont(p);
        if (opaque)
            p.fillRect(QRect(writeX, top, shaped.advance, lineHeight_),
                       ToQColor(style_.textBackground));
        // The text pen replaces the line pen on the painter, so the next line drawing has to set
        // its pen again.
        p.setPen(ToQColor(style_.textColor));
        painterHasLinePen_ = false;
        const QPointF baseline(writeX, top + ascent_);
        // An asPaper line is handed to drawText whole; other lines draw their glyph runs, and an
        // asPaper line has none.
        if (shaped.asPaper) p.drawText(baseline, line);
        for (const QGlyphRun& run : shaped.runs) p.drawGlyphRun(baseline, run);
    }
    Drawn();
}

// Returns -1 for any point outside the image, otherwise the pixel packed as in FromQRgb.
std::int32_t ImageCanvas::ReadPixel(int x, int y) const {
    ClosePainter();
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return -1;
    return FromQRgb(image_.pixel(x, y));
}

// Negative sizes give an empty block. Parts of the rectangle outside the image read as white
// (0xFFFFFF in this packing), and the rest is copied row by row through the image intersection.
PixelBlock ImageCanvas::CopyRectangle(int left, int top, int width, int height) const {
    ClosePainter();
    PixelBlock block;
    block.width = std::max(width, 0);
    block.height = std::max(height, 0);
    block.pixels.assign(static_cast<std::size_t>(block.width) * block.height, 0xFFFFFF);
    const QRect inside = QRect(left, top, block.width, block.height) & image_.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image_.constScanLine(y));
        // The output row is relative to `top`, so a rectangle starting above the image leaves its
        // first rows white.
        std::int32_t* out = &block.pixels[static_cast<std::size_t>(y - top) * block.width];
        for (int x = inside.left(); x <= inside.right(); ++x) out[x - left] = FromQRgb(line[x]);
    }
    return block;
}

// Each pixel is converted from the block's packing to QRgb and written straight into the image's
// scan lines.
void ImageCanvas::DrawPixels(const PixelBlock& block, int x, int y) {
    ClosePainter();
    const QRect inside = QRect(x, y, block.width, block.height) & image_.rect();
    for (int row = inside.top(); row <= inside.bottom(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(row));
        for (int col = inside.left(); col <= inside.right(); ++col) {
            // Block coordinates are offsets from the block's top-left corner placed at (x, y).
            const auto c = static_cast<std::uint32_t>(block.At(col - x, row - y));
            line[col] = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        }
    }
    Drawn();
}

// Uses its own short-lived painter, so an open frame painter is closed first.
void ImageCanvas::DrawImage(const QImage& image, int x, int y) {
    ClosePainter();
    QPainter p(&image_);
    // Source mode copies the image's pixels as they are instead of blending them onto the picture.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(x, y, image);
    p.end();
    Drawn();
}

// Notifies immediately even inside a frame, since the pointer is not part of the frame's drawing.
void ImageCanvas::SetPointerShape(PointerShape shape) {
    pointer_ = shape;
    Changed();
}

// Sizes below 1 become 1 as in the constructor; an unchanged size keeps the image and sends no
// notice.
void ImageCanvas::Resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == image_.width() && height == image_.height()) return;
    ClosePainter();
    QImage next(width, height, QImage::Format_RGB32);
    next.setDotsPerMeterX(3780);
    next.setDotsPerMeterY(3780);
    next.fill(Qt::white);
    // The old picture is drawn at the top-left, so shrinking crops the right and bottom and
    // growing adds white there.
    QPainter p(&next);
    p.drawImage(0, 0, image_);
    p.end();
    image_ = std::move(next);
    // Notifies at once, even inside a frame.
    Changed();
}

}  // namespace kandrel
