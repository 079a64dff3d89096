// The optimiser's stages on their own, each with a table of small problems whose answers are
// worked out by hand: greedy packing and its clean-ups, knapsack pricing, exact fills and
// re-packing, scrap turned into remnants.
#include <gtest/gtest.h>

#include "cutting/greedy_packing.h"
#include "cutting/knapsack_pricing.h"
#include "cutting/repacking.h"
#include "cutting/scrap_to_remnants.h"

namespace kandrel {
namespace {

// Weights are the lengths (no kerf), the unit 1.
PackingProblem Problem(std::vector<long long> weights, std::vector<int> demand,
                       std::vector<long long> capacity, std::vector<double> cost = {1},
                       std::vector<int> available = {-1}) {
    PackingProblem p;
    p.length = weights;
    p.weight = std::move(weights);
    p.demand = std::move(demand);
    p.capacity = std::move(capacity);
    p.cost = std::move(cost);
    p.available = std::move(available);
    return p;
}

// The loads of the bars, fullest first, after checking that they cut exactly the demand.
std::vector<long long> Loads(const PackingProblem& p, const std::vector<PackedBar>& bars) {
    std::vector<int> cut(p.demand.size(), 0);
    std::vector<long long> loads;
    for (const PackedBar& bar : bars) {
        for (auto [i, count] : bar.items) cut[i] += count;
        loads.push_back(p.Load(bar));
        EXPECT_LE(loads.back(), p.capacity[bar.size]);
    }
    EXPECT_EQ(cut, p.demand);
    std::sort(loads.rbegin(), loads.rend());
    return loads;
}

const auto never = [] { return false; };

TEST(GreedyPacking, FirstAndBestFitDecreasing) {
    struct Case {
        const char* what;
        PackingProblem problem;
        bool bestFit;
        std::vector<long long> loads;
    };
    const Case cases[] = {
        // 7 | 5 4 | 3 3 ... first fit puts the 3s on the first bar with room.
        {"first fit", Problem({7, 5, 4, 3}, {1, 1, 1, 2}, {10}), false, {10, 9, 3}},
        // Best fit puts the second 3 on the fuller bar too; the same bars here.
        {"best fit", Problem({7, 5, 4, 3}, {1, 1, 1, 2}, {10}), true, {10, 9, 3}},
        // 6 6 | 4 → first fit gives 4 to the first 6; best fit too (equal rooms: the first).
        {"equal rooms", Problem({6, 4}, {2, 1}, {10}), true, {10, 6}},
        // 7 | 4 4, then the 2: first fit onto the 7 (room 3), best fit onto the 4s (room 2).
        {"first room", Problem({7, 4, 2}, {1, 2, 1}, {10}), false, {9, 8}},
        {"tightest room", Problem({7, 4, 2}, {1, 2, 1}, {10}), true, {10, 7}},
    };
    for (const Case& c : cases) {
        auto bars = PackDecreasing(c.problem, c.problem.demand, c.problem.available, c.bestFit);
        ASSERT_TRUE(bars) << c.what;
        EXPECT_EQ(Loads(c.problem, *bars), c.loads) << c.what;
    }
    // Two bars on hand, three needed: no plan.
    PackingProblem scarce = Problem({6}, {3}, {10}, {1}, {2});
    EXPECT_FALSE(PackDecreasing(scarce, scarce.demand, scarce.available, false));
}

TEST(GreedyPacking, CleanUps) {
    // Bars go onto the cheapest size that holds them while it lasts, fullest first.
    PackingProblem sizes = Problem({6, 3}, {1, 2}, {12, 7}, {12, 7}, {-1, 1});
    std::vector<PackedBar> bars = {{0, {{1, 2}}}, {0, {{0, 1}}}};
    AssignCheapestSizes(sizes, bars);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0].size, 1);  // the 6 (load 6) fits a 7
    EXPECT_EQ(bars[1].size, 0);  // the one 7 is gone: 3 + 3 stays on a 12

    // Surplus pieces come off the last bars first; emptied bars go.
    PackingProblem p = Problem({5, 2}, {2, 1}, {10});
    std::vector<PackedBar> plan = {{0, {{0, 2}}}, {0, {{0, 1}, {1, 2}}}, {0, {{1, 1}}}};
    DropSurplus(p, plan, p.demand);
    ASSERT_EQ(plan.size(), 2u);
    EXPECT_EQ(plan[0].items, (std::vector<std::pair<int, int>>{{0, 2}}));
    EXPECT_EQ(plan[1].items, (std::vector<std::pair<int, int>>{{1, 1}}));
}

