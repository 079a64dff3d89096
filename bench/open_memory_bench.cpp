// Peak memory of opening a drawing of 100,000 rows against the size of its file. The file is
// written first; a fresh run of this program then only opens it, so that building the drawing
// does not count.
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <string>

#include "bench/drawings.h"
#include "bench/peak_memory.h"
#include "document/kdb_file.h"

namespace {

constexpr int kRows = 100000;

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--open") {
        kandrel::EntityTable drawing;
        if (kandrel::LoadTable(drawing.table(), argv[2]) != 1) return 1;
        drawing.PadColumnsAfterOpen();
        std::printf("%ld\n", kandrel::bench::PeakKilobytes());
        return 0;
    }
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const std::string path = (dir.path() + "/large.kdb").toStdString();
    if (kandrel::SaveTable(kandrel::bench::MixedDrawing(kRows).table(), path) != 1) return 1;
    QProcess opener;
    opener.start(QCoreApplication::applicationFilePath(),
                 {"--open", QString::fromStdString(path)});
    if (!opener.waitForFinished(-1) || opener.exitCode() != 0) return 1;
    const double peakMb = opener.readAllStandardOutput().trimmed().toDouble() / 1024;
    const double fileMb = static_cast<double>(QFileInfo(dir.path() + "/large.kdb").size()) / (1024 * 1024);
    std::printf("opening %d rows: peak RSS %.1f MB / file %.1f MB = %.3gx\n", kRows, peakMb,
                fileMb, peakMb / fileMb);
    return 0;
}
