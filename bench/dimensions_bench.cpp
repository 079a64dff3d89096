// Repaint with dimensions of 1,000 units (about 10,000 rows) and of a small drawing with and
// without a Text row reading "100000", each against drawing as many plain lines as that
// repaint draws, on the same image.
#include <benchmark/benchmark.h>


#include "bench/canvas_bench.h"
#include "document/entity_table.h"
#include "render/dimensions.h"
#include "render/image_canvas.h"
#include "render/repaint.h"

namespace kandrel {
namespace {

constexpr int kWidth = 1600, kHeight = 1000;

// A window unit of 10 rows: frame, mullion, a transom in each half, a seam, four symbols, and a
// caption whose text is no unit number.
void AppendUnit(EntityTable& t, int unit, double x, double y) {
    t.AppendEntity(EntityType::Frame, x, y, x + 40, y + 30, unit);
    t.FillReferenceRowIfEmpty(x, x + 40);
    t.AppendEntity(EntityType::Mullion, x + 20, y, x + 20, y + 30, unit);
    t.AppendEntity(EntityType::Transom, x, y + 10, x + 20, y + 10, unit);
    t.AppendEntity(EntityType::Transom, x + 20, y + 18, x + 40, y + 18, unit);
    t.AppendEntity(EntityType::HorizontalSeam, x, y + 24, x + 20, y + 24, unit);
    t.AppendEntity(EntityType::ApexLeft, x, y, x + 20, y + 10, unit);
    t.AppendEntity(EntityType::ApexRight, x + 20, y, x + 40, y + 18, unit);
    t.AppendEntity(EntityType::SlidingPair, x, y + 10, x + 20, y + 24, unit);
    t.AppendEntity(EntityType::DiagonalMark, x + 20, y + 18, x + 40, y + 30, unit);
    t.AppendText(x + 2, y + 32, "窗", 0, 9);
}

EntityTable MakeDrawing(int drawingCase) {
    EntityTable t;
    if (drawingCase == 0) {
        for (int u = 0; u < 1000; ++u) AppendUnit(t, u + 1, (u % 40) * 40, (u / 40) * 40);
    } else {
        AppendUnit(t, 1, 100, 100);
        AppendUnit(t, 2, 300, 100);
        if (drawingCase == 2) t.AppendText(500, 300, "100000", 0, 10);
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
    void DrawLine(int, int, int, int) override { ++lines; }
    void DrawRectangle(int, int, int, int) override { lines += 4; }
    void InvertRectangle(int, int, int, int) override {}
    void SetWritePosition(int, int) override {}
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
    for (auto _ : s) benchmark::DoNotOptimize(ComputeDimensions(t, 1.0, false));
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
