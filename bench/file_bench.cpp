// Saving and opening a 10,000-row drawing against writing and reading the same bytes as a plain
// file in the same run. The drawing is saved as a zoomed and panned view shows it, so every
// coordinate goes through the view both ways.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "bench/drawings.h"
#include "bench/ratio_reporter.h"
#include "document/drawing_file.h"
#include "document/entity_table.h"
#include "document/kdb_file.h"

namespace {

// MixedDrawing fills its reference row and then appends one row for each i from 1 to kRows - 1.
constexpr int kRows = 10000;

// Built once, on the first call, and shared by every benchmark in the process.
const kandrel::EntityTable& Drawing() {
    static const kandrel::EntityTable drawing = kandrel::bench::MixedDrawing(kRows);
    return drawing;
}

const kandrel::ViewTransform kView{7.5, 13.25, -41};

// The saved bytes of the drawing, used only after the timed loops to give each benchmark its byte
// count.
std::string Bytes() { return kandrel::DrawingToBytes(Drawing(), kView); }

// One temporary directory for the whole run, removed with its files when the program exits.
std::string Path(const char* name) {
    static QTemporaryDir dir;
    return (dir.path() + "/" + name).toStdString();
}

void FileSave(benchmark::State& state) {
    const std::string path = Path("save.kdb");
    for (auto _ : state)
        benchmark::DoNotOptimize(kandrel::WriteDrawingFile(Drawing(), kView, path).written);
    state.SetBytesProcessed(state.iterations() * Bytes().size());
}

void RawSave(benchmark::State& state) {
    const std::string bytes = Bytes();
    const QString path = QString::fromStdString(Path("raw.kdb"));
    for (auto _ : state) {
        // Opened and closed in every pass, so the raw time includes opening and truncating the
        // file as well as writing it.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        benchmark::DoNotOptimize(f.write(bytes.data(), static_cast<qint64>(bytes.size())));
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void FileLoad(benchmark::State& state) {
    const std::string path = Path("load.kdb");
    kandrel::WriteDrawingFile(Drawing(), kView, path);
    kandrel::EntityTable table = Drawing();  // opening replaces a drawing already open
    kandrel::ViewTransform view;
    for (auto _ : state) benchmark::DoNotOptimize(kandrel::LoadDrawing(table, view, path));
    state.SetBytesProcessed(state.iterations() * Bytes().size());
}

void RawLoad(benchmark::State& state) {
    // The same file as FileLoad uses; each writes it before its timed loop, so either may run
    // first.
    const std::string path = Path("load.kdb");
    kandrel::WriteDrawingFile(Drawing(), kView, path);
    for (auto _ : state) {
        QFile f(QString::fromStdString(path));
        f.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(f.readAll());
    }
    state.SetBytesProcessed(state.iterations() * Bytes().size());
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("Raw/save", RawSave)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("File/save", FileSave)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Raw/load", RawLoad)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("File/load", FileLoad)->Unit(benchmark::kMillisecond);
    // Names split at the slash into family and argument, so File/save is divided by Raw/save and
    // File/load by Raw/load, over 9 shuffled repetitions unless the command line sets them.
    kandrel::bench::RunWithRatios(argc, argv, "Raw", 9);
    return 0;
}
