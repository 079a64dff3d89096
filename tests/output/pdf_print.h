// The print dialog answered by pointing the printer at a PDF file, and the PDF read back with
// poppler's tools.
#pragma once

#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <vector>

#include "ui/print_dialog_port.h"

namespace kandrel::test {

struct PdfPrintDialog : PrintDialogPort {
    QString path;
    bool accept = true;
    std::vector<QString> jobNames;  // the printer's job name each time the dialog opened
    bool Ask(QPrinter& printer) override {
        jobNames.push_back(printer.docName());
        if (!accept) return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    }
};

// "Key: value" lines of pdfinfo.
inline QString PdfInfo(const QString& pdf, const QString& key) {
    QProcess p;
    p.start("pdfinfo", {pdf});
    p.waitForFinished(30000);
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
        if (line.startsWith(key + ":")) return line.mid(key.size() + 1).trimmed();
    return {};
}

// The first page at the given resolution.
inline QImage PdfPage(const QString& pdf, int dpi) {
    const QString prefix = pdf + ".page";
    QProcess p;
    p.start("pdftoppm", {"-r", QString::number(dpi), "-png", "-singlefile", "-f", "1", pdf,
                         prefix});
    p.waitForFinished(60000);
    return QImage(prefix + ".png");
}

// The smallest rectangle holding every pixel darker than mid-grey.
inline QRect DarkBox(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
    return box;
}

// Millimetres on the page to pixels at the resolution.
inline double MmToPx(double mm, int dpi) { return mm / 25.4 * dpi; }

}  // namespace kandrel::test
