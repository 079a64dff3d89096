// The deep plan's report.
#include "cutting/deep_report.h"

#include <QBuffer>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <atomic>
#include <climits>
#include <thread>
#include <unordered_map>

#include "cutting/cut_list_file.h"
#include "cutting/cutting_diagram.h"
#include "cutting/plan_output.h"
#include "document/number_text.h"
#include "document/safe_write.h"

namespace kandrel {

namespace {

// The diagram is drawn at this pixel width before packing.
constexpr int kPictureWidth = 1200;  // pixels; printed 15 cm wide
// The width in centimetres that AddPicture is given for each picture.
constexpr double kPictureCm = 15.5;
// Qt's PNG quality 80 is zlib's fastest level: a report's pictures come out about a quarter
// larger than at the default level, packed in a fraction of the time.
constexpr int kPngQuality = 80;

// The lines above the table, each with its font size and alignment.
struct Line {
    std::string text;
    // The font size in points.
    int points;
    bool centred;
};

// Both the .docx and the PDF use these lines, so the two reports open with the same text.
std::vector<Line> HeaderLines(const DeepReportHeader& header) {
    std::string pieces = "下料尺寸：";
    for (const auto& [length, quantity] : header.rows) {
        auto mark = header.marks.find(length);
        // Each size reads "length*quantity", with its mark in full-width brackets when there is
        // one, and is followed by a comma, the last one included; for example ("1200", "4") with
        // mark A gives "1200*4（A），".
        pieces += length + "*" + quantity +
                  (mark == header.marks.end() ? "" : "（" + mark->second + "）") + "，";
    }
    // An empty job name is printed as （未填）.
    std::string job = "工程名称：" + (header.jobName.empty() ? std::string("（未填）") : header.jobName) +
                      "  日期：" + header.date;
    return {{"型材优化切割下料表", 25, true},
            {"原材料长度：" + header.stock + "  锯口长度：" + header.kerf + "  最小交库长：" +
                 header.minReturn,
             14, false},
            {pieces, 14, false},
            {job + "  端头切除：" + header.trim, 14, false},
            {std::string(71, '-'), 10, false},
            {"切割方式如下：", 14, false}};
}

// The picture with a table of its 256 most frequent colours, which PNG packs unfiltered and
// at a byte a pixel: a third of the bytes, several times faster. A picture of more colours
// has them only in the soft edges of its text, which take the nearest colour of the table.
QImage WithColourTable(const QImage& image) {
    // Runs of one colour are long: counted a run at a time.
    std::unordered_map<QRgb, long long> counts;
    for (int y = 0; y < image.height(); ++y) {
        // Each scan line is read as QRgb, so the image must be in a 32-bit-per-pixel format.
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0, end; x < image.width(); x = end) {
            for (end = x + 1; end < image.width() && in[end] == in[x];) ++end;
            counts[in[x]] += end - x;
        }
    }
    std::vector<std::pair<long long, QRgb>> byCount;
    // Counts are negated so that the ascending sort puts the most frequent colours first; ties
    // fall back to colour value, which keeps the table the same from run to run.
    for (auto [colour, count] : counts) byCount.push_back({-count, colour});
    std::sort(byCount.begin(), byCount.end());
    QList<QRgb> table;
    for (size_t k = 0; k < std::min<size_t>(256, byCount.size()); ++k) table.push_back(byCount[k].second);
    std::unordered_map<QRgb, uchar> index;
    // Every colour found gets an index. A colour that is in the table matches itself at distance
    // 0, which stops the search early; the distance uses red, green and blue only, so alpha is
    // ignored.
    for (auto [count, colour] : byCount) {
        int nearest = 0, distance = INT_MAX;
        for (int k = 0; k < table.size() && distance > 0; ++k) {
            const int r = qRed(colour) - qRed(table[k]), g = qGreen(colour) - qGreen(table[k]),
                      b = qBlue(colour) - qBlue(table[k]);
            if (r * r + g * g + b * b < distance) {
                distance = r * r + g * g + b * b;
                nearest = k;
            }
        }
        index[colour] = static_cast<uchar>(nearest);
    }
    QImage indexed(image.size(), QImage::Format_Indexed8);
    indexed.setColorTable(table);
    for (int y = 0; y < image.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uchar* out = indexed.scanLine(y);
        // The second pass looks up each run's index once and writes it over the whole run.
        for (int x = 0, end; x < image.width(); x = end) {
            const uchar colour = index[in[x]];
            for (end = x; end < image.width() && in[end] == in[x]; ++end) out[end] = colour;
        }
    }
    return indexed;
}

// For example, 7 bars with a proven plan give "用7根 （已证明最优）".
std::string Closing(const CuttingPlan& plan) {
    std::string proof = plan.provenOptimal
                            ? "（已证明最优）"
                            : "（下界" + FormatReal(plan.lowerBound) + "，未证明最优）";
    return "用" + FormatInt(plan.bars) + "根 " + proof;
}

}  // namespace

