// The exact flow model on its own: optimal plans over one and two stock sizes, stock on hand
// respected, a cutoff at the optimum closing the search without a plan, and large graphs left
// alone. Plans are checked here by counting, not by the optimiser's code.
#include "cutting/arc_flow.h"

#include <gtest/gtest.h>

namespace kandrel {
namespace {

ArcFlowInput Input(std::vector<long long> weight, std::vector<int> demand,
                   std::vector<long long> capacity, std::vector<double> cost,
                   std::vector<int> available) {
    ArcFlowInput in;
    in.weight = std::move(weight);
    in.demand = std::move(demand);
    in.capacity = std::move(capacity);
    in.cost = std::move(cost);
    in.available = std::move(available);
    in.seconds = 60;
    return in;
}

// Every piece wanted is cut, no bar overfull, no size used beyond what is on hand; the cost.
double CheckedCost(const ArcFlowInput& in, const std::vector<PackedBar>& bars) {
    std::vector<long long> cut(in.demand.size(), 0), used(in.capacity.size(), 0);
    double cost = 0;
    for (const PackedBar& bar : bars) {
        long long load = 0;
        for (auto [i, count] : bar.items) {
            load += count * in.weight[i];
            cut[i] += count;
        }
        EXPECT_LE(load, in.capacity[bar.size]);
        ++used[bar.size];
        cost += in.cost[bar.size];
    }
    for (size_t i = 0; i < cut.size(); ++i) EXPECT_GE(cut[i], in.demand[i]) << i;
    for (size_t s = 0; s < used.size(); ++s)
        if (in.available[s] >= 0) EXPECT_LE(used[s], in.available[s]) << s;
    return cost;
}

TEST(ArcFlow, FindsAndClosesTheOptimum) {
    struct Case {
        const char* what;
        ArcFlowInput in;
        double cost;
    };
    const Case cases[] = {
        // 6 + 4 and 5 + 5 fill bars of 10; first fit decreasing needs three.
        {"exact pairs", Input({6, 5, 4}, {1, 2, 1}, {10}, {1}, {-1}), 2},
        // Pieces of 1320 and 572.5 mm with a 5 mm kerf in units of 2.5 mm; bars of 6000 and
        // 6500 less a 10 mm trim: 3 × 6000 + 2 × 6500 is the least stock.
        {"two sizes", Input({530, 231}, {16, 16}, {2398, 2598}, {6000, 6500}, {-1, 20}), 31000},
        // Only one long bar on hand.
        {"stock on hand", Input({7}, {3}, {10, 14}, {10, 14}, {-1, 1}), 24},
        // Bin packing whose LP bound rounds below the optimum: nine pieces of 4 on bars of 10
        // need five bars, the volume bound is four.
        {"bound rounds low", Input({4}, {9}, {10}, {1}, {-1}), 5},
    };
    for (const Case& c : cases) {
        ArcFlowResult result = SolveArcFlow(c.in);
        ASSERT_TRUE(result.built) << c.what;
        EXPECT_TRUE(result.closed) << c.what;
        EXPECT_DOUBLE_EQ(CheckedCost(c.in, result.bars), c.cost) << c.what;
        EXPECT_NEAR(result.bound, c.cost, 1e-6) << c.what;

        // With the optimum as the cutoff there is nothing better: closed, no plan.
        ArcFlowInput below = c.in;
        below.cutoff = c.cost - 0.5;
        ArcFlowResult none = SolveArcFlow(below);
        EXPECT_TRUE(none.closed) << c.what;
        EXPECT_TRUE(none.bars.empty()) << c.what;
    }
}

TEST(ArcFlow, LeavesLargeGraphsAlone) {
    ArcFlowInput in = Input({997, 991, 983, 977}, {50, 50, 50, 50}, {60000}, {1}, {-1});
    in.maxArcs = 1000;
    ArcFlowResult result = SolveArcFlow(in);
    EXPECT_FALSE(result.built);
    EXPECT_TRUE(result.bars.empty());
}

}  // namespace
}  // namespace kandrel
