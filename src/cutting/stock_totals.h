// The totals of stock a plan can use: sums of whole bars of each size within what is on hand.
// A lower bound on stock length rises to the smallest such total that is not below it.
#pragma once

#include <vector>

namespace kandrel {

class StockTotals {
  public:
    // Lengths in tenths; available -1 for as many as needed. Totals are tabled up to limit.
    StockTotals(const std::vector<long long>& lengths, const std::vector<int>& available,
                long long limit);
    // The smallest total not below value; past the table, value rounded up to the step that
    // every total is a multiple of.
    long long AtLeast(long long value) const;
    // The smallest total of exactly this many bars not below value, -1 when there is none.
    // Exact for two sizes; with more, totals between the fewest and the most those bars reach
    // in steps of the sizes' differences stand in for the reachable ones.
    long long AtLeastWithBars(long long value, long long bars) const;

  private:
    std::vector<long long> lengths_;  // of the sizes on hand, shortest first
    std::vector<int> available_;
    long long step_ = 1;
    std::vector<char> reached_;  // per multiple of step_
};

}  // namespace kandrel
