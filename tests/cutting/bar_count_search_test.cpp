// Branch-and-price for one bar fewer than the best plan: on lists whose LP bound rounds up below
// the optimum it must prove there is no such plan, and it must find one where there is. The LP
// bound and the optimum of every list are worked out here by other means (the LP over every
// pattern, an exhaustive packing), so that a false proof cannot pass.
#include "cutting/bar_count_search.h"

#include <gtest/gtest.h>

#include <ClpSimplex.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numeric>
#include <random>

#include "cutting/arc_flow.h"
#include "cutting/bar_optimiser.h"

namespace kandrel {
namespace {

struct List {
    long long capacity;
    std::vector<std::pair<long long, int>> pieces;  // (length, quantity)
};

// Distinct lengths longest first, as the optimiser hands them on; the unit 1.
PackingProblem Problem(const List& list) {
    std::map<long long, int, std::greater<>> counts;
    for (auto [length, quantity] : list.pieces) counts[length] += quantity;
    PackingProblem p;
    for (auto [length, quantity] : counts) {
        p.length.push_back(length);
        p.weight.push_back(length);
        p.demand.push_back(quantity);
    }
    p.capacity = {list.capacity};
    p.cost = {1};
    p.available = {-1};
    return p;
}

// The LP over every pattern that cuts no length more often than it is wanted.
double LpOverEveryPattern(const PackingProblem& p) {
    const int n = static_cast<int>(p.weight.size());
    ClpSimplex lp;
    lp.setLogLevel(0);
    lp.resize(n, 0);
    for (int i = 0; i < n; ++i) lp.setRowLower(i, p.demand[i]);
    std::vector<double> counts(n, 0);
    std::function<void(int, long long)> enumerate = [&](int i, long long room) {
        if (i == n) {
            std::vector<int> rows;
            std::vector<double> values;
            for (int k = 0; k < n; ++k)
                if (counts[k] > 0) {
                    rows.push_back(k);
                    values.push_back(counts[k]);
                }
            if (!rows.empty())
                lp.addColumn(static_cast<int>(rows.size()), rows.data(), values.data(), 0,
                             COIN_DBL_MAX, 1);
            return;
        }
        for (int c = 0; c <= p.demand[i] && c * p.weight[i] <= room; ++c) {
            counts[i] = c;
            enumerate(i + 1, room - c * p.weight[i]);
        }
        counts[i] = 0;
    };
    enumerate(0, p.capacity[0]);
    lp.primal();
    EXPECT_EQ(lp.status(), 0);
    return lp.objectiveValue();
}

// Whether the pieces fit on this many bars, by trying every bar for every piece, longest first.
bool FitsOn(const PackingProblem& p, int bars) {
    std::vector<long long> pieces;
    for (size_t i = 0; i < p.weight.size(); ++i) pieces.insert(pieces.end(), p.demand[i], p.weight[i]);
    std::vector<long long> room(bars, p.capacity[0]);
    std::function<bool(size_t)> place = [&](size_t k) {
        if (k == pieces.size()) return true;
        for (int b = 0; b < bars; ++b) {
            bool tried = false;  // a bar with the same room as one tried before gives nothing new
            for (int a = 0; a < b && !tried; ++a) tried = room[a] == room[b];
            if (tried || room[b] < pieces[k]) continue;
            room[b] -= pieces[k];
            if (place(k + 1)) return true;
            room[b] += pieces[k];
        }
        return false;
    };
    return place(0);
}

// Every piece cut exactly once and no bar over its room.
void ExpectPlan(const PackingProblem& p, const std::vector<PackedBar>& bars, int most) {
    EXPECT_LE(static_cast<int>(bars.size()), most);
    std::vector<int> cut(p.demand.size(), 0);
    for (const PackedBar& bar : bars) {
        for (auto [i, count] : bar.items) cut[i] += count;
        EXPECT_LE(p.Load(bar), p.capacity[0]);
    }
    EXPECT_EQ(cut, p.demand);
}

BarCountSearch Search(int bars) {
    BarCountSearch search;
    search.bars = bars;
    search.workLimit = 1'000'000'000;
    return search;
}

// Small lists found among random ones by the LP over every pattern and an exhaustive packing.
const List kNonIrup[] = {
    {56, {{18, 4}, {28, 3}, {11, 3}, {30, 4}}},
    {57, {{28, 3}, {13, 5}, {17, 3}, {30, 4}}},
    {27, {{15, 3}, {9, 5}, {13, 5}, {6, 5}}},
    {34, {{7, 2}, {17, 3}, {6, 5}, {13, 3}, {22, 3}}},
    {42, {{23, 1}, {24, 1}, {14, 5}, {21, 5}, {9, 3}}},
    {49, {{31, 2}, {11, 3}, {19, 5}, {23, 5}, {9, 3}}},
};

TEST(BarCountSearch, ProvesListsWhoseLpBoundRoundsBelowTheOptimum) {
    for (const List& list : kNonIrup) {
        const PackingProblem p = Problem(list);
        const int bound = static_cast<int>(std::ceil(LpOverEveryPattern(p) - 1e-6));
        // The list is what the test needs: the optimum one bar above the rounded bound.
        ASSERT_FALSE(FitsOn(p, bound)) << list.capacity;
        ASSERT_TRUE(FitsOn(p, bound + 1)) << list.capacity;

        const BarCountResult none = SearchBarCount(p, Search(bound));
        EXPECT_TRUE(none.closed) << list.capacity;
        EXPECT_TRUE(none.bars.empty()) << list.capacity;

        const BarCountResult some = SearchBarCount(p, Search(bound + 1));
        EXPECT_TRUE(some.closed) << list.capacity;
        ASSERT_FALSE(some.bars.empty()) << list.capacity;
        ExpectPlan(p, some.bars, bound + 1);

        // The whole optimiser, with the stage in its place: the optimum, proven.
        CuttingRequest request;
        request.stock = {{list.capacity * 1000}};
        for (auto [length, quantity] : list.pieces) request.pieces.push_back({length * 1000, quantity});
        CuttingOptions options;
        options.timeLimitSeconds = 60;
        const CuttingPlan plan = OptimiseCutting(request, options);
        EXPECT_EQ(ValidateCuttingPlan(request, plan), "");
        EXPECT_EQ(plan.bars, bound + 1) << list.capacity;
        EXPECT_TRUE(plan.provenOptimal) << list.capacity;
    }
}

TEST(BarCountSearch, ProvesALargerListThatTheArcFlowModelConfirms) {
    // 115 pieces of 29 lengths: the LP bound rounds up to 35 bars, the optimum is 36.
    const PackingProblem p = Problem(
        {1237,
         {{617, 5}, {600, 2}, {599, 3}, {579, 6}, {572, 5}, {503, 6}, {496, 2}, {485, 6},
          {456, 4}, {440, 4}, {415, 1}, {411, 6}, {398, 4}, {332, 4}, {325, 1}, {319, 6},
          {290, 4}, {289, 3}, {269, 5}, {268, 5}, {261, 5}, {255, 4}, {239, 3}, {236, 5},
          {229, 5}, {225, 3}, {224, 2}, {191, 4}, {160, 2}}});
    ArcFlowInput flow{p.weight, p.demand, p.capacity, p.cost, p.available};
    flow.cutoff = 35.5;
    flow.seconds = 600;
    const ArcFlowResult confirmed = SolveArcFlow(flow);
    ASSERT_TRUE(confirmed.built);
    ASSERT_TRUE(confirmed.closed);
    ASSERT_TRUE(confirmed.bars.empty());

    const BarCountResult none = SearchBarCount(p, Search(35));
    EXPECT_TRUE(none.closed);
    EXPECT_TRUE(none.bars.empty());
    const BarCountResult some = SearchBarCount(p, Search(36));
    EXPECT_TRUE(some.closed);
    ExpectPlan(p, some.bars, 36);
}

TEST(BarCountSearch, ProvesAHardListOf170Pieces) {
    // The 13th list of 160..200 random pieces of 1..800 on bars of 1000 (the benchmark's
    // hard28-type family): its LP bound rounds up to 67 bars, the optimum is 68. CBC on the
    // arc-flow model, run to the end apart from this code, took 41 minutes to find no plan
    // of 67 bars; here it is a matter of seconds.
    std::mt19937 random(7);
    std::vector<long long> pieces;
    for (int l = 0; l <= 12; ++l) {
        pieces.assign(std::uniform_int_distribution<int>(160, 200)(random), 0);
        for (long long& piece : pieces) piece = std::uniform_int_distribution<long long>(1, 800)(random);
    }
    ASSERT_EQ(pieces.size(), 170u);
    ASSERT_EQ(std::accumulate(pieces.begin(), pieces.end(), 0LL), 66952);
    CuttingRequest request;
    request.stock = {{1000 * 10}};
    for (long long piece : pieces) request.pieces.push_back({piece * 10, 1});
    CuttingOptions options;
    options.timeLimitSeconds = 60;
    const CuttingPlan plan = OptimiseCutting(request, options);
    EXPECT_EQ(ValidateCuttingPlan(request, plan), "");
    EXPECT_EQ(plan.bars, 68);
    EXPECT_TRUE(plan.provenOptimal);
}

TEST(BarCountSearch, FindsAPlanWhereTheBoundIsReached) {
    // Random lists of 8..14 pieces: whenever the exhaustive packing fits them on k bars, the
    // search finds such a plan, and it proves none where it does not.
    std::mt19937 random(5);
    for (int l = 0; l < 40; ++l) {
        List list{std::uniform_int_distribution<long long>(20, 60)(random), {}};
        const int pieces = std::uniform_int_distribution<int>(8, 14)(random);
        for (int k = 0; k < pieces; ++k)
            list.pieces.push_back({std::uniform_int_distribution<long long>(5, list.capacity)(random), 1});
        const PackingProblem p = Problem(list);
        const int bound = static_cast<int>(std::ceil(LpOverEveryPattern(p) - 1e-6));
        for (int bars : {bound, bound + 1}) {
            const BarCountResult result = SearchBarCount(p, Search(bars));
            ASSERT_TRUE(result.closed) << l;
            EXPECT_EQ(!result.bars.empty(), FitsOn(p, bars)) << l << " on " << bars;
            if (!result.bars.empty()) ExpectPlan(p, result.bars, bars);
        }
    }
}

TEST(BarCountSearch, RepeatsAndKeepsToItsBudget) {
    const PackingProblem p = Problem(kNonIrup[5]);
    const BarCountResult first = SearchBarCount(p, Search(7));
    const BarCountResult again = SearchBarCount(p, Search(7));
    ASSERT_TRUE(first.closed);
    EXPECT_EQ(first.work, again.work);
    EXPECT_EQ(first.nodes, again.nodes);

    // Too little work for the proof: it stops without claiming one, near its budget.
    BarCountSearch small = Search(7);
    small.workLimit = first.work / 4;
    const BarCountResult cut = SearchBarCount(p, small);
    EXPECT_FALSE(cut.closed);
    EXPECT_TRUE(cut.bars.empty());
    EXPECT_LT(cut.work, first.work);

    // Stopped by the clock or the user before the first node.
    BarCountSearch stopped = Search(7);
    stopped.stopped = [] { return true; };
    const BarCountResult none = SearchBarCount(p, stopped);
    EXPECT_FALSE(none.closed);
    EXPECT_EQ(none.nodes, 0);

    // More pieces than the bars hold is settled without a search; a room too wide for the
    // pricing table is left alone.
    const BarCountResult fewer = SearchBarCount(p, Search(4));
    EXPECT_TRUE(fewer.closed);
    EXPECT_EQ(fewer.nodes, 0);
    PackingProblem wide = p;
    wide.capacity = {4'000'000'000LL};
    wide.weight = {3'000'000'001LL, 1'000'000'001LL};
    wide.length = wide.weight;
    wide.demand = {1, 2};
    const BarCountResult left = SearchBarCount(wide, Search(2));
    EXPECT_FALSE(left.closed);
}

}  // namespace
}  // namespace kandrel
