// The whole drawing out: PDF (fitted to A4 and at 1:50), DXF and PNG of a drawing of 1,000
// units of 10 rows each, as ratios to one repaint of the same drawing on the screen canvas.
#include <benchmark/benchmark.h>

#include "bench/canvas_bench.h"
#include "document/entity_table.h"
#include "output/drawing_dxf.h"
#include "output/drawing_export.h"
#include "render/image_canvas.h"
#include "render/repaint.h"

namespace kandrel {
namespace {

// Each unit (millimetres): a frame split by two mullions and a transom into six panes, each
// with a symbol.
EntityTable MakeDrawing(int units) {
    EntityTable table;
    for (int u = 0; u < units; ++u) {
        const int x = (u % 40) * 1600, y = (u / 40) * 1300, w = 1500, h = 1200;
        table.AppendEntity(EntityType::Frame, x, y, x + w, y + h, u + 1);
        if (u == 0) table.FillReferenceRowIfEmpty(x, x + w);
        table.AppendEntity(EntityType::Mullion, x + 500, y, x + 500, y + h, u + 1);
        table.AppendEntity(EntityType::Mullion, x + 1000, y, x + 1000, y + h, u + 1);
        table.AppendEntity(EntityType::Transom, x, y + 600, x + w, y + 600, u + 1);
        const EntityType symbols[] = {EntityType::ApexLeft,   EntityType::ApexRight,
                                      EntityType::ApexTop,    EntityType::ApexBottom,
                                      EntityType::SlidingPair, EntityType::DiagonalMark};
        for (int p = 0; p < 6; ++p) {
            const int px = x + (p % 3) * 500, py = y + (p / 3) * 600;
            table.AppendEntity(symbols[p], px, py, px + 500, py + 600, u + 1);
        }
    }
    return table;
}

void BM_Repaint(benchmark::State& s) {
    const EntityTable table = MakeDrawing(static_cast<int>(s.range(0)));
    DrawingState state;
    ImageCanvas canvas(1280, 800);
    for (auto _ : s) Repaint(table, state, canvas);
}

void BM_PdfFitted(benchmark::State& s) {
    const EntityTable table = MakeDrawing(static_cast<int>(s.range(0)));
    for (auto _ : s) benchmark::DoNotOptimize(DrawingPdf({table, false, "bench"}, {}));
}

void BM_PdfAtScale(benchmark::State& s) {
    const EntityTable table = MakeDrawing(static_cast<int>(s.range(0)));
    ExportOptions options;
    options.scale = 50;
    for (auto _ : s) benchmark::DoNotOptimize(DrawingPdf({table, false, "bench"}, options));
}

void BM_Dxf(benchmark::State& s) {
    const EntityTable table = MakeDrawing(static_cast<int>(s.range(0)));
    for (auto _ : s) benchmark::DoNotOptimize(DrawingDxf({table, false, "bench"}));
}

void BM_Png(benchmark::State& s) {
    const EntityTable table = MakeDrawing(static_cast<int>(s.range(0)));
    for (auto _ : s) benchmark::DoNotOptimize(DrawingPng({table, false, "bench"}, {}));
}

BENCHMARK(BM_Repaint)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PdfFitted)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PdfAtScale)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dxf)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Png)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kandrel

int main(int argc, char** argv) {
    return kandrel::bench::RunCanvasBenchmarks(argc, argv, "BM_Repaint");
}