TEST(KnapsackPricing, MostValuableBarWithinDemand) {
    struct Case {
        std::vector<double> values;
        std::vector<int> demand;
        double best;
        std::vector<std::pair<int, int>> items;
    };
    // Weights 6, 4, 3 on a bar of 10.
    const Case cases[] = {
        {{6, 4, 3}, {9, 9, 9}, 10, {{0, 1}, {1, 1}}},    // any exact fill; the 6 + 4 is found
        {{1, 1, 1.1}, {9, 9, 9}, 3.3, {{2, 3}}},         // three 3s beat 4 + 3 + 3
        {{1, 1, 1.1}, {9, 9, 2}, 3.2, {{1, 1}, {2, 2}}}, // only two 3s wanted: 4 + 3 + 3
        {{5, 0, 0}, {9, 9, 9}, 5, {{0, 1}}},             // pieces of no value stay off
    };
    PackingProblem p = Problem({6, 4, 3}, {9, 9, 9}, {10});
    for (const Case& c : cases) {
        double value = 0;
        long long work = 0;
        auto bar = PriceBar(p, 0, c.values.data(), c.demand, &value, work);
        ASSERT_TRUE(bar);
        EXPECT_NEAR(value, c.best, 1e-9);
        double worth = 0;
        for (auto [i, count] : bar->items) worth += count * c.values[i];
        EXPECT_NEAR(worth, c.best, 1e-9);
        if (c.best != 10) EXPECT_EQ(bar->items, c.items);
        EXPECT_GT(work, 0);
    }
}

TEST(KnapsackPricing, EverySizeFromOneTable) {
    // Weights 6, 4, 3 on bars of 10, 7 and 5: three 3s, two 3s, one 3.
    PackingProblem p = Problem({6, 4, 3}, {9, 9, 9}, {10, 7, 5}, {1, 1, 1}, {-1, -1, -1});
    const std::vector<double> values = {1, 1, 1.1};
    const std::vector<double> best = {3.3, 2.2, 1.1};
    const std::vector<std::vector<std::pair<int, int>>> items = {{{2, 3}}, {{2, 2}}, {{2, 1}}};
    std::vector<double> worth;
    long long work = 0;
    const auto bars = PriceBars(p, {0, 1, 2}, values.data(), p.demand, &worth, work);
    ASSERT_EQ(bars.size(), 3u);
    for (int s = 0; s < 3; ++s) {
        ASSERT_TRUE(bars[s]) << s;
        EXPECT_EQ(bars[s]->size, s);
        EXPECT_NEAR(worth[s], best[s], 1e-9) << s;
        EXPECT_EQ(bars[s]->items, items[s]) << s;
        // The same bar as a table of that size's own room gives.
        double alone = 0;
        EXPECT_EQ(PriceBar(p, s, values.data(), p.demand, &alone, work)->items, items[s]) << s;
    }
}

TEST(Repacking, ExactFillsAndOneBarFewer) {
    struct Case {
        std::vector<long long> weights;
        long long room, best;
    };
    const Case cases[] = {
        {{7, 5, 4, 3}, 10, 10}, {{7, 5}, 10, 7}, {{11, 12}, 10, 0}, {{64, 65, 1}, 130, 130},
    };
    for (const Case& c : cases) {
        std::vector<char> take;
        std::vector<uint64_t> layers;
        EXPECT_EQ(FillToTheBrim(c.weights, c.room, take, layers), c.best);
        long long taken = 0;
        for (size_t k = 0; k < c.weights.size(); ++k) taken += take[k] ? c.weights[k] : 0;
        EXPECT_EQ(taken, c.best);
    }
    // Pieces of 18 in all, first packed badly onto four bars, fit two.
    PackingProblem p = Problem({5, 4, 3, 2, 1}, {1, 1, 2, 1, 1}, {10});
    std::vector<PackedBar> start = {{0, {{0, 1}, {1, 1}}}, {0, {{2, 2}}}, {0, {{3, 1}}},
                                    {0, {{4, 1}}}};
    long long moves = 10000, work = 0;
    auto bars = RepackOnto(p, start, 2, moves, 1, never, work);
    ASSERT_TRUE(bars);
    EXPECT_EQ(Loads(p, *bars), (std::vector<long long>{10, 8}));
    moves = 10000;
    EXPECT_FALSE(RepackOnto(p, start, 1, moves, 1, never, work));  // 18 cannot go on one bar
}

TEST(ScrapToRemnants, MovesAndSwapsThatKeepOffcuts) {
    // 3000+2500 | 2400+2000 on 6000 leaves 500 of scrap and a remnant of 1600; swapping the
    // 2500 and 2000 leaves two remnants of 1000 and 1100.
    PackingProblem p = Problem({3000, 2500, 2400, 2000}, {1, 1, 1, 1}, {6000});
    p.minReturn = 1000;
    std::vector<PackedBar> bars = {{0, {{0, 1}, {1, 1}}}, {0, {{2, 1}, {3, 1}}}};
    ReduceScrap(p, bars, never);
    long long scrap = 0;
    for (const PackedBar& bar : bars) scrap += p.ScrapOf(bar.size, p.Load(bar));
    EXPECT_EQ(scrap, 0);
    Loads(p, bars);
    // Without a minimum return nothing is a remnant, and nothing moves.
    p.minReturn = 0;
    std::vector<PackedBar> same = {{0, {{0, 1}, {1, 1}}}, {0, {{2, 1}, {3, 1}}}};
    ReduceScrap(p, same, never);
    EXPECT_EQ(same[0].items, (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}}));
}

}  // namespace
}  // namespace kandrel
