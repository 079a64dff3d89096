// One wheel notch on a drawing of 100,000 rows (10,000 window units with their dimensions)
// against one repaint of the same drawing: rescaling the cells must not cost more than
// drawing them.
#include <benchmark/benchmark.h>

#include "bench/canvas_bench.h"
#include "bench/drawings.h"
#include "render/image_canvas.h"
#include "render/repaint.h"
#include "render/view.h"

namespace kandrel {
namespace {

constexpr int kWidth = 1600, kHeight = 1000;

const EntityTable& Drawing(int rows) {
    static const EntityTable table = bench::UnitDrawing(rows / 10);
    return table;
}

void BM_Repaint(benchmark::State& s) {
    const EntityTable& t = Drawing(static_cast<int>(s.range(0)));
    DrawingState state;
    ImageCanvas canvas(kWidth, kHeight);
    for (auto _ : s) Repaint(t, state, canvas);
}

// Each notch works on a fresh copy of the drawing, so every one really rescales.
void BM_WheelNotch(benchmark::State& s) {
    const EntityTable& original = Drawing(static_cast<int>(s.range(0)));
    DrawingState state;
    ImageCanvas canvas(kWidth, kHeight);
    for (auto _ : s) {
        s.PauseTiming();
        EntityTable t = original;
        s.ResumeTiming();
        WheelZoom(t, state, canvas, 1, 800, 500);
        s.PauseTiming();
        t = EntityTable();
        s.ResumeTiming();
    }
}

BENCHMARK(BM_Repaint)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WheelNotch)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kandrel

int main(int argc, char** argv) {
    return kandrel::bench::RunCanvasBenchmarks(argc, argv, "BM_Repaint", 5);
}
