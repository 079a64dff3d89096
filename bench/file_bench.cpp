// Saving and opening a 10,000-row drawing against writing and reading the same bytes as a plain
// file in the same run.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "bench/ratio_reporter.h"
#include "document/entity_table.h"
#include "document/kdb_file.h"

namespace {

constexpr int kRows = 10000;

const kandrel::Table& Drawing() {
    static const kandrel::EntityTable drawing = [] {
        kandrel::EntityTable e;
        e.FillReferenceRowIfEmpty(100, 700);
        for (int i = 1; i < kRows; ++i) {
            double x = (i % 50) * 20, y = (i / 50) * 15;
            switch (i % 4) {
                case 0: e.AppendEntity(kandrel::EntityType::Frame, x, y, x + 120, y + 90, i); break;
                case 1: e.AppendEntity(kandrel::EntityType::Mullion, x + 60, y, x + 60, y + 90, i); break;
                case 2: e.AppendEntity(kandrel::EntityType::SlidingPair, x, y, x + 60, y + 90, i); break;
                default: e.AppendText(x + 5, y + 5, "推拉窗 C" + std::to_string(i), 255, 10.5); break;
            }
        }
        return e;
    }();
    return drawing.table();
}

std::string Path(const char* name) {
    static QTemporaryDir dir;
    return (dir.path() + "/" + name).toStdString();
}

void FileSave(benchmark::State& state) {
    const kandrel::Table& table = Drawing();
    const std::string path = Path("save.kdb");
    for (auto _ : state) benchmark::DoNotOptimize(kandrel::SaveTable(table, path));
    state.SetBytesProcessed(state.iterations() * kandrel::TableToBytes(table).size());
}

void RawSave(benchmark::State& state) {
    const std::string bytes = kandrel::TableToBytes(Drawing());
    const QString path = QString::fromStdString(Path("raw.kdb"));
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        benchmark::DoNotOptimize(f.write(bytes.data(), static_cast<qint64>(bytes.size())));
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void FileLoad(benchmark::State& state) {
    const std::string path = Path("load.kdb");
    kandrel::SaveTable(Drawing(), path);
    kandrel::Table table = Drawing();  // opening replaces a drawing already open
    for (auto _ : state) benchmark::DoNotOptimize(kandrel::LoadTable(table, path));
    state.SetBytesProcessed(state.iterations() * kandrel::TableToBytes(table).size());
}

void RawLoad(benchmark::State& state) {
    const std::string path = Path("load.kdb");
    kandrel::SaveTable(Drawing(), path);
    for (auto _ : state) {
        QFile f(QString::fromStdString(path));
        f.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(f.readAll());
    }
    state.SetBytesProcessed(state.iterations() * kandrel::TableToBytes(Drawing()).size());
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("Raw/save", RawSave)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("File/save", FileSave)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Raw/load", RawLoad)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("File/load", FileLoad)->Unit(benchmark::kMillisecond);
    kandrel::bench::RunWithRatios(argc, argv, "Raw");
    return 0;
}
