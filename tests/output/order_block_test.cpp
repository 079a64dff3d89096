// The order beside the title block of the exported PDF: there only while the drawing has an
// order, inside the page border, a long address cut short within its block.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "document/order_data.h"
#include "output/drawing_export.h"
#include "output/order_block.h"

namespace kandrel {
namespace {

// Exports the table with the drawing title as the export input's third field and default options,
// writes out.pdf, and returns pdftotext's output; `options` are pdftotext arguments placed before
// the path. Every call overwrites the same file, so each result reflects the table as it stands at
// that call.
QString PdfText(const QTemporaryDir& dir, const EntityTable& table, const QStringList& options) {
    const ExportResult pdf = DrawingPdf({table, false, "样图"}, {});
    EXPECT_TRUE(pdf.bytes) << pdf.error;
    const QString path = dir.filePath(QStringLiteral("out.pdf"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // On a failed export value_or writes an empty file, so pdftotext returns nothing and the later
    // contains checks fail instead of the test crashing.
    f.write(pdf.bytes.value_or(QByteArray()));
    f.close();
    QProcess p;
    p.start(QStringLiteral("pdftotext"), options + QStringList{path, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(60000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(OrderBlock, StandsBesideTheTitleBlockWhileTheDrawingHasAnOrder) {
    EntityTable table;
    table.AppendEntity(EntityType::Frame, 1000, 500, 2500, 1500, 1);
    table.FillReferenceRowIfEmpty(1000, 2500);
    QTemporaryDir dir;
    // Before any order data is written, the title line is there and the order-number label is not.
    const QString plain = PdfText(dir, table, {});
    EXPECT_TRUE(plain.contains(QStringLiteral("图名：样图"))) << plain.toStdString();
    EXPECT_FALSE(plain.contains(QStringLiteral("订单号")));

    // Sixty 'X' characters come ahead of the district, so if the address is cut to fit its block,
    // it is that tail which drops out.
    WriteOrderData(table, {"华南门窗", "2026-018", "2026-12-31",
                           std::string(60, 'X') + "广州市天河区", "北立面先交"});
    const QString text = PdfText(dir, table, {});
    for (const char* words : {"客户：华南门窗", "订单号：2026-018", "交货日期：2026-12-31",
                              "备注：北立面先交", "图名：样图"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(words))) << words << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("广州市天河区"))) << text.toStdString();

    // Left of the title block, right of the page border (A4 portrait, points).
    const QString boxes = PdfText(dir, table, {QStringLiteral("-bbox")});
    // The search includes the '>' and '<' around the text, so it matches only a word that is
    // exactly the customer entry.
    const int at = boxes.indexOf(QStringLiteral(">客户：华南门窗<"));
    ASSERT_GT(at, 0) << boxes.toStdString();
    // Steps back to that word's opening tag. Splitting on '"' makes section 1 xMin and section 5
    // xMax, and 25.4 / 72 turns points into millimetres.
    const int tag = boxes.lastIndexOf(QStringLiteral("<word"), at);
    const double xMin = boxes.mid(tag).section('"', 1, 1).toDouble() * 25.4 / 72;
    const double xMax = boxes.mid(tag).section('"', 5, 5).toDouble() * 25.4 / 72;
    // The word lies right of the page margin, left of the title block's left edge on the 210 mm
    // page, and within the order block's width of that edge.
    EXPECT_GT(xMin, kPageMarginMm);
    EXPECT_LT(xMax, 210 - kPageMarginMm - kTitleBlockWidthMm);
    EXPECT_GT(xMin, 210 - kPageMarginMm - kTitleBlockWidthMm - kOrderBlockWidthMm);
}

}  // namespace
}  // namespace kandrel
