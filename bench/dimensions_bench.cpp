// Repaint with dimensions of 1,000 units (about 10,000 rows) and of a small drawing with and
// without a Text row reading "100000", each against drawing as many plain lines as that
// repaint draws, on the same image.
#include <benchmark/benchmark.h>


#include "bench/canvas_bench.h"
#include "bench/drawings.h"
#include "document/entity_table.h"
#include "render/dimensions.h"
#include "render/image_canvas.h"
#include "render/repaint.h"

namespace kandrel {
namespace {

constexpr int kWidth = 1600, kHeight = 1000;

EntityTable MakeDrawing(int drawingCase) {
    EntityTable t;
    if (drawingCase == 0) {
        t = bench::UnitDrawing(1000);
    } else {
        bench::AppendUnit(t, 1, 100, 100);
        bench::AppendUnit(t, 2, 300, 100);
        if (drawingCase == 2) t.AppendText(5000, 3000, "100000", 0, 10);
    }
    return t;
}

// Counts what a repaint draws, drawing nothing.
class CountingCanvas : public Canvas {
  public:
    int lines = 0;
    int Width() const override { return kWidth; }
    int Height() const override { return kHeight; }
    void Clear() override {}
    void DrawLine(double, double, double, double) override { ++lines; }
    void DrawRectangle(double, double, double, double) override { lines += 4; }
    void InvertRectangle(int, int, int, int) override {}
    void SetWritePosition(double, double) override {}
    void WriteText(const std::string&) override { ++lines; }
    void SetPenStyle(PenStyle) override {}
    PenStyle CurrentPenStyle() const override { return PenStyle::Solid; }
    void SetPenWidth(int) override {}
    void SetPenColor(std::int32_t) override {}
    void SetBrushColor(std::int32_t) override {}
    void SetTextColor(std::int32_t) override {}
    void SetTextBackground(std::int32_t) override {}
    void SetFont(const std::string&, int) override {}
    std::int32_t ReadPixel(int, int) const override { return 0; }
    void SetPointerShape(PointerShape) override {}
};

int LinesOfRepaint(int drawingCase) {
    EntityTable t = MakeDrawing(drawingCase);
    DrawingState state;
    CountingCanvas counter;
    Repaint(t, state, counter);
    return counter.lines;
}

void BM_RawLines(benchmark::State& s) {
    const int lines = LinesOfRepaint(static_cast<int>(s.range(0)));
    ImageCanvas canvas(kWidth, kHeight);
    canvas.SetPenWidth(1);
    for (auto _ : s) {
        canvas.Clear();
        for (int i = 0; i < lines; ++i) {
            int x = (i % 40) * 40, y = (i / 40 % 25) * 40;
            canvas.DrawLine(x, y, x + 30, y + 30);
        }
    }
    s.counters["lines"] = lines;
}

void BM_RepaintWithDimensions(benchmark::State& s) {
    EntityTable t = MakeDrawing(static_cast<int>(s.range(0)));
    DrawingState state;
    ImageCanvas canvas(kWidth, kHeight);
    for (auto _ : s) Repaint(t, state, canvas);
    s.counters["rows"] = t.RowCount() - 1;
}

// The dimension pass alone, without drawing: what grouping the units costs.
void BM_ComputeDimensions(benchmark::State& s) {
    EntityTable t = MakeDrawing(static_cast<int>(s.range(0)));
    for (auto _ : s) benchmark::DoNotOptimize(ComputeDimensions(t, ViewTransform{}, false));
}

// Argument: 0 = 1,000 units, 1 = two units, 2 = two units and a Text row "100000".
BENCHMARK(BM_RawLines)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintWithDimensions)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputeDimensions)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kandrel

int main(int argc, char** argv) {
    return kandrel::bench::RunCanvasBenchmarks(argc, argv, "BM_RawLines");
}
