/*
 * Renders the drawing onto paper-sized outputs (PDF, PNG, SVG) and moves the produced bytes to
 * memory or to a file. PaperDrawing first measures the drawing at a given scale with a canvas that
 * has no painter, then draws it for real into a painter. Each output picks its scale with
 * ChosenScale, scales the painter to millimetres and calls PlaceDrawing so that the measured
 * bounds land at a chosen corner. Streamed outputs hand pieces to a ByteSink: Collect gathers the
 * pieces into memory, and StreamToFile appends them to a SafeFileStream and puts the file in place
 * only at the end.
 */
#include "output/drawing_export.h"

#include "document/safe_write.h"

#include <QBuffer>
#include <QDate>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>

#include "output/drawing_picture.h"
#include "output/order_block.h"
#include "output/svg_stream.h"
#include "document/number_text.h"
#include "document/safe_write.h"
#include "render/drawing_renderer.h"

namespace kandrel {

namespace {

// The drawing's millimetres on paper at 1:scale, in paper pixels of 1/96 inch.
ViewTransform PaperView(double scale) { return {scale * kPaperPixelMm, 0, 0}; }

// Pictures larger than this are refused rather than risk running out of memory.
constexpr long long kMaxPicturePixelCount = 200'000'000;
// Checked on each side on its own, in addition to the total pixel count; at 300 dpi, 30000 pixels
// is about 2540 mm.
constexpr int kMaxPictureSidePx = 30000;
// White border around PNG and SVG pictures, added on every side.
constexpr double kPictureMarginMm = 5.0;

// Any paper other than A3 is treated as A4.
QPageSize QtPageSize(const ExportOptions& o) {
    return QPageSize(o.paper == PaperSize::A3 ? QPageSize::A3 : QPageSize::A4);
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Places the drawing's pixels with their bounds' corner at `cornerMm`, painter units being mm.
void PlaceDrawing(QPainter& painter, const PaperDrawing& drawing, QPointF cornerMm) {
    // The painter must already be in millimetres. The corner is moved in mm, the scale then
    // switches to paper pixels, and the bounds' top-left is subtracted in pixels. Swapping the two
    // translations would offset the drawing by the wrong units.
    painter.translate(cornerMm);
    painter.scale(kPaperPixelMm, kPaperPixelMm);
    painter.translate(-drawing.Bounds().topLeft());
}

// Works in device units: every mm rectangle goes through perMm, so it must run before the painter
// is scaled to millimetres. It draws the page border inset by the margin, then a two-row title
// block in the lower-right corner.
void DrawTitleBlock(QPainter& painter, const DrawingToExport& drawing,
                    const ExportOptions& options, int scale, double perMm) {
    const QSizeF page = PageSizeMm(options);
    const QRectF block(page.width() - kPageMarginMm - kTitleBlockWidthMm,
                       page.height() - kPageMarginMm - kTitleBlockHeightMm, kTitleBlockWidthMm,
                       kTitleBlockHeightMm);
    auto mm = [perMm](QRectF r) {
        return QRectF(r.x() * perMm, r.y() * perMm, r.width() * perMm, r.height() * perMm);
    };
    painter.save();
    // The line width is 0.35 mm, turned into device units.
    painter.setPen(QPen(Qt::black, 0.35 * perMm));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(mm(QRectF(kPageMarginMm, kPageMarginMm, page.width() - 2 * kPageMarginMm,
                               page.height() - 2 * kPageMarginMm)));
    painter.drawRect(mm(block));
    const double half = kTitleBlockHeightMm / 2;
    painter.drawLine(QPointF(block.left(), block.top() + half) * perMm,
                     QPointF(block.right(), block.top() + half) * perMm);
    QFont font(QStringLiteral("宋体"));
    font.setPointSizeF(10);
    painter.setFont(font);
    const QString name = drawing.name.empty() ? QStringLiteral("未命名") : Q(drawing.name);
    // The text is inset 2 mm from the block's left edge and kept 2 mm clear of its right edge.
    const QRectF row1(block.left() + 2, block.top(), block.width() - 4, half);
    painter.drawText(mm(row1), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("图名：") + name);
    font.setPointSizeF(8);
    painter.setFont(font);
    const QRectF row2(block.left() + 2, block.top() + half, block.width() - 4, half);
    const QString line2 = QStringLiteral("比例 1:%1    %2    单位：毫米    %3")
                              .arg(scale)
                              .arg(Q(PaperName(options)))
                              .arg(QDate::currentDate().toString(Qt::ISODate));
    painter.drawText(mm(row2), Qt::AlignVCenter | Qt::AlignLeft, line2);
    DrawOrderBlock(painter, ReadOrderData(drawing.table), block, perMm);
    // Undoes the pen, brush and font changes so the drawing that follows starts from the caller's
    // state.
    painter.restore();
}

}  // namespace

PaperDrawing::PaperDrawing(const DrawingToExport& drawing, double scale)
    : table_(drawing.table), view_(PaperView(scale)), letterMode_(drawing.letterMode), scale_(scale) {
    // A 1×1 canvas with no painter only records how far the rendering reaches; nothing is painted.
    PaperCanvas measure(nullptr, 1, 1, kPaperPixelMm);
    RenderDrawing(table_, view_, letterMode_, measure);
    // Room for the widest pen's half width.
    const double pen = PaperCanvas::WeightMillimetres(LineKind::Frame) / kPaperPixelMm;
    bounds_ = measure.Bounds().adjusted(-pen, -pen, pen, pen);
}

void PaperDrawing::Draw(QPainter& painter) const {
    // Sized from the origin to just past the bounds' right and bottom, so the whole measured
    // drawing fits on the canvas.
    PaperCanvas canvas(&painter, TruncToInt(bounds_.right()) + 1,
                       TruncToInt(bounds_.bottom()) + 1, kPaperPixelMm);
    RenderDrawing(table_, view_, letterMode_, canvas);
}

QSizeF PageSizeMm(const ExportOptions& options) {
    QSizeF size = QtPageSize(options).size(QPageSize::Millimeter);
    // Landscape swaps width and height, so A4 becomes 297×210 mm.
    return options.landscape ? size.transposed() : size;
}

QRectF DrawingAreaMm(const ExportOptions& options) {
    const QSizeF page = PageSizeMm(options);
    const double inner = 2;  // clear of the border line
    // The title block's height comes off the bottom only, so the drawing sits above it across the
    // full inner width.
    return QRectF(kPageMarginMm + inner, kPageMarginMm + inner,
                  page.width() - 2 * (kPageMarginMm + inner),
                  page.height() - 2 * (kPageMarginMm + inner) - kTitleBlockHeightMm);
}

// Worked example: a 4000 mm wide drawing in a 200 mm area gives n1 = 20. If it measures w1 = 220
// mm at 1:20 and w2 = 115 mm at 1:40, then a = 40·105 = 4200 and b = 2·115 − 220 = 10. N =
// 4200/(200 − 10) ≈ 22.1 is rounded up to 1:23. The larger N of the two axes wins.
int FitScale(const DrawingToExport& drawing, QSizeF areaMm) {
    // The geometry shrinks as 1/N while symbols, arrows and labels keep their paper size, so
    // the size on paper is a / N + b on each axis; two measurements give a and b.
    const DrawingExtent e = ComputeDrawingExtent(drawing.table);
    const double realW = e.maxX - e.minX, realH = e.maxY - e.minY;
    double n1 = std::max({realW / areaMm.width(), realH / areaMm.height(), 1.0});
    // Zero-sized areas or non-finite extents give no usable first guess, so the scale falls back
    // to 1:1.
    if (!std::isfinite(n1)) return 1;
    const QSizeF s1 = PaperDrawing(drawing, n1).SizeMm();
    const QSizeF s2 = PaperDrawing(drawing, 2 * n1).SizeMm();
    auto needed = [n1](double w1, double w2, double area) {
        const double a = 2 * n1 * (w1 - w2), b = 2 * w2 - w1;
        // If doubling the scale does not shrink the size, no scale helps, so the smallest scale is
        // used.
        if (a <= 0) return 1.0;
        // Labels alone wider than the page: the geometry can only shrink to nothing.
        return area - b > 1 ? a / (area - b) : a;
    };
    double n = std::max(needed(s1.width(), s2.width(), areaMm.width()),
                        needed(s1.height(), s2.height(), areaMm.height()));
    // The 1e-9 tolerance stops rounding noise from bumping an exact 22 up to 23. The clamp keeps
    // the value inside the int range.
    n = std::clamp(std::ceil(n - 1e-9), 1.0, 1e9);
    return static_cast<int>(n);
}

int ChosenScale(const DrawingToExport& drawing, const ExportOptions& options) {
    // A positive scale in the options is used as given; any other value means the scale is fitted
    // to the page.
    if (options.scale > 0) return options.scale;
    return FitScale(drawing, DrawingAreaMm(options).size());
}

std::string PaperName(const ExportOptions& options) {
    return std::string(options.paper == PaperSize::A3 ? "A3" : "A4") +
           (options.landscape ? " 横向" : " 纵向");
}

ExportResult DrawingPdf(const DrawingToExport& drawing, const ExportOptions& options) {
    const int scale = ChosenScale(drawing, options);
    const PaperDrawing paper(drawing, scale);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        // At 1200 dots per inch, perMm below comes to about 47.24. The page has no margins because
        // the title block draws its own border.
        pdf.setResolution(1200);
        pdf.setPageLayout(QPageLayout(QtPageSize(options),
                                      options.landscape ? QPageLayout::Landscape
                                                        : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0)));
        pdf.setTitle(drawing.name.empty() ? QStringLiteral("未命名") : Q(drawing.name));
        pdf.setCreator(QStringLiteral("Kandrel_CAD"));
        QPainter painter;
        // Returning here leaves the block, so the writer is destroyed before the error goes back.
        if (!painter.begin(&pdf)) return {std::nullopt, "无法生成 PDF"};
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        const double perMm = pdf.resolution() / 25.4;
        // Drawn before the painter is scaled, since it takes perMm itself.
        DrawTitleBlock(painter, drawing, options, scale, perMm);
        const QRectF area = DrawingAreaMm(options);
        const QSizeF size = paper.SizeMm();
        // Centred; a drawing larger than the area at the chosen scale starts at its corner.
        const QPointF corner(area.left() + std::max(0.0, (area.width() - size.width()) / 2),
                             area.top() + std::max(0.0, (area.height() - size.height()) / 2));
        // From here on, painter units are millimetres, as PlaceDrawing requires.
        painter.scale(perMm, perMm);
        PlaceDrawing(painter, paper, corner);
        paper.Draw(painter);
        if (!painter.end()) return {std::nullopt, "无法生成 PDF"};
    }
    // Read only after the writer's scope has closed and painting has ended, so the buffer holds
    // the finished document.
    return {buffer.data(), {}};
}