// One header row, then one row per pattern numbered 1#, 2#, and so on. Sizes are grouped by runs
// of equal adjacent pieces, so pieces a, a, b read as a×2,b×1, while equal pieces that are not
// adjacent are listed twice.
std::vector<std::vector<std::string>> PatternTable(const CuttingPlan& plan) {
    std::vector<std::vector<std::string>> rows = {
        {"方式", "原材料", "下料尺寸", "根数", "余料", "废料"}};
    for (size_t k = 0; k < plan.patterns.size(); ++k) {
        const BarPattern& p = plan.patterns[k];
        std::string pieces;
        for (size_t i = 0; i < p.pieces.size();) {
            size_t j = i;
            while (j < p.pieces.size() && p.pieces[j] == p.pieces[i]) ++j;
            pieces += MillimetreText(p.pieces[i]) + "×" + FormatInt(static_cast<long long>(j - i)) +
                      (j < p.pieces.size() ? "," : "");
            i = j;
        }
        rows.push_back({FormatInt(static_cast<long long>(k) + 1) + "#", MillimetreText(p.stockLength),
                        pieces, FormatInt(p.count), MillimetreText(p.remnant),
                        MillimetreText(p.scrap)});
    }
    return rows;
}

void WriteDeepReport(DocxReport& document, const DeepReportHeader& header,
                     const CuttingRequest& request, const CuttingPlan& plan) {
    // Alignment and size are set before each line is typed, and a paragraph break follows each
    // line.
    for (const Line& line : HeaderLines(header)) {
        document.SetAlignment(line.centred ? ParagraphAlignment::Centre : ParagraphAlignment::Left);
        document.SetFontSize(line.points);
        document.TypeText(line.text);
        document.NewParagraph();
    }
    document.AddTable(PatternTable(plan));
    const PieceMarks marks = MarksByTenths(header.marks);
    // This is a ceiling division: 25 patterns give 3 pictures, covering patterns 0–11, 12–23 and
    // 24. The final flag is true only for the picture that holds the last pattern.
    const size_t count = (plan.patterns.size() + kPatternsPerPicture - 1) / kPatternsPerPicture;
    std::vector<QByteArray> pngs(count);
    std::vector<QSize> sizes(count);
    // Packing a picture costs far more than drawing it, and each stands alone: on every core.
    std::atomic<size_t> next{0};
    auto draw = [&] {
        for (size_t k; (k = next++) < count;) {
            const size_t first = k * kPatternsPerPicture;
            const size_t last = std::min(plan.patterns.size(), first + kPatternsPerPicture);
            QImage image = CuttingDiagramImage(request, plan, marks, kPictureWidth, first, last,
                                               last == plan.patterns.size());
            QBuffer buffer(&pngs[k]);
            buffer.open(QIODevice::WriteOnly);
            WithColourTable(image).save(&buffer, "PNG", kPngQuality);
            sizes[k] = image.size();
        }
    };
    std::vector<std::thread> helpers;
    // hardware_concurrency may return 0, so the count is clamped to at least 1 and at most 8. The
    // calling thread is one of the workers, so with no pictures no helper starts and draw does
    // nothing.
    const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    for (size_t t = 1; t < std::min(threads, count); ++t) helpers.emplace_back(draw);
    draw();
    for (std::thread& helper : helpers) helper.join();
    for (size_t k = 0; k < count; ++k) {
        document.AddPicture(pngs[k], sizes[k].width(), sizes[k].height(), kPictureCm);
        document.NewParagraph();
    }
    // The closing rule and totals are set at 11 points.
    document.SetFontSize(11);
    document.TypeText(std::string(62, '-'));
    document.NewParagraph();
    document.TypeText(Closing(plan));
}

