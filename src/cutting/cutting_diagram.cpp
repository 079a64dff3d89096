// The cutting diagram painter.
#include "cutting/cutting_diagram.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

#include "cutting/plan_output.h"
#include "document/number_text.h"

namespace kandrel {

namespace {

// Paints cutting plans with QPainter. Each pattern in [first, last) gets a caption, a bar scaled
// so that the longest stock in the plan spans the width, its mark lines and a gap, and the totals
// text comes last. CuttingDiagramHeight adds up the same fixed pixel heights that
// PaintCuttingDiagram moves down by, so an image sized by it fits the painting exactly. Any change
// to a height constant or a layout step must be made in both places.
constexpr int kCaption = 20, kBar = 30, kGap = 12, kTotals = 26, kMargin = 8, kMarkLine = 16;

const QColor kPieceFill(0xCF, 0xE2, 0xF3), kPieceEdge(0x2F, 0x55, 0x97), kKerf(0xC0, 0x39, 0x2B),
    kTrim(0x80, 0x80, 0x80), kRemnant(0x8F, 0xD1, 0x8F), kScrap(0x70, 0x70, 0x70);

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// Each distinct length is listed once, in order of first appearance. For pieces 1500, 1500, 800
// with a mark only for 1500, the result is one line for 1500. Lengths with no mark or an empty
// mark give no line, and empty marks give an empty result.
std::vector<std::string> PatternMarkLines(const BarPattern& pattern, const PieceMarks& marks) {
    std::vector<std::string> lines;
    if (marks.empty()) return lines;
    std::vector<long long> seen;
    for (long long length : pattern.pieces) {
        if (std::find(seen.begin(), seen.end(), length) != seen.end()) continue;
        seen.push_back(length);
        auto mark = marks.find(length);
        if (mark != marks.end() && !mark->second.empty())
            lines.push_back(MillimetreText(length) + "：" + mark->second);
    }
    return lines;
}

int CuttingDiagramHeight(const CuttingPlan& plan, const PieceMarks& marks, size_t first,
                         size_t last, bool withTotals) {
    // One margin above the first caption and one below the totals, or below the last gap when
    // there are no totals.
    int height = kMargin + (withTotals ? kTotals : 0) + kMargin;
    // A last beyond the plan's patterns is clamped. When first is not below last, the height is
    // only the margins and totals.
    for (size_t k = first; k < last && k < plan.patterns.size(); ++k)
        height += kCaption + kBar + kGap +
                  kMarkLine * static_cast<int>(PatternMarkLines(plan.patterns[k], marks).size());
    return height;
}

std::string PlanTotalsText(const CuttingPlan& plan) {
    PlanTotals totals = TotalsOf(plan);
    return "共用" + FormatInt(plan.bars) + "根原材料，利用率" +
           FormatFixed(totals.utilisation * 100, 1) + "%，废料" + MillimetreText(totals.scrap) +
           "mm，余料" + MillimetreText(totals.remnants) + "mm（" + FormatInt(totals.remnantCount) +
           "根）";
}

void PaintCuttingDiagram(QPainter& painter, int width, const CuttingRequest& request,
                         const CuttingPlan& plan, const PieceMarks& marks, size_t first,
                         size_t last, bool withTotals) {
    painter.save();
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    // Starts at 1 so the scale never divides by zero on an empty plan or zero-length stock. For
    // example, width 616 and longest stock 6000 give (616 - 16) / 6000 = 0.1 pixel per unit.
    long long longest = 1;
    for (const BarPattern& p : plan.patterns) longest = std::max(longest, p.stockLength);
    const double scale = static_cast<double>(width - 2 * kMargin) / longest;
    auto x = [&](long long tenths) { return kMargin + tenths * scale; };

    int top = kMargin;
    for (size_t k = first; k < last && k < plan.patterns.size(); ++k) {
        const BarPattern& p = plan.patterns[k];
        painter.setPen(Qt::black);
        painter.drawText(QRectF(kMargin, top, width - 2 * kMargin, kCaption),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         Q(FormatInt(static_cast<long long>(k) + 1) + "# 原材料" +
                           MillimetreText(p.stockLength) + "  ×" + FormatInt(p.count) + "根"));
        const double barTop = top + kCaption;
        auto segment = [&](long long from, long long length, const QBrush& brush,
                           const QColor& edge) {
            // At least one pixel wide, so a kerf or piece too short for the scale still shows.
            QRectF box(x(from), barTop, std::max(1.0, length * scale), kBar);
            painter.fillRect(box, brush);
            painter.setPen(edge);
            painter.drawRect(box);
            return box;
        };
        // The cursor walks the bar from the left: the end trim, then each piece with a kerf before
        // every piece but the first.
        long long at = 0;
        if (request.trim > 0) {
            segment(at, request.trim, kTrim, kTrim);
            at += request.trim;
        }
        for (size_t i = 0; i < p.pieces.size(); ++i) {
            if (i > 0) {
                segment(at, request.kerf, kKerf, kKerf);
                at += request.kerf;
            }
            QRectF box = segment(at, p.pieces[i], kPieceFill, kPieceEdge);
            QString label = Q(MillimetreText(p.pieces[i]));
            // A label is drawn only where it fits with two pixels to spare on each side; otherwise
            // the segment stays unlabelled.
            if (metrics.horizontalAdvance(label) + 4 <= box.width()) {
                painter.setPen(Qt::black);
                painter.drawText(box, Qt::AlignCenter, label);
            }
            at += p.pieces[i];
        }
        const long long offcut = p.remnant + p.scrap;
        if (offcut > 0) {
            // The kerf after the last piece is clipped so that it never runs past the stock end.
            segment(at, std::min(request.kerf, p.stockLength - at), kKerf, kKerf);
            // The offcut is placed flush against the right end of the bar, wherever the pieces and
            // kerfs ended.
            at = p.stockLength - offcut;
            // Any remnant colours the whole offcut, scrap included, green and labels it with the
            // combined length. Only an offcut with no remnant is drawn hatched as scrap.
            QRectF box = p.remnant > 0 ? segment(at, offcut, kRemnant, kRemnant.darker(150))
                                       : segment(at, offcut, QBrush(kScrap, Qt::BDiagPattern),
                                                 kScrap);
            QString label = Q((p.remnant > 0 ? "余" : "废") + MillimetreText(offcut));
            if (metrics.horizontalAdvance(label) + 4 <= box.width()) {
                painter.setPen(Qt::black);
                painter.drawText(box, Qt::AlignCenter, label);
            }
        }
        // The bar's outline to scale, so a short stock size shows as short.
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        // Drawn without a brush after the segments so that it frames them rather than covering
        // them.
        painter.drawRect(QRectF(x(0), barTop, p.stockLength * scale, kBar));
        top += kCaption + kBar;
        // A long list of places is cut short on the picture; the report header keeps it whole.
        painter.setPen(Qt::black);
        for (const std::string& line : PatternMarkLines(p, marks)) {
            painter.drawText(QRectF(kMargin, top + 2, width - 2 * kMargin, kMarkLine),
                             Qt::AlignLeft | Qt::AlignVCenter,
                             metrics.elidedText(Q(line), Qt::ElideRight, width - 2 * kMargin));
            top += kMarkLine;
        }
        top += kGap;
    }
    if (withTotals) {
        painter.setPen(Qt::black);
        painter.drawText(QRectF(kMargin, top, width - 2 * kMargin, kTotals),
                         Qt::AlignLeft | Qt::AlignVCenter, Q(PlanTotalsText(plan)));
    }
    // Restores the caller's pen, brush and font, so the window or printer painter is left as it
    // was passed in.
    painter.restore();
}

QImage CuttingDiagramImage(const CuttingRequest& request, const CuttingPlan& plan,
                           const PieceMarks& marks, int width, size_t first, size_t last,
                           bool withTotals) {
    // Sized by the same height function the painter follows, so the bottom margin is the last row
    // of pixels.
    QImage image(width, CuttingDiagramHeight(plan, marks, first, last, withTotals),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintCuttingDiagram(painter, width, request, plan, marks, first, last, withTotals);
    // Ends painting before the image is returned, so the image is complete and no longer held by
    // the painter.
    painter.end();
    return image;
}

}  // namespace kandrel
