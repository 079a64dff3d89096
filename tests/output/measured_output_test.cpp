// Outputs measured as a drafter would: a frame's outline on the printed page and the labels of a
// chain as a PDF reader finds them.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "output/drawing_export.h"
#include "output/pdf_print.h"

namespace kandrel {
namespace {

QString WritePdf(const QTemporaryDir& dir, const char* name, const EntityTable& table,
                 const ExportOptions& options) {
    const ExportResult pdf = DrawingPdf({table, false, ""}, options);
    EXPECT_TRUE(pdf.bytes) << pdf.error;
    const QString path = dir.filePath(QString::fromUtf8(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    if (pdf.bytes) f.write(*pdf.bytes);
    return path;
}

bool Black(QRgb c) { return qRed(c) < 110 && qGreen(c) < 110 && qBlue(c) < 110; }

// The centres of the groups of neighbouring indices in ascending `hits`.
std::vector<double> GroupCentres(const std::vector<int>& hits) {
    std::vector<double> centres;
    for (size_t i = 0; i < hits.size();) {
        size_t j = i;
        while (j + 1 < hits.size() && hits[j + 1] == hits[j] + 1) ++j;
        centres.push_back((hits[i] + hits[j]) / 2.0);
        i = j + 1;
    }
    return centres;
}

// The longest run of black pixels along a column (vertical) or a row.
int LongestRun(const QImage& image, int at, bool vertical) {
    int best = 0, run = 0;
    const int n = vertical ? image.height() : image.width();
    for (int i = 0; i < n; ++i) {
        run = Black(vertical ? image.pixel(at, i) : image.pixel(i, at)) ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

// The frame's outline on the page: the lines (columns, or rows) whose black run is about as long
// as the frame's side; the outer lines are the first and the last group. Millimetres between
// their centres.
double OutlineSpanMm(const QImage& page, bool vertical, double sideMm, double perMm) {
    std::vector<int> hits;
    const int n = vertical ? page.width() : page.height();
    for (int i = 0; i < n; ++i) {
        const double run = LongestRun(page, i, vertical) / perMm;
        if (run > sideMm * 0.85 && run < sideMm * 1.1) hits.push_back(i);
    }
    const std::vector<double> centres = GroupCentres(hits);
    if (centres.size() < 2) return 0;
    return (centres.back() - centres.front()) / perMm;
}

// A 1500 x 1000 frame at 1:20 on A3 measures 75 x 50 mm on the printed page: its outer line is
// its true edge.
TEST(MeasuredOutput, AFrameOnA1To20PdfMeasuresToScale) {
    EntityTable table;
    table.AppendEntity(EntityType::Frame, 1000, 1000, 2500, 2000, 1);
    table.FillReferenceRowIfEmpty(1000, 2500);
    QTemporaryDir dir;
    for (bool landscape : {true, false}) {
        const QString pdf = WritePdf(dir, "frame.pdf", table, {PaperSize::A3, landscape, 20, 200});
        const int dpi = 254;  // 10 pixels a millimetre
        const QImage page = test::PdfPage(pdf, dpi);
        ASSERT_FALSE(page.isNull());
        const double perMm = dpi / 25.4;
        // Columns hold the frame's sides (50 mm long), rows its top and bottom (75 mm).
        EXPECT_NEAR(OutlineSpanMm(page, true, 50, perMm), 75.0, 0.2) << landscape;
        EXPECT_NEAR(OutlineSpanMm(page, false, 75, perMm), 50.0, 0.2) << landscape;
    }
}

struct Word {
    QString text;
    QRectF box;
};

std::vector<Word> PdfWords(const QString& pdf) {
    QProcess p;
    p.start("pdftotext", {"-bbox", pdf, "-"});
    EXPECT_TRUE(p.waitForFinished(60000));
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::vector<Word> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        words.push_back({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                               QPointF(m.captured(3).toDouble(),
                                                       m.captured(4).toDouble()))});
    }
    return words;
}

// A 1000 x 2100 door with a mullion at 472.97 and a transom near its foot, fitted to A4 and at
// the usual scales down to 1:100: its labels stand apart, each a word of its own.
TEST(MeasuredOutput, ChainLabelsNeverOverlapOnPaper) {
    EntityTable table;
    table.AppendEntity(EntityType::Frame, 0, 0, 1000, 2100, 1);
    table.FillReferenceRowIfEmpty(0, 1000);
    table.AppendEntity(EntityType::Mullion, 472.97, 0, 472.97, 2100, 1);
    table.AppendEntity(EntityType::Transom, 0, 1820.5, 472.97, 1820.5, 1);
    const QStringList labels = {"2100", "1000", "1820.5", "279.5", "472.97", "527.03"};
    QTemporaryDir dir;
    for (int scale : {0, 10, 20, 30, 50, 100}) {
        SCOPED_TRACE(scale);
        const QString pdf = WritePdf(dir, "door.pdf", table, {PaperSize::A4, false, scale, 200});
        std::vector<Word> found;
        for (const Word& w : PdfWords(pdf))
            if (labels.contains(w.text)) found.push_back(w);
        QStringList texts;
        for (const Word& w : PdfWords(pdf)) texts << w.text;
        for (const QString& label : labels)
            EXPECT_EQ(texts.count(label), 1) << label.toStdString() << ": "
                                             << texts.join(' ').toStdString();
        for (size_t i = 0; i < found.size(); ++i)
            for (size_t j = i + 1; j < found.size(); ++j)
                EXPECT_FALSE(found[i].box.intersects(found[j].box))
                    << found[i].text.toStdString() << " over " << found[j].text.toStdString();
    }
}

}  // namespace
}  // namespace kandrel
