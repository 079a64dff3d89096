// The two cutting plans on generated window-shop cut lists (pieces of 300..3000 mm, stock 6000,
// kerf 10), each against sorting as many piece lengths; and the quality of both plans: bars
// used against the lower bound ceil(sum(piece + kerf) / (stock + kerf)).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <random>

#include "bench/ratio_reporter.h"
#include "cutting/combination_search.h"
#include "cutting/plan_input.h"
#include "cutting/quick_optimisation.h"
#include "document/number_text.h"

namespace kandrel {
namespace {

constexpr int kStock = 6000, kKerf = 10;

// Rows of a window shop's list: a few lengths, each wanted in small even-ish numbers.
CutList MakeCutList(std::mt19937& random, int pieces) {
    std::uniform_int_distribution<int> length(300, 3000), quantity(1, 8);
    CutList list;
    for (int placed = 0; placed < pieces;) {
        int q = std::min(quantity(random), pieces - placed);
        AddCutListRow(list, FormatInt(length(random)), FormatInt(q), FormatInt(kStock));
        placed += q;
    }
    return list;
}

int LowerBound(const CutList& list) {
    long long sum = 0;
    for (const std::string& piece : BuildPieceList(list)) sum += ReadInt(piece) + kKerf;
    return static_cast<int>((sum + kStock + kKerf - 1) / (kStock + kKerf));
}

void BM_SortBaseline(benchmark::State& state) {
    std::mt19937 random(7);
    std::vector<std::string> pieces = BuildPieceList(MakeCutList(random, state.range(0)));
    for (auto _ : state) {
        std::vector<int> lengths;
        for (const std::string& piece : pieces) lengths.push_back(ReadInt(piece));
        std::sort(lengths.begin(), lengths.end(), std::greater<>());
        benchmark::DoNotOptimize(lengths.data());
    }
}
BENCHMARK(BM_SortBaseline)->Arg(50)->Arg(200)->Arg(1000)->Arg(10000)->Arg(50000);

void BM_QuickOptimisation(benchmark::State& state) {
    std::mt19937 random(7);
    std::vector<std::string> pieces = BuildPieceList(MakeCutList(random, state.range(0)));
    for (auto _ : state) {
        auto plan = QuickOptimisation(pieces, FormatInt(kStock), FormatInt(kKerf));
        benchmark::DoNotOptimize(plan);
    }
}
// 50,000 is the most the window lets the quick optimisation plan at once.
BENCHMARK(BM_QuickOptimisation)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_CombinationSearch(benchmark::State& state) {
    std::mt19937 random(7);
    CutList list = MakeCutList(random, state.range(0));
    for (auto _ : state) {
        std::string text = CombinationSearch(list, FormatInt(kStock), FormatInt(kKerf));
        benchmark::DoNotOptimize(text);
    }
}
// 1,000 is the most the window lets the combination search take at once.
BENCHMARK(BM_CombinationSearch)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

int CountBars(const std::string& searchText) {
    int bars = 0;
    for (size_t at = searchText.find("根: "); at != std::string::npos;
         at = searchText.find("根: ", at + 1))
        ++bars;
    return bars;
}

// Bars above the lower bound over 300 lists of 10..120 pieces, as counters.
void BM_PlanQuality(benchmark::State& state) {
    const bool search = state.range(0) == 1;
    double gapSum = 0, ratioSum = 0, worstGap = 0, worstRatio = 0, optimal = 0, planned = 0,
           lists = 0;
    for (auto _ : state) {
        std::mt19937 random(11);
        std::uniform_int_distribution<int> size(10, 120);
        gapSum = ratioSum = worstGap = worstRatio = optimal = planned = lists = 0;
        for (int i = 0; i < 300; ++i) {
            CutList list = MakeCutList(random, size(random));
            int bars =
                search
                    ? CountBars(CombinationSearch(list, FormatInt(kStock), FormatInt(kKerf)))
                    : QuickOptimisation(BuildPieceList(list), FormatInt(kStock), FormatInt(kKerf))
                          ->barCount;
            ++lists;
            if (bars == 0) continue;  // the search chose no order: no plan printed
            ++planned;
            int bound = LowerBound(list);
            double gap = bars - bound, ratio = static_cast<double>(bars) / bound;
            gapSum += gap;
            ratioSum += ratio;
            worstGap = std::max(worstGap, gap);
            worstRatio = std::max(worstRatio, ratio);
            optimal += gap == 0;
        }
    }
    state.counters["lists"] = lists;
    state.counters["planned"] = planned;
    state.counters["mean_gap_bars"] = gapSum / planned;
    state.counters["worst_gap_bars"] = worstGap;
    state.counters["mean_bars_per_bound"] = ratioSum / planned;
    state.counters["worst_bars_per_bound"] = worstRatio;
    state.counters["at_bound"] = optimal / planned;
}
// 0: quick optimisation, 1: combination search.
BENCHMARK(BM_PlanQuality)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kandrel

int main(int argc, char** argv) {
    kandrel::bench::RunWithRatios(argc, argv, "BM_SortBaseline");
    return 0;
}
