// Undo and redo of one step on a drawing of 1,000 and 10,000 rows against one repaint of the
// same drawing. Each undo and each redo repaints, so a pair costs at least two repaints; what
// the step itself adds is the ratio minus 2. Recording an edit (the copy taken when it opens
// and the comparison when it closes) is measured beside it.
#include <benchmark/benchmark.h>

#include "bench/canvas_bench.h"
#include "commands/workbench.h"
#include "render/repaint.h"
#include "tests/support/fake_ports.h"

namespace kandrel {
namespace {

struct BigDrawing : test::BenchFixture {
    explicit BigDrawing(int rows) {
        int unit = 1;
        for (int i = 0; table.RowCount() - 1 < rows; ++i, ++unit) {
            const int x = (i % 20) * 60, y = (i / 20 % 15) * 50;
            table.AppendEntity(EntityType::Frame, x, y, x + 50, y + 40, unit);
            if (table.RowCount() == 2) table.FillReferenceRowIfEmpty(x, x + 50);
            table.AppendEntity(EntityType::Mullion, x + 25, y, x + 25, y + 40, unit);
            table.AppendEntity(EntityType::Transom, x, y + 20, x + 25, y + 20, unit);
            table.AppendEntity(EntityType::ApexLeft, x, y, x + 25, y + 20, unit);
        }
    }
};

void BM_Repaint(benchmark::State& s) {
    BigDrawing d(static_cast<int>(s.range(0)));
    for (auto _ : s) d.bench.Repaint();
}

// A move of one element in the middle of the drawing, undone and redone.
void BM_UndoRedoPair(benchmark::State& s) {
    BigDrawing d(static_cast<int>(s.range(0)));
    const int row = d.table.RowCount() / 2;
    d.bench.Edit("移动", [&] { d.table.WriteReal(row, kX1, d.table.ReadReal(row, kX1) + 5); });
    for (auto _ : s) {
        d.bench.History().Undo();
        d.bench.History().Redo();
    }
}

void BM_RecordEdit(benchmark::State& s) {
    BigDrawing d(static_cast<int>(s.range(0)));
    const int row = d.table.RowCount() / 2;
    int step = 0;
    for (auto _ : s)
        d.bench.Edit("移动", [&] { d.table.WriteReal(row, kX1, ++step); });
}

BENCHMARK(BM_Repaint)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoRedoPair)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordEdit)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kandrel

int main(int argc, char** argv) {
    return kandrel::bench::RunCanvasBenchmarks(argc, argv, "BM_Repaint");
}
