/*
 * Encodes each planned piece's id as a Code 128 symbol through Zint's vector output and paints one
 * label per piece onto a PDF whose pages are the label stock's page size. LabelSheetPdf encodes
 * every barcode before opening the PDF, so one id that cannot be encoded stops the sheet before
 * anything is drawn. It then walks the pieces in plan order, takes each label's page and position
 * from PlaceOfLabel, and adds pages until it reaches that page. DrawLabel lays out in millimetres
 * and converts to device units with a single scale factor.
 */
#include "shop/label_sheet.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <memory>
#include <zint.h>

#include "document/safe_write.h"

namespace kandrel {

namespace {

// Converts UTF-8 std::string text to QString for every Qt call in this file.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Code 128 wants ten modules of white either side; the label's margin gives more.
constexpr double kQuietModules = 10;
// Narrow enough for the longest ids on the smallest label, wide enough for any scanner.
constexpr double kMaxModuleMm = 0.5;
// Inset in mm between the label's edges and its text lines, and between the bottom edge and the
// barcode's id line.
constexpr double kPaddingMm = 1.5;

// Lets unique_ptr free the Zint symbol on every return path of EncodeCode128, the failure paths
// included.
struct SymbolDeleter {
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

// Draws `text` in the box, shrunk with an ellipsis when it is wider.
void Text(QPainter& painter, const QRectF& box, const std::string& text, int flags) {
    // Measures with the painter's current font, so callers must set the font before calling; the
    // box width is truncated to whole device pixels.
    const QString elided =
        painter.fontMetrics().elidedText(Q(text), Qt::ElideRight, static_cast<int>(box.width()));
    painter.drawText(box, flags | Qt::AlignVCenter, elided);
}

// Stacks four text lines from the top, then the bars, then the id. A box at least 45 mm high uses
// 12/9 pt, otherwise 9/7 pt. For a 50 mm box the lines are 5.4, 5.4, 4.05 and 4.05 mm, so y ends
// 20.4 mm below the top. The bars then start at 21.2 mm and are 50 − 1.5 − 3.6 − 21.2 = 23.7 mm
// tall.
void DrawLabel(QPainter& painter, const LabelContent& label, const Code128Bars& code,
               const QRectF& boxMm, double perMm) {
    auto px = [perMm](double mm) { return mm * perMm; };
    const double big = boxMm.height() >= 45 ? 12 : 9, small = boxMm.height() >= 45 ? 9 : 7;
    const double lineBig = big * 0.45, lineSmall = small * 0.45;  // mm per line
    const double left = boxMm.left() + kPaddingMm, width = boxMm.width() - 2 * kPaddingMm;
    double y = boxMm.top() + kPaddingMm;
    // Each call sets its own font, draws inside a box `height` mm tall at the running y, and moves
    // y down by that height.
    auto line = [&](const std::string& text, double points, double height, bool bold,
                    const std::string& right = {}) {
        QFont font(QStringLiteral("宋体"));
        font.setPointSizeF(points);
        font.setBold(bold);
        painter.setFont(font);
        const QRectF box(px(left), px(y), px(width), px(height));
        if (!right.empty()) {
            // Measured after the font is set, with 1 mm extra, so the left text's ellipsis stops
            // short of the right-hand text.
            const double rightWidth = painter.fontMetrics().horizontalAdvance(Q(right)) + px(1);
            Text(painter, box, right, Qt::AlignRight);
            Text(painter, box.adjusted(0, 0, -rightWidth, 0), text, Qt::AlignLeft);
        } else {
            Text(painter, box, text, Qt::AlignLeft);
        }
        y += height;
    };
    // The first line carries the place on the left and the count flush right.
    line(label.place, big, lineBig, true, label.count);
    line(label.cut, big, lineBig, true);
    line(label.profile, small, lineSmall, false);
    line(label.bar, small, lineSmall, false);

    // The barcode takes what is left above its id's line, centred.
    const double idHeight = small * 0.4;
    // 0.8 mm of white between the last text line and the bars.
    const double barTop = y + 0.8;
    const double barHeight = boxMm.bottom() - kPaddingMm - idHeight - barTop;
    // Ten quiet modules are reserved on each side within the padded width, capped at 0.5 mm per
    // module. For 47 mm and 90 modules that is 47 / 110 ≈ 0.427 mm; for 60 modules 47 / 80 =
    // 0.5875, which is capped to 0.5.
    const double module = std::min(kMaxModuleMm, width / (code.modules + 2 * kQuietModules));
    // Centres the symbol on the whole box width, not only the padded width.
    const double barLeft = boxMm.left() + (boxMm.width() - module * code.modules) / 2;
    painter.save();
    // Bars are drawn without antialiasing so their edges stay hard; save/restore puts the hint
    // back for the text.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const auto& [x, w] : code.bars)
        painter.fillRect(QRectF(px(barLeft + x * module), px(barTop), px(w * module), px(barHeight)),
                         Qt::black);
    painter.restore();
    // The id is set in a monospace font across the full box width, just under the bars.
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPointSizeF(small);
    painter.setFont(font);
    painter.drawText(QRectF(px(boxMm.left()), px(barTop + barHeight), px(boxMm.width()), px(idHeight)),
                     Qt::AlignHCenter | Qt::AlignVCenter, Q(label.barcode));
}

}  // namespace

// Asks Zint for vector output with no human-readable text and no quiet zones. It then rescales
// every rectangle into modules from the leftmost bar. For example, widths 2, 4 and 6 give a unit
// of 2, so a bar at x = 10, width 4, with the leftmost at 6 becomes (2, 2). The module count is
// (right − left) / unit.
std::optional<Code128Bars> EncodeCode128(const std::string& text, std::string* error) {
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol) {
        if (error) *error = "条码库无法启动";
        return std::nullopt;
    }
    symbol->symbology = BARCODE_CODE128;
    symbol->show_hrt = 0;
    symbol->output_options |= BARCODE_NO_QUIET_ZONES;
    const int result = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char*>(text.data()),
        static_cast<int>(text.size()), 0);
    // Zint warnings rank below ZINT_ERROR and are accepted; a symbol with no rectangles gives
    // nothing to draw and is refused.
    if (result >= ZINT_ERROR || !symbol->vector || !symbol->vector->rectangles) {
        if (error) *error = "无法为“" + text + "”生成条码：" + symbol->errtxt;
        return std::nullopt;
    }
    // Zint's units are a multiple of the module; every Code 128 symbol has a bar one module
    // wide, which gives the multiple.
    double unit = 0;
    for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next)
        unit = unit == 0 ? r->width : std::min<double>(unit, r->width);
    Code128Bars code;
    // Starting from the symbol's full width ensures any rectangle's x replaces it.
    double left = symbol->vector->width;
    for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next)
        left = std::min<double>(left, r->x);
    double right = 0;
    for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next) {
        code.bars.emplace_back((r->x - left) / unit, r->width / unit);
        right = std::max<double>(right, r->x + r->width);
    }
    code.modules = (right - left) / unit;
    return code;
}

