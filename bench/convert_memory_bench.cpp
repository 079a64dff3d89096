// Peak memory of converting a drawing of 100,000 frames to SVG and DXF, against the peak of
// only opening it: the outputs are many times the drawing, so converting should cost a small
// multiple of opening, not of the output. Each step runs in a fresh process of this program.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <variant>

#include "batch/convert.h"
#include "bench/peak_memory.h"
#include "document/drawing_file.h"
#include "output/drawing_dxf.h"
#include "output/drawing_export.h"
#include "render/fonts.h"

namespace {

constexpr int kFrames = 100000;

// Frames of 1200 x 1500 mm, a mullion in each, in rows of 100.
kandrel::EntityTable Frames(int count) {
    kandrel::EntityTable t;
    for (int i = 0; i < count; ++i) {
        const double x = (i % 100) * 2000.0, y = (i / 100) * 2000.0;
        t.AppendEntity(kandrel::EntityType::Frame, x, y, x + 1200, y + 1500, i + 1);
        t.FillReferenceRowIfEmpty(x, x + 1200);
        t.AppendEntity(kandrel::EntityType::Mullion, x + 600, y, x + 600, y + 1500, i + 1);
    }
    return t;
}

struct Step {
    double peakMb = -1, seconds = 0, outputMb = 0;
};

Step Run(const QStringList& arguments, const QString& output) {
    QProcess child;
    QElapsedTimer clock;
    clock.start();
    child.start(QCoreApplication::applicationFilePath(), arguments);
    Step step;
    if (!child.waitForFinished(-1) || child.exitCode() != 0) {
        std::fprintf(stderr, "%s\n", child.readAllStandardError().constData());
        return step;
    }
    step.seconds = clock.elapsed() / 1000.0;
    step.peakMb = child.readAllStandardOutput().trimmed().toDouble() / 1024;
    if (!output.isEmpty()) step.outputMb = QFileInfo(output).size() / (1024.0 * 1024);
    return step;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--open") {
        kandrel::EntityTable drawing;
        if (kandrel::LoadDrawing(drawing, argv[2]) != 1) return 1;
        drawing.PadColumnsAfterOpen();
        std::printf("%ld\n", kandrel::bench::PeakKilobytes());
        return 0;
    }
    // --convert streams as kandrel-convert does; --whole makes the output in memory first, as
    // the converter did before, for comparison.
    if (argc >= 4 && (std::string(argv[1]) == "--convert" || std::string(argv[1]) == "--whole")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");  // as kandrel-convert: fonts need the GUI part
        QGuiApplication app(argc, argv);
        kandrel::InstallFontSubstitutions();
        const auto parsed = kandrel::ParseConvertArguments({argv[2], argv[3]});
        if (!std::holds_alternative<kandrel::ConvertRequest>(parsed)) return 2;
        const auto& request = std::get<kandrel::ConvertRequest>(parsed);
        std::string error;
        if (std::string(argv[1]) == "--whole") {
            kandrel::EntityTable table;
            if (kandrel::LoadDrawing(table, request.input) != 1) return 1;
            table.PadColumnsAfterOpen();
            const kandrel::DrawingToExport drawing{table, false, "frames"};
            const kandrel::ExportResult whole =
                request.format == kandrel::ConvertFormat::Svg
                    ? kandrel::DrawingSvg(drawing, request.options)
                    : kandrel::DrawingDxf(drawing);
            if (!whole.bytes || !kandrel::WriteFileSafely(request.output, *whole.bytes).empty())
                return 1;
        } else if (kandrel::RunConvert(request, error) != kandrel::kConvertOk) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        std::printf("%ld\n", kandrel::bench::PeakKilobytes());
        return 0;
    }
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString drawing = dir.filePath("frames.kdb");
    if (!kandrel::WriteDrawingFile(Frames(kFrames), kandrel::ViewTransform{}, drawing.toStdString())
             .written)
        return 1;
    const Step open = Run({"--open", drawing}, {});
    std::printf("opening %d frames: peak RSS %.1f MB (baseline)\n", kFrames, open.peakMb);
    for (const char* format : {"svg", "dxf"}) {
        const QString output = dir.filePath(QString("frames.") + format);
        const Step whole = Run({"--whole", drawing, output}, output);
        const Step step = Run({"--convert", drawing, output}, output);
        std::printf("to %s (%.0f MB): made whole %.0f MB = %.2fx opening; streamed %.0f MB = "
                    "%.2fx opening, %.0f%% of whole; %.1f s\n",
                    format, step.outputMb, whole.peakMb, whole.peakMb / open.peakMb, step.peakMb,
                    step.peakMb / open.peakMb, 100 * step.peakMb / whole.peakMb, step.seconds);
    }
    return 0;
}