ExportResult DrawingPng(const DrawingToExport& drawing, const ExportOptions& options) {
    const PaperDrawing paper(drawing, ChosenScale(drawing, options));
    // For example, 300 dpi gives about 11.81 pixels per mm.
    const double perMm = options.dpi / 25.4;
    const QSizeF mm = paper.SizeMm() + QSizeF(2 * kPictureMarginMm, 2 * kPictureMarginMm);
    const double w = std::ceil(mm.width() * perMm), h = std::ceil(mm.height() * perMm);
    // A dpi below 1 is refused here, along with any picture too wide, too tall or with too many
    // pixels overall.
    if (options.dpi < 1 || w > kMaxPictureSidePx || h > kMaxPictureSidePx ||
        w * h > double(kMaxPicturePixelCount))
        return {std::nullopt, "图片太大，请降低分辨率或比例"};
    QImage image(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGB32);
    if (image.isNull()) return {std::nullopt, "内存不足，无法生成图片"};
    // Stores the resolution in the PNG; for example, 300 dpi becomes about 11811 dots per metre.
    const int dotsPerMeter = static_cast<int>(std::lround(options.dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    {
        // The painter's scope closes before saving, so all painting is finished when the image is
        // written.
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        painter.scale(perMm, perMm);
        PlaceDrawing(painter, paper, QPointF(kPictureMarginMm, kPictureMarginMm));
        paper.Draw(painter);
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return {std::nullopt, "无法生成 PNG 图片"};
    return {buffer.data(), {}};
}

ExportResult DrawingSvg(const DrawingToExport& drawing, const ExportOptions& options) {
    return Collect([&](const ByteSink& sink) { return DrawingSvg(drawing, options, sink); });
}

std::string DrawingSvg(const DrawingToExport& drawing, const ExportOptions& options,
                       const ByteSink& sink) {
    const PaperDrawing paper(drawing, ChosenScale(drawing, options));
    // SVG is laid out at 96 pixels per inch, whatever dpi the options give.
    const double perMm = 96 / 25.4;
    const QSizeF mm = paper.SizeMm() + QSizeF(2 * kPictureMarginMm, 2 * kPictureMarginMm);
    const QSize px(static_cast<int>(std::ceil(mm.width() * perMm)),
                   static_cast<int>(std::ceil(mm.height() * perMm)));
    SvgStreamDevice svg(px, drawing.name.empty() ? QStringLiteral("未命名") : Q(drawing.name),
                        sink);
    QPainter painter;
    if (!painter.begin(&svg)) return "无法生成 SVG";
    // The white background is filled in pixel units, before the scale to millimetres.
    painter.fillRect(QRect(QPoint(0, 0), px), Qt::white);
    painter.scale(perMm, perMm);
    PlaceDrawing(painter, paper, QPointF(kPictureMarginMm, kPictureMarginMm));
    paper.Draw(painter);
    // Fails if the painter could not finish or if the device recorded a failure.
    return painter.end() && !svg.Failed() ? std::string() : std::string("无法写完 SVG");
}

// The sink here accepts every piece. When the output reports an error, the bytes gathered so far
// are dropped.
ExportResult Collect(const StreamedOutput& output) {
    QByteArray bytes;
    const std::string error = output([&bytes](std::string_view piece) {
        bytes.append(piece.data(), qsizetype(piece.size()));
        return true;
    });
    if (!error.empty()) return {std::nullopt, error};
    return {std::move(bytes), {}};
}

StreamOutcome StreamToFile(const std::string& path, const StreamedOutput& output) {
    SafeFileStream file(path);
    StreamOutcome outcome;
    bool refused = false;
    outcome.madeError = output([&](std::string_view piece) {
        // Once a piece is refused, the flag stays set: no later piece is appended, and the output
        // is told to stop each time.
        refused = refused || !file.Append(piece);
        return !refused;
    });
    // An output cut short by the file is the file's failure; one that failed by itself is never
    // put in place.
    if (!outcome.madeError.empty() && !refused) return outcome;
    // Here either no error occurred or the file caused the error. The output's message is cleared,
    // and Finish's reason, if any, is reported instead.
    outcome.madeError.clear();
    const WriteOutcome written = file.Finish();
    if (!written.written) outcome.writeReason = written.reason;
    return outcome;
}

StreamOutcome WriteWhole(const std::string& path, const ExportResult& result) {
    // Without bytes, the export's own error is returned and nothing is written.
    if (!result.bytes) return {result.error, {}};
    return {{}, WriteFileSafely(path, *result.bytes)};
}

std::string WriteFileSafely(const std::string& path, const QByteArray& bytes) {
    // Wraps the bytes in a view without copying them and keeps only the reason from the outcome.
    return WriteFileSafely(path, std::string_view(bytes.constData(), bytes.size())).reason;
}

}  // namespace kandrel
