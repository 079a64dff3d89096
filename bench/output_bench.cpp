// The drawing picture (extent, copy out of the canvas, BMP bytes) and the quarter turn of the
// layout preview, on square drawings of 300 and 1,000 pixels, against a plain copy of the same
// rectangle out of the canvas image; Qt's own quarter turn is measured beside ours.
#include <benchmark/benchmark.h>

#include <QTransform>

#include "bench/canvas_bench.h"
#include "output/drawing_picture.h"
#include "output/rotate_picture.h"
#include "render/image_canvas.h"
#include "render/repaint.h"

namespace kandrel {
namespace {

struct Scene {
    EntityTable table;
    DrawingState state;
    ImageCanvas canvas{1400, 1400};
    ImageCanvas picture{24, 24};
    explicit Scene(int side) {
        // Millimetres that the scale-1 view shows `side` pixels across from (50, 50).
        const double a = 500, b = 500 + 10.0 * side, m = 500 + 5.0 * side;
        table.AppendEntity(EntityType::Frame, a, a, b, b, 1);
        table.FillReferenceRowIfEmpty(a, b);
        table.AppendEntity(EntityType::Mullion, m, a, m, b, 1);
        Repaint(table, state, canvas);
    }
    QRect Cut(int side) const { return QRect(44, 44, side + 100, side + 90); }
};

void BM_ImageCopy(benchmark::State& s) {
    const int side = static_cast<int>(s.range(0));
    Scene scene(side);
    for (auto _ : s) benchmark::DoNotOptimize(scene.canvas.Image().copy(scene.Cut(side)));
}

void BM_RenderDrawingPicture(benchmark::State& s) {
    Scene scene(static_cast<int>(s.range(0)));
    for (auto _ : s)
        benchmark::DoNotOptimize(RenderDrawingPicture(scene.table, scene.state.view, scene.canvas,
                                                      scene.picture));
}

void BM_TurnedImage(benchmark::State& s) {
    const int side = static_cast<int>(s.range(0));
    Scene scene(side);
    const QImage image = scene.canvas.Image().copy(scene.Cut(side));
    for (auto _ : s) benchmark::DoNotOptimize(TurnedImage(image, 90));
}

void BM_QtQuarterTurn(benchmark::State& s) {
    const int side = static_cast<int>(s.range(0));
    Scene scene(side);
    const QImage image = scene.canvas.Image().copy(scene.Cut(side));
    for (auto _ : s) benchmark::DoNotOptimize(image.transformed(QTransform().rotate(90)));
}

BENCHMARK(BM_ImageCopy)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderDrawingPicture)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TurnedImage)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QtQuarterTurn)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kandrel

int main(int argc, char** argv) {
    return kandrel::bench::RunCanvasBenchmarks(argc, argv, "BM_ImageCopy", 5);
}