std::string SaveDeepReportPdf(const std::string& path, const DeepReportHeader& header,
                              const CuttingRequest& request, const CuttingPlan& plan) {
    // The PDF is painted into memory and written only after painting ends, so a failed paint
    // leaves any existing file at the path untouched.
    QByteArray bytes;
    QBuffer file(&bytes);
    file.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&file);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        // At 96 dpi, pixel sizes match the screen; font size is points × 96 / 72 in integers, so
        // 14 pt gives 18 px and 25 pt gives 33 px.
        pdf.setResolution(96);
        pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        pdf.setTitle(QString::fromStdString("型材优化切割下料表 " + header.jobName));
        QPainter painter(&pdf);
        const int width = pdf.width(), height = pdf.height();
        int y = 0;
        // Starts a new page when the next item would pass the bottom; an item taller than a whole
        // page is still drawn from the top of a fresh page.
        auto newPageIfNeeded = [&](int need) {
            if (y + need <= height) return;
            pdf.newPage();
            y = 0;
        };
        auto text = [&](const std::string& line, int points, bool centred) {
            QFont font(QStringLiteral("宋体"));
            font.setPixelSize(points * 96 / 72);
            painter.setFont(font);
            // The wrapped text is measured against the full page box first, so the page check uses
            // the real height before drawing.
            QRect box = painter.boundingRect(QRect(0, 0, width, height),
                                             Qt::TextWordWrap | Qt::AlignLeft,
                                             QString::fromStdString(line));
            newPageIfNeeded(box.height() + 4);
            painter.drawText(QRect(0, y, width, box.height()),
                             Qt::TextWordWrap | (centred ? Qt::AlignHCenter : Qt::AlignLeft),
                             QString::fromStdString(line));
            y += box.height() + 4;
        };
        for (const Line& line : HeaderLines(header)) text(line.text, line.points, line.centred);
        // The pattern table as aligned columns.
        const std::vector<std::vector<std::string>> table = PatternTable(plan);
        // The column widths are fractions of the page width and add up to 1.0, with most of the
        // width going to the sizes column.
        const double columns[] = {0.07, 0.12, 0.51, 0.09, 0.1, 0.11};
        QFont cellFont(QStringLiteral("宋体"));
        cellFont.setPixelSize(13);
        painter.setFont(cellFont);
        const int rowHeight = 20;
        for (size_t r = 0; r < table.size(); ++r) {
            newPageIfNeeded(rowHeight);
            double x = 0;
            for (size_t c = 0; c < table[r].size(); ++c) {
                QRectF cell(x, y, columns[c] * width, rowHeight);
                painter.drawRect(cell);
                painter.drawText(cell.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter,
                                 QString::fromStdString(table[r][c]));
                x += columns[c] * width;
            }
            y += rowHeight;
        }
        y += 8;
        const PieceMarks marks = MarksByTenths(header.marks);
        // One pattern is drawn per slice, so page breaks fall only between patterns. The height is
        // measured before painting, and translating moves the diagram's origin to the current y.
        for (size_t k = 0; k < plan.patterns.size(); ++k) {
            const bool lastOne = k + 1 == plan.patterns.size();
            const int need = CuttingDiagramHeight(plan, marks, k, k + 1, lastOne);
            newPageIfNeeded(need);
            painter.save();
            painter.translate(0, y);
            PaintCuttingDiagram(painter, width, request, plan, marks, k, k + 1, lastOne);
            painter.restore();
            y += need;
        }
        text(std::string(62, '-'), 11, false);
        text(Closing(plan), 11, false);
        // A failed end returns before anything is written to disk.
        if (!painter.end()) return "无法生成PDF文件“" + path + "”。";
    }
    const WriteOutcome outcome =
        WriteFileSafely(path, std::string_view(bytes.constData(), bytes.size()));
    return outcome.written ? std::string() : "无法写入“" + path + "”：" + outcome.reason;
}

}  // namespace kandrel
