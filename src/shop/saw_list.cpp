/*
 * Turns a cutting plan into a saw list, either as CSV rows for every planned piece or as an A4 PDF
 * table drawn with QPainter. SawListRows feeds the CSV; the PDF walks plan.barList, and each bar's
 * firstPiece and pieceCount pick out its run of plan.pieces. WriteSawList chooses the format from
 * the path's extension and writes the bytes through WriteFileSafely.
 */
#include "shop/saw_list.h"

#include <QBuffer>
#include <QDate>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "document/number_text.h"
#include "document/safe_write.h"

namespace kandrel {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string Mm(double v) { return FormatReal(RoundHalfAway(v, 1)); }

std::string CsvField(const std::string& f) {
    // Fields with a comma, quote or line break are quoted, with inner quotes doubled.
    if (f.find_first_of(",\"\r\n") == std::string::npos) return f;
    std::string out = "\"";
    for (char c : f) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

bool EndsWithPdf(const std::string& path) {
    if (path.size() < 4) return false;
    std::string suffix = path.substr(path.size() - 4);
    // ASCII-only lowering, so .PDF matches as well.
    for (char& c : suffix) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return suffix == ".pdf";
}

// The printed table: fewer columns than the CSV, a bar's own cells only on its first row.
struct PrintedColumn {
    const char* title;
    double width;  // mm
};
// The widths sum to 186 mm, the A4 width of 210 mm less the two 12 mm margins.
constexpr PrintedColumn kPrinted[] = {
    {"根号", 11}, {"型材", 24}, {"颜色", 14}, {"料长", 14}, {"方案", 10}, {"序号", 11},
    {"起点", 14}, {"长度", 16}, {"角度", 18}, {"门窗 部位", 30}, {"件号", 24},
};

}  // namespace

std::vector<std::vector<std::string>> SawListRows(const ShopPlan& plan) {
    std::vector<std::vector<std::string>> rows = {
        {"序号", "件号", "系列", "型材", "颜色", "根号", "方案", "料长(mm)", "起点(mm)",
         "长度(mm)", "角度1", "角度2", "门窗", "部位"}};
    for (const PlannedPiece& p : plan.pieces)
        rows.push_back({FormatInt(p.number), p.id, p.series, p.profile, p.color, FormatInt(p.bar),
                        FormatInt(p.pattern) + "#", Mm(p.stockLength), Mm(p.offset), Mm(p.length),
                        FormatInt(p.angle), FormatInt(p.angle2), p.unit, p.position});
    return rows;
}

std::string SawListCsv(const ShopPlan& plan) {
    // Byte-order mark first, then each row ends with CRLF.
    std::string out = "\xEF\xBB\xBF";
    for (const std::vector<std::string>& row : SawListRows(plan)) {
        for (std::size_t i = 0; i < row.size(); ++i) out += (i ? "," : "") + CsvField(row[i]);
        out += "\r\n";
    }
    return out;
}

std::string SawListPdf(const ShopPlan& plan, std::string* error) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        // 600 dots per inch; every coordinate below is in these dots.
        pdf.setResolution(600);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter));
        pdf.setTitle(Q("锯切单 " + OrderTitle(plan.order)));
        pdf.setCreator(QStringLiteral("Kandrel_CAD"));
        QPainter painter;
        if (!painter.begin(&pdf)) {
            *error = "无法生成锯切单 PDF";
            return {};
        }
        // Millimetres to dots: 600 / 25.4, about 23.6 per mm, so a 5.2 mm row is about 123 dots.
        const double perMm = pdf.resolution() / 25.4;
        const double pageHeight = pdf.height();
        const double rowHeight = 5.2 * perMm;
        // Drawing position down the current page, reset to 0 on every new page.
        double y = 0;
        auto font = [&painter](double points, bool bold) {
            QFont f(QStringLiteral("宋体"));
            f.setPointSizeF(points);
            f.setBold(bold);
            painter.setFont(f);
        };
        auto line = [&](const std::string& text, double points, bool bold, Qt::Alignment align) {
            font(points, bold);
            const double height = points * 0.55 * perMm;
            painter.drawText(QRectF(0, y, pdf.width(), height), align | Qt::AlignVCenter, Q(text));
            y += height;
        };
        // A grey row of column titles, drawn again at the top of every new page.
        auto headerRow = [&] {
            font(8, true);
            double x = 0;
            for (const PrintedColumn& c : kPrinted) {
                const QRectF cell(x, y, c.width * perMm, rowHeight);
                painter.fillRect(cell, QColor(225, 225, 225));
                painter.drawRect(cell);
                painter.drawText(cell, Qt::AlignCenter, QString::fromUtf8(c.title));
                x += c.width * perMm;
            }
            y += rowHeight;
        };

        line("锯切单", 16, true, Qt::AlignHCenter);
        y += 1.5 * perMm;
        if (const std::string order = OrderLine(plan.order); !order.empty())
            line(order, 9, false, Qt::AlignLeft);
        line("锯口 " + Mm(plan.bars.kerf) + " mm  端头切除 " + Mm(plan.bars.trim) + " mm  共 " +
                 FormatInt(static_cast<long long>(plan.barList.size())) + " 根 " +
                 FormatInt(static_cast<long long>(plan.pieces.size())) + " 件  起点自料头量起  " +
                 QDate::currentDate().toString(Qt::ISODate).toStdString(),
             9, false, Qt::AlignLeft);
        for (const std::string& problem : plan.problems) line("未排料：" + problem, 9, false, Qt::AlignLeft);
        y += 2 * perMm;
        headerRow();

        for (const PlannedBar& bar : plan.barList) {
            // A bar starts on the page it fits on whole, when it fits on one.
            const double need = rowHeight * bar.pieceCount;
            // A 4-piece bar needs 20.8 mm and moves to a new page when less is left. The need is
            // capped at half a page, so a bar too tall for any page starts once half a page is
            // free and breaks inside.
            if (y + std::min(need, pageHeight / 2) > pageHeight) {
                pdf.newPage();
                y = 0;
                headerRow();
            }
            font(8, false);
            for (int k = 0; k < bar.pieceCount; ++k) {
                // A row that would run past the bottom moves to a new page under a fresh header.
                if (y + rowHeight > pageHeight) {
                    pdf.newPage();
                    y = 0;
                    headerRow();
                    // headerRow leaves the bold font set, so the body font is set again.
                    font(8, false);
                }
                const PlannedPiece& p = plan.pieces[static_cast<std::size_t>(bar.firstPiece + k)];
                const bool first = k == 0;
                // Bar number, profile, colour, stock length and pattern appear only on the bar's
                // first row, even when the bar continues on another page.
                const std::string cells[] = {
                    first ? FormatInt(bar.bar) : "",
                    first ? p.profile : "",
                    first ? p.color : "",
                    first ? Mm(bar.stockLength) : "",
                    first ? FormatInt(bar.pattern) + "#" : "",
                    FormatInt(p.number),
                    Mm(p.offset),
                    Mm(p.length),
                    FormatInt(p.angle) + "°/" + FormatInt(p.angle2) + "°",
                    p.position.empty() ? p.unit : p.unit + " " + p.position,
                    p.id,
                };
                double x = 0;
                for (std::size_t c = 0; c < std::size(kPrinted); ++c) {
                    const QRectF cell(x, y, kPrinted[c].width * perMm, rowHeight);
                    painter.drawRect(cell);
                    // Cells keep 0.8 mm free on each side; text too long is cut to that width with
                    // an ellipsis.
                    const QRectF inside = cell.adjusted(0.8 * perMm, 0, -0.8 * perMm, 0);
                    painter.drawText(inside, Qt::AlignLeft | Qt::AlignVCenter,
                                     painter.fontMetrics().elidedText(
                                         Q(cells[c]), Qt::ElideRight, static_cast<int>(inside.width())));
                    x += kPrinted[c].width * perMm;
                }
                y += rowHeight;
            }
            // What is left of the bar, under its last cut, and a heavier line before the next.
            font(7, false);
            // A positive remnant is shown as 余料, otherwise the scrap as 废料; nothing is drawn when
            // both are zero or the page has no room.
            const double leftover = bar.remnant > 0 ? bar.remnant : bar.scrap;
            if (leftover > 0 && y + rowHeight * 0.8 <= pageHeight) {
                painter.drawText(QRectF(0, y, pdf.width(), rowHeight * 0.8), Qt::AlignRight | Qt::AlignVCenter,
                                 Q((bar.remnant > 0 ? "余料 " : "废料 ") + Mm(leftover) + " mm"));
            }
            painter.save();
            painter.setPen(QPen(Qt::black, 0.5 * perMm));
            painter.drawLine(QPointF(0, y), QPointF(pdf.width(), y));
            painter.restore();
            // The step is taken even when no leftover was drawn, so bars stay evenly spaced.
            y += rowHeight * 0.8;
        }
        // Ending the painter completes the PDF; if that fails, nothing is returned.
        if (!painter.end()) {
            *error = "无法生成锯切单 PDF";
            return {};
        }
    }
    // The writer's lifetime ends with the block above, before the bytes are copied out.
    return bytes.toStdString();
}

std::string WriteSawList(const ShopPlan& plan, const std::string& path) {
    // A plan with no pieces is refused before any file is touched.
    if (plan.pieces.empty()) return "没有可锯切的下料：请在“门窗特性”中为门窗指定系列。";
    std::string error;
    const std::string bytes = EndsWithPdf(path) ? SawListPdf(plan, &error) : SawListCsv(plan);
    // Only the PDF can come back empty, since the CSV always starts with the byte-order mark.
    if (bytes.empty()) return error;
    const WriteOutcome outcome = WriteFileSafely(path, bytes);
    return outcome.written ? std::string() : "无法写入“" + path + "”：" + outcome.reason;
}

}  // namespace kandrel
