// The deep cutting plan: optimal bar counts with kerf, trim and several stock sizes, remnants
// preferred over scrap, bad requests refused, and the independent validator itself.
#include "cutting/bar_optimiser.h"

#include <gtest/gtest.h>

#include <random>

namespace kandrel {
namespace {

constexpr long long mm = kTenthsPerMillimetre;

CuttingRequest Request(std::vector<PieceDemand> pieces, std::vector<StockSize> stock,
                       long long kerf = 0, long long trim = 0, long long minReturn = 0) {
    for (PieceDemand& piece : pieces) piece.length *= mm;
    for (StockSize& size : stock) size.length *= mm;
    return {std::move(pieces), std::move(stock), kerf * mm, trim * mm, minReturn * mm};
}

// The limit is far above what these lists need, so a busy machine cannot change a result.
CuttingPlan Solve(const CuttingRequest& request, double seconds = 60) {
    CuttingOptions options;
    options.timeLimitSeconds = seconds;
    CuttingPlan plan = OptimiseCutting(request, options);
    EXPECT_EQ(ValidateCuttingPlan(request, plan), "");
    return plan;
}

TEST(BarOptimiser, FindsAndProvesTheFewestBars) {
    struct Case {
        const char* what;
        CuttingRequest request;
        int bars;
    };
    const Case cases[] = {
        {"two lengths with kerf", Request({{2000, 3}, {1500, 2}}, {{6000}}, 10), 2},
        // The kerf goes between pieces: the last one may end flush with the bar.
        {"flush end", Request({{3000, 1}, {2990, 1}}, {{6000}}, 10), 1},
        {"one kerf too many", Request({{3000, 1}, {2991, 1}}, {{6000}}, 10), 2},
        {"trim shortens the bar", Request({{3000, 2}}, {{6000}}, 0, 10), 2},
        {"trim leaves room", Request({{2995, 2}}, {{6000}}, 0, 10), 1},
        // Four bars cut into triplets; first fit decreasing needs five.
        {"triplets",
         Request({{500, 1}, {260, 1}, {240, 2}, {490, 1}, {270, 1}, {480, 1}, {290, 1},
                  {230, 2}, {470, 1}, {300, 1}},
                 {{1000}}),
         4},
        {"piece as long as the bar", Request({{6000, 3}, {1, 1}}, {{6000}}, 5), 4},
        {"empty list", Request({}, {{1000}}), 0},
    };
    for (const Case& c : cases) {
        CuttingPlan plan = Solve(c.request);
        EXPECT_EQ(plan.bars, c.bars) << c.what;
        EXPECT_TRUE(plan.provenOptimal) << c.what;
        EXPECT_EQ(plan.lowerBound, plan.bars) << c.what;
    }
    // Lengths in tenths: 333.3 × 3 with kerf 0.1 fits a 1000.1 bar exactly.
    CuttingRequest tenths{{{3333, 3}}, {{10001}}, 1, 0, 0};
    EXPECT_EQ(Solve(tenths).bars, 1);
    tenths.stock[0].length = 10000;
    EXPECT_EQ(Solve(tenths).bars, 2);
}

TEST(BarOptimiser, MeetsTheBoundOnBarsCutIntoRandomPieces) {
    // Whole bars cut at random points: the optimum is the number of bars.
    // The last list has some 330 pieces: dives and the integer master alone end a bar over.
    std::mt19937 random(11);
    for (int bars : {8, 11, 14, 17, 20, 90}) {
        const long long stock = 6000, kerf = 5;
        std::vector<PieceDemand> pieces;
        for (int bar = 0; bar < bars; ++bar) {
            long long left = stock;
            while (left > 0) {
                long long piece = std::uniform_int_distribution<long long>(300, 2500)(random);
                if (piece + kerf >= left) piece = left;
                pieces.push_back({piece, 1});
                left -= piece + kerf;
            }
        }
        CuttingRequest request = Request(pieces, {{stock}}, kerf);
        CuttingPlan plan = Solve(request);
        EXPECT_EQ(plan.bars, bars);
        EXPECT_TRUE(plan.provenOptimal) << bars;
        // The window and the batch program must give the same plan for the same list.
        CuttingPlan again = Solve(request);
        ASSERT_EQ(again.patterns.size(), plan.patterns.size()) << bars;
        for (size_t p = 0; p < plan.patterns.size(); ++p) {
            EXPECT_EQ(again.patterns[p].pieces, plan.patterns[p].pieces) << bars;
            EXPECT_EQ(again.patterns[p].count, plan.patterns[p].count) << bars;
        }
    }
}

TEST(BarOptimiser, TurnsScrapIntoRemnantsAtTheSameBarCount) {
    // 3000+2500 | 2400+2000 leaves 500 of scrap; 3000+2000 | 2500+2400 leaves two remnants.
    CuttingRequest request =
        Request({{3000, 1}, {2500, 1}, {2400, 1}, {2000, 1}}, {{6000}}, 0, 0, 1000);
    CuttingPlan plan = Solve(request);
    EXPECT_EQ(plan.bars, 2);
    PlanTotals totals = TotalsOf(plan);
    EXPECT_EQ(totals.scrap, 0);
    EXPECT_EQ(totals.remnants, 2100 * mm);
    EXPECT_EQ(totals.remnantCount, 2);

    // Without a minimum return length every offcut is scrap.
    request.minReturn = 0;
    EXPECT_EQ(TotalsOf(Solve(request)).remnants, 0);
}

TEST(BarOptimiser, MergesPatternsWithoutMoreBarsOrFewerRemnants) {
    // An order of 120 rows, a few of each length: nearly every bar of the first plan is cut
    // its own way.
    std::mt19937 random(7);
    std::vector<PieceDemand> pieces;
    for (int row = 0; row < 120; ++row)
        pieces.push_back({std::uniform_int_distribution<long long>(300, 3000)(random),
                          std::uniform_int_distribution<int>(1, 6)(random)});
    CuttingRequest request = Request(pieces, {{6000}}, 5, 0, 500);
    CuttingOptions options;
    options.timeLimitSeconds = 60;
    options.fewestPatterns = false;
    CuttingPlan first = OptimiseCutting(request, options);
    options.fewestPatterns = true;
    CuttingPlan fewer = OptimiseCutting(request, options);
    EXPECT_EQ(ValidateCuttingPlan(request, first), "");
    EXPECT_EQ(ValidateCuttingPlan(request, fewer), "");
    EXPECT_TRUE(fewer.provenOptimal);
    EXPECT_EQ(fewer.bars, first.bars);
    EXPECT_GE(TotalsOf(fewer).remnants, TotalsOf(first).remnants);
    EXPECT_LT(fewer.patterns.size() * 3, first.patterns.size() * 2)
        << first.patterns.size() << " -> " << fewer.patterns.size();
    // However busy the machine, the same order gives the same plan.
    CuttingPlan again = OptimiseCutting(request, options);
    ASSERT_EQ(again.patterns.size(), fewer.patterns.size());
    for (size_t k = 0; k < again.patterns.size(); ++k) {
        EXPECT_EQ(again.patterns[k].pieces, fewer.patterns[k].pieces) << k;
        EXPECT_EQ(again.patterns[k].count, fewer.patterns[k].count) << k;
    }
}

TEST(BarOptimiser, ChoosesAmongSeveralStockSizes) {
    // Least stock length: one 6500 bar holds three 2100 pieces; three 2200 remnants are longer.
    CuttingPlan plan = Solve(Request({{2100, 3}}, {{6000}, {6500, 20}, {2200, 3}}));
    ASSERT_EQ(plan.patterns.size(), 1u);
    EXPECT_EQ(plan.patterns[0].stockLength, 6500 * mm);
    EXPECT_DOUBLE_EQ(plan.cost, 6500);
    EXPECT_TRUE(plan.provenOptimal);

    // Only one 6500 on hand: the other 3200s go on 6000 bars.
    plan = Solve(Request({{3200, 4}}, {{6000}, {6500, 1}}));
    EXPECT_EQ(plan.bars, 3);
    EXPECT_DOUBLE_EQ(plan.cost, 6500 + 6000 + 6000);

    // With prices, the cheapest mix: remnants cost little.
    plan = Solve(Request({{2100, 3}}, {{6000, -1, 100}, {6500, 20, 110}, {2200, 3, 10}}));
    EXPECT_DOUBLE_EQ(plan.cost, 30);
    EXPECT_EQ(plan.bars, 3);
}

TEST(BarOptimiser, ProvesListsWhoseLpBoundRoundsLow) {
    // Small lists found by an exhaustive search over random ones: the LP needs exactly 6 bars,
    // no plan has fewer than 7.
    struct Case {
        CuttingRequest request;
        int bars;
    };
    const Case cases[] = {
        {Request({{1800, 4}, {2800, 3}, {1100, 3}, {3000, 4}}, {{5600}}), 7},
        {Request({{2800, 3}, {1300, 5}, {1700, 3}, {3000, 4}}, {{5700}}), 7},
    };
    for (const Case& c : cases) {
        CuttingPlan plan = Solve(c.request);
        EXPECT_EQ(plan.bars, c.bars);
        EXPECT_TRUE(plan.provenOptimal);
    }
}

TEST(BarOptimiser, ProvesMixesOfStockSizes) {
    struct Case {
        const char* what;
        CuttingRequest request;
        double cost;
    };
    const Case cases[] = {
        // Dives and the integer master over their patterns ended at 31,500 and 54,500.
        {"two lengths",
         {{{13200, 16}, {5725, 16}}, {{60000}, {65000, 20}}, 5 * mm, 10 * mm, 500 * mm},
         31000},
        {"four lengths",
         {{{20295, 8}, {10815, 7}, {26500, 7}, {15405, 6}}, {{60000}, {65000, 20}}, 5 * mm,
          10 * mm, 500 * mm},
         54000},
        // The LP needs 5.5 bars of 6000, but 33,000 is no sum of 6000s and 6500s; the least
        // that is, 36,000, is the optimum.
        {"bound between totals", Request({{3000, 11}}, {{6000}, {6500}}), 36000},
        // Dives over all numbers of bars ended at 129,500; 20 bars need at least 18 of the
        // 6500s and 21 bars at least 6, and a dive kept to either finds 129,000.
        {"bound per number of bars",
         {{{12093, 7}, {11754, 5}, {21150, 5}, {24189, 6}, {17722, 5}, {4721, 6}, {12771, 8},
           {7000, 1}, {13064, 5}, {26193, 6}, {8135, 1}, {21115, 5}, {4753, 1}, {20929, 1},
           {6332, 8}, {18309, 5}, {16837, 4}, {5494, 5}, {10593, 3}, {15619, 2}},
          {{60000}, {65000, 20}}, 4 * mm, 10 * mm, 500 * mm},
         129000},
    };
    for (const Case& c : cases) {
        CuttingPlan plan = Solve(c.request);
        EXPECT_DOUBLE_EQ(plan.cost, c.cost) << c.what;
        EXPECT_TRUE(plan.provenOptimal) << c.what;
    }
}

TEST(BarOptimiser, TwoSizesAreNeverWorseThanOneSize) {
    // Shop lists with a second, scarcer size beside the usual 6000: the plan may mix them, and
    // must never use more stock than the best plan on 6000s alone.
    std::mt19937 random(3);
    for (int list = 0; list < 3; ++list) {
        std::vector<PieceDemand> pieces;
        for (int row = 0; row < 15; ++row)
            pieces.push_back({std::uniform_int_distribution<long long>(300, 3000)(random),
                              std::uniform_int_distribution<int>(1, 6)(random)});
        CuttingRequest one = Request(pieces, {{6000}}, 4, 10, 500);
        CuttingRequest two = Request(pieces, {{6000}, {6500, 20}}, 4, 10, 500);
        CuttingPlan single = Solve(one, 10);
        CuttingPlan mixed = Solve(two, 10);
        ASSERT_TRUE(single.provenOptimal) << list;
        EXPECT_LE(mixed.cost, single.bars * 6000.0) << list;
    }
}

TEST(BarOptimiser, RefusesRequestsThatCannotBeCut) {
    struct Case {
        CuttingRequest request;
        std::string message;
    };
    const Case cases[] = {
        {Request({{1000, 1}}, {}), "请输入原材料长度！"},
        {Request({{1000, 1}}, {{6000}}, -1), "锯口长度不能小于0，请修改后再计算！"},
        {Request({{0, 2}}, {{6000}}), "下料尺寸0必须大于0，请修改后再计算！"},
        {Request({{5995, 1}}, {{6000}}, 0, 10),
         "下料尺寸5995大于可用的原材料长度5990（已减去端头切除），请修改后再计算！"},
        {Request({{5000, 3}}, {{6000, 2}}),
         "原材料数量不够切出全部下料尺寸，请增加原材料根数或长度！"},
    };
    for (const Case& c : cases) {
        CuttingPlan plan = OptimiseCutting(c.request);
        EXPECT_EQ(plan.error, c.message);
        EXPECT_TRUE(plan.patterns.empty());
    }
    // A row asking for no pieces is no obstacle.
    EXPECT_EQ(Solve(Request({{9000, 0}, {100, 1}}, {{6000}})).bars, 1);
}

TEST(BarOptimiser, ReturnsAValidPlanWhenCancelledAndReportsProgress) {
    std::mt19937 random(5);
    std::vector<PieceDemand> pieces;
    for (int i = 0; i < 300; ++i)
        pieces.push_back({std::uniform_int_distribution<long long>(300, 3000)(random), 1});
    CuttingRequest request = Request(pieces, {{6000}}, 3);
    std::atomic<bool> cancel{true};
    std::vector<CuttingProgress> seen;
    CuttingOptions options;
    options.cancel = &cancel;
    options.progress = [&](const CuttingProgress& p) { seen.push_back(p); };
    CuttingPlan plan = OptimiseCutting(request, options);
    EXPECT_EQ(ValidateCuttingPlan(request, plan), "");
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().bars, plan.bars);
    EXPECT_LE(seen.back().lowerBound, plan.bars);

