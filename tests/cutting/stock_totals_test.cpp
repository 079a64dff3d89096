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

}  // namespace
}  // namespace kandrel
