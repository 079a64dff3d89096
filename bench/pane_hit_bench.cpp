// The pane hit test on drawings of 100 and 1,000 rows, a hit and a miss, against one full
// repaint of the same drawing; the plain test (every row parsed at every search position) is
// measured too, to show what indexing the rows once per test saves.
#include <benchmark/benchmark.h>


#include "bench/canvas_bench.h"
#include "commands/pane_hit_test.h"
#include "document/drawing_state.h"
#include "render/image_canvas.h"
#include "render/repaint.h"
#include "tests/support/plain_pane_hit_test.h"

namespace kandrel {
namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kColumns = 15, kPitchX = 50, kPitchY = 40;

// Units of 5 rows in a grid from the top-left; the bottom right of the canvas stays empty.
EntityTable MakeDrawing(int rows) {
    EntityTable t;
    for (int u = 0; u < rows / 5; ++u) {
        const int x = 10 + (u % kColumns) * kPitchX, y = 10 + (u / kColumns) * kPitchY;
        t.AppendEntity(EntityType::Frame, x, y, x + 40, y + 30, u + 1);
        t.FillReferenceRowIfEmpty(x, x + 40);
        t.AppendEntity(EntityType::Mullion, x + 20, y, x + 20, y + 30, u + 1);
        t.AppendEntity(EntityType::Transom, x, y + 15, x + 20, y + 15, u + 1);
        t.AppendEntity(EntityType::ApexLeft, x + 20, y, x + 40, y + 30, u + 1);
        t.AppendEntity(EntityType::SlidingPair, x, y, x + 20, y + 15, u + 1);
    }
    return t;
}

struct Scene {
    EntityTable table;
    DrawingState state;
    ImageCanvas canvas{kWidth, kHeight};
    // The drawing's numbers are laid out as pixels: shown at a millimetre a pixel.
    explicit Scene(int rows) : table(MakeDrawing(rows)) {
        state.view.mmPerPixel = 1;
        Repaint(table, state, canvas);
    }
    // Inside the right pane of a unit in the middle of the grid.
    QPoint Hit() const {
        const int u = (table.RowCount() - 1) / 10;
        return {10 + (u % kColumns) * kPitchX + 30, 10 + (u / kColumns) * kPitchY + 15};
    }
    static QPoint Miss() { return {kWidth - 40, kHeight - 120}; }
};

void BM_Repaint(benchmark::State& s) {
    Scene scene(static_cast<int>(s.range(0)));
    for (auto _ : s) Repaint(scene.table, scene.state, scene.canvas);
}

template <PaneRect (*Test)(const EntityTable&, const ViewTransform&, const Canvas&, int, int)>
void HitTest(benchmark::State& s, bool hit) {
    Scene scene(static_cast<int>(s.range(0)));
    const QPoint p = hit ? scene.Hit() : Scene::Miss();
    const ViewTransform& view = scene.state.view;
    if (Test(scene.table, view, scene.canvas, p.x(), p.y()).found != hit) {
        s.SkipWithError("the drawing does not give the intended hit or miss");
        return;
    }
    for (auto _ : s) benchmark::DoNotOptimize(Test(scene.table, view, scene.canvas, p.x(), p.y()));
}

void BM_PaneHitTestHit(benchmark::State& s) { HitTest<PaneHitTest>(s, true); }
void BM_PaneHitTestMiss(benchmark::State& s) { HitTest<PaneHitTest>(s, false); }
void BM_PlainPaneHitTestHit(benchmark::State& s) { HitTest<test::PlainPaneHitTest>(s, true); }
void BM_PlainPaneHitTestMiss(benchmark::State& s) { HitTest<test::PlainPaneHitTest>(s, false); }

BENCHMARK(BM_Repaint)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaneHitTestHit)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaneHitTestMiss)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainPaneHitTestHit)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainPaneHitTestMiss)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kandrel

int main(int argc, char** argv) {
    return kandrel::bench::RunCanvasBenchmarks(argc, argv, "BM_Repaint");
}