    cancel = false;
    seen.clear();
    plan = OptimiseCutting(request, options);
    EXPECT_EQ(ValidateCuttingPlan(request, plan), "");
    EXPECT_FALSE(plan.cancelled);
    ASSERT_FALSE(seen.empty());
    EXPECT_GE(seen.front().bars, plan.bars);
}

TEST(BarOptimiser, ValidatorCatchesEveryKindOfFault) {
    CuttingRequest request = Request({{2000, 3}, {1500, 2}}, {{6000, 2}}, 10, 0, 100);
    CuttingPlan good = Solve(request);
    ASSERT_EQ(ValidateCuttingPlan(request, good), "");
    ASSERT_EQ(good.patterns.size(), 2u);

    std::vector<std::pair<const char*, std::function<void(CuttingPlan&)>>> faults = {
        {"piece lost", [](CuttingPlan& p) { p.patterns[0].pieces.pop_back(); }},
        {"piece twice", [](CuttingPlan& p) { p.patterns[1].pieces.push_back(1500 * mm); }},
        {"bar overfull", [](CuttingPlan& p) {
             p.patterns[0].pieces = {2000 * mm, 2000 * mm, 2000 * mm};
             p.patterns[1].pieces = {1500 * mm, 1500 * mm};
         }},
        {"count wrong", [](CuttingPlan& p) { p.patterns[0].count = 2; }},
        {"offcut misstated", [](CuttingPlan& p) { p.patterns[0].scrap += 1; }},
        {"bars misstated", [](CuttingPlan& p) { p.bars = 1; }},
        {"bound above plan", [](CuttingPlan& p) { p.lowerBound = 3; }},
        {"unknown stock", [](CuttingPlan& p) { p.patterns[0].stockIndex = 1; }},
    };
    for (auto& [what, fault] : faults) {
        CuttingPlan bad = good;
        fault(bad);
        EXPECT_NE(ValidateCuttingPlan(request, bad), "") << what;
    }
    // More bars than the stock has.
    CuttingRequest scarce = request;
    scarce.stock[0].available = 1;
    EXPECT_NE(ValidateCuttingPlan(scarce, good), "");
}

}  // namespace
}  // namespace kandrel
