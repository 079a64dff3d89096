// Repaint of 1,000 and 10,000 entity rows against drawing the same number of short plain
// lines on the same image; the ratio is what to watch.
#include <benchmark/benchmark.h>


#include "bench/canvas_bench.h"
#include "document/entity_table.h"
#include "document/unit_properties.h"
#include "render/image_canvas.h"
#include "render/repaint.h"

namespace kandrel {
namespace {

// Frames in a grid, each with a mullion, a transom and a symbol: 4 rows a unit.
EntityTable MakeDrawing(int rows) {
    EntityTable table;
    int unit = 1;
    for (int i = 0; table.RowCount() - 1 < rows; ++i, ++unit) {
        int x = (i % 20) * 60, y = (i / 20 % 15) * 50;
        table.AppendEntity(EntityType::Frame, x, y, x + 50, y + 40, unit);
        if (table.RowCount() == 2) table.FillReferenceRowIfEmpty(x, x + 50);
        table.AppendEntity(EntityType::Mullion, x + 25, y, x + 25, y + 40, unit);
        table.AppendEntity(EntityType::Transom, x, y + 20, x + 25, y + 20, unit);
        table.AppendEntity(EntityType::ApexLeft, x, y, x + 25, y + 20, unit);
    }
    return table;
}

void BM_RawLines(benchmark::State& s) {
    ImageCanvas canvas(1280, 800);
    canvas.SetPenWidth(1);
    const int lines = static_cast<int>(s.range(0));
    for (auto _ : s) {
        canvas.Clear();
        for (int i = 0; i < lines; ++i) {
            int x = (i % 20) * 60, y = (i / 20 % 15) * 50;
            canvas.DrawLine(x, y, x + 40, y + 40);
        }
    }
    s.SetItemsProcessed(s.iterations() * lines);
}

// The same lines inside one frame, as a repaint draws them (from kept stamps): how much of a
// repaint's gain over the baseline is cheaper lines rather than less work around them.
void BM_RawLinesInFrame(benchmark::State& s) {
    ImageCanvas canvas(1280, 800);
    canvas.SetPenWidth(1);
    const int lines = static_cast<int>(s.range(0));
    for (auto _ : s) {
        CanvasFrame frame(canvas);
        canvas.Clear();
        for (int i = 0; i < lines; ++i) {
            int x = (i % 20) * 60, y = (i / 20 % 15) * 50;
            canvas.DrawLine(x, y, x + 40, y + 40);
        }
    }
    s.SetItemsProcessed(s.iterations() * lines);
}

void BM_Repaint(benchmark::State& s) {
    EntityTable table = MakeDrawing(static_cast<int>(s.range(0)));
    DrawingState state;
    ImageCanvas canvas(1280, 800);
    for (auto _ : s) Repaint(table, state, canvas);
    s.SetItemsProcessed(s.iterations() * s.range(0));
}

BENCHMARK(BM_RawLines)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
// Every unit with a 编号, so that the labels under the units are drawn too.
void BM_RepaintWithUnitCodes(benchmark::State& s) {
    EntityTable table = MakeDrawing(static_cast<int>(s.range(0)));
    UnitProperties props;
    for (int unit : UnitNumbers(table)) {
        props.code = "C" + std::to_string(unit);
        WriteUnitProperties(table, unit, props);
    }
    DrawingState state;
    ImageCanvas canvas(1280, 800);
    for (auto _ : s) Repaint(table, state, canvas);
    s.SetItemsProcessed(s.iterations() * s.range(0));
}

BENCHMARK(BM_RawLinesInFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Repaint)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintWithUnitCodes)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kandrel

int main(int argc, char** argv) {
    return kandrel::bench::RunCanvasBenchmarks(argc, argv, "BM_RawLines", 5);
}
