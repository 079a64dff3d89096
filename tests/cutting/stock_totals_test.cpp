// Totals of whole bars: the smallest reachable total not below a value, with stock on hand
// limiting how often a size counts, and the common step beyond the table.
#include "cutting/stock_totals.h"

#include <gtest/gtest.h>

namespace kandrel {
namespace {

TEST(StockTotals, SmallestReachableTotalNotBelow) {
    struct Case {
        std::vector<long long> lengths;
        std::vector<int> available;
        long long limit, value, total;
    };
    const Case cases[] = {
        // 6000s and 6500s reach nothing between 32,500 and 36,000.
        {{6000, 6500}, {-1, -1}, 100000, 33000, 36000},
        {{6000, 6500}, {-1, -1}, 100000, 30100, 30500},
        {{6000, 6500}, {-1, -1}, 100000, 36000, 36000},
        {{6000, 6500}, {-1, -1}, 100000, 0, 0},
        // One 6500 on hand: 13,000 is out of reach.
        {{6000, 6500}, {-1, 1}, 100000, 12600, 18000},
        // A size with none on hand counts for nothing.
        {{6000, 6500}, {-1, 0}, 100000, 6100, 12000},
        // Past the table, the common step of 500.
        {{6000, 6500}, {-1, -1}, 10000, 33100, 33500},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StockTotals(c.lengths, c.available, c.limit).AtLeast(c.value), c.total)
            << c.value << " limit " << c.limit;
}

TEST(StockTotals, SmallestTotalOfSoManyBars) {
    struct Case {
        std::vector<long long> lengths;
        std::vector<int> available;
        long long value, bars, total;  // total -1: no such total
    };
    const Case cases[] = {
        // Five bars of 6000 and 6500 total 30,000 .. 32,500 in steps of 500.
        {{6000, 6500}, {-1, -1}, 30100, 5, 30500},
        {{6000, 6500}, {-1, -1}, 20000, 5, 30000},
        {{6000, 6500}, {-1, -1}, 32600, 5, -1},
        // Two 6500s on hand: five bars reach 31,000 at most.
        {{6000, 6500}, {-1, 2}, 30600, 5, 31000},
        {{6000, 6500}, {-1, 2}, 31100, 5, -1},
        // Three 6000s on hand: five bars hold at least two 6500s.
        {{6000, 6500}, {3, -1}, 0, 5, 31000},
        {{6000, 6500}, {3, 1}, 0, 5, -1},
        // One size: exactly its multiple.
        {{6000}, {-1}, 17000, 3, 18000},
        {{6000}, {-1}, 18100, 3, -1},
        // A size with none on hand counts for nothing.
        {{6000, 6500}, {-1, 0}, 12100, 2, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StockTotals(c.lengths, c.available, 100000).AtLeastWithBars(c.value, c.bars),
                  c.total)
            << c.value << " with " << c.bars << " bars";
}

}  // namespace
}  // namespace kandrel