// Returns empty bytes on any failure; callers treat empty as failure and read *error.
std::string LabelSheetPdf(const ShopPlan& plan, const LabelStock& stock, std::string* error) {
    const int total = static_cast<int>(plan.pieces.size());
    std::vector<Code128Bars> codes;
    for (const PlannedPiece& piece : plan.pieces) {
        std::optional<Code128Bars> code = EncodeCode128(piece.id, error);
        if (!code) return {};
        codes.push_back(std::move(*code));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        // At 1200 dpi, perMm below is 1200 / 25.4 ≈ 47.24 device units per millimetre.
        pdf.setResolution(1200);
        pdf.setPageLayout(QPageLayout(
            QPageSize(QSizeF(stock.pageWidth, stock.pageHeight), QPageSize::Millimeter),
            QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        const std::string title = "标签 " + OrderTitle(plan.order);
        pdf.setTitle(Q(title));
        pdf.setCreator(QStringLiteral("Kandrel_CAD"));
        QPainter painter;
        if (!painter.begin(&pdf)) {
            *error = "无法生成标签 PDF";
            return {};
        }
        painter.setRenderHint(QPainter::TextAntialiasing);
        const double perMm = pdf.resolution() / 25.4;
        int page = 0;
        for (int i = 0; i < total; ++i) {
            const LabelPlace place = PlaceOfLabel(stock, i);
            // Adds new pages until the counter reaches this label's page; labels on the current
            // page add none.
            for (; page < place.page; ++page) pdf.newPage();
            DrawLabel(painter, ContentOfLabel(plan.pieces[i], total, plan.order), codes[i],
                      QRectF(place.x, place.y, stock.width, stock.height), perMm);
        }
        if (!painter.end()) {
            *error = "无法生成标签 PDF";
            return {};
        }
    }
    return bytes.toStdString();
}

std::string WriteLabelSheet(const ShopPlan& plan, const LabelStock& stock, const std::string& path) {
    // With no planned pieces, the user gets a message and no file is written.
    if (plan.pieces.empty()) return "没有可打印标签的下料：请在“门窗特性”中为门窗指定系列。";
    std::string error;
    const std::string bytes = LabelSheetPdf(plan, stock, &error);
    if (bytes.empty()) return error;
    const WriteOutcome outcome = WriteFileSafely(path, bytes);
    // An empty string means the file was written.
    return outcome.written ? std::string() : "无法写入“" + path + "”：" + outcome.reason;
}

}  // namespace kandrel
