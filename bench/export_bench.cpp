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

// Each unit: a frame split by two mullions and a transom into six panes, each with a symbol.
EntityTable MakeDrawing(int units) {
    EntityTable table;
    for (int u = 0; u < units; ++u) {
        const int x = (u % 40) * 160, y = (u / 40) * 130, w = 150, h = 120;
        table.AppendEntity(EntityType::Frame, x, y, x + w, y + h, u + 1);
        if (u == 0) table.FillReferenceRowIfEmpty(x, x + w);
        table.AppendEntity(EntityType::Mullion, x + 50, y, x + 50, y + h, u + 1);
        table.AppendEntity(EntityType::Mullion, x + 100, y, x + 100, y + h, u + 1);
        table.AppendEntity(EntityType::Transom, x, y + 60, x + w, y + 60, u + 1);
        const EntityType symbols[] = {EntityType::ApexLeft,   EntityType::ApexRight,
                                      EntityType::ApexTop,    EntityType::ApexBottom,
                                      EntityType::SlidingPair, EntityType::DiagonalMark};
        for (int p = 0; p < 6; ++p) {
            const int px = x + (p % 3) * 50, py = y + (p / 3) * 60;
            table.AppendEntity(symbols[p], px, py, px + 50, py + 60, u + 1);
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
    for (auto _ : s) benchmark::DoNotOptimize(DrawingPdf({table, 1.0, false, "bench"}, {}));
}

void BM_PdfAtScale(benchmark::State& s) {
    const EntityTable table = MakeDrawing(static_cast<int>(s.range(0)));
    ExportOptions options;
    options.scale = 50;
    for (auto _ : s) benchmark::DoNotOptimize(DrawingPdf({table, 1.0, false, "bench"}, options));
}

void BM_Dxf(benchmark::State& s) {
    const EntityTable table = MakeDrawing(static_cast<int>(s.range(0)));
    for (auto _ : s) benchmark::DoNotOptimize(DrawingDxf({table, 1.0, false, "bench"}));
}

void BM_Png(benchmark::State& s) {
    const EntityTable table = MakeDrawing(static_cast<int>(s.range(0)));
    for (auto _ : s) benchmark::DoNotOptimize(DrawingPng({table, 1.0, false, "bench"}, {}));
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
