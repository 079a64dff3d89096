// Bounded subset sums over the stock sizes, in multiples of their common divisor.
#include "cutting/stock_totals.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

namespace kandrel {

namespace {
// A table beyond this many steps is not worth its memory: the step alone rounds then.
constexpr long long kMaxSteps = 4'000'000;
}  // namespace

StockTotals::StockTotals(const std::vector<long long>& lengths, const std::vector<int>& available,
                         long long limit) {
    step_ = 0;
    std::vector<size_t> order;
    for (size_t s = 0; s < lengths.size(); ++s)
        if (available[s] != 0 && lengths[s] > 0) {
            step_ = std::gcd(step_, lengths[s]);
            order.push_back(s);
        }
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return lengths[a] < lengths[b]; });
    for (size_t s : order) {
        lengths_.push_back(lengths[s]);
        available_.push_back(available[s]);
    }
    if (step_ == 0) {
        step_ = 1;
        return;
    }
    const long long top = limit / step_ + 1;
    if (top > kMaxSteps) return;
    reached_.assign(static_cast<size_t>(top + 1), 0);
    reached_[0] = 1;
    std::vector<int> used(reached_.size());
    for (size_t s = 0; s < lengths.size(); ++s) {
        if (available[s] == 0 || lengths[s] <= 0) continue;
        const long long l = lengths[s] / step_;
        // Counting the bars of this size on the way to each total keeps within what is on hand.
        for (long long v = 0; v <= top; ++v) {
            if (reached_[v]) {
                used[v] = 0;
            } else if (v >= l && reached_[v - l] && (available[s] < 0 || used[v - l] < available[s])) {
                reached_[v] = 1;
                used[v] = used[v - l] + 1;
            }
        }
    }
}

long long StockTotals::AtLeast(long long value) const {
    long long v = value <= 0 ? 0 : (value + step_ - 1) / step_;
    while (v < static_cast<long long>(reached_.size()) && !reached_[v]) ++v;
    return v * step_;
}

long long StockTotals::AtLeastWithBars(long long value, long long bars) const {
    // The fewest and the most these bars can total: the shortest sizes first, or the longest.
    auto fill = [&](bool longestFirst) -> long long {
        long long left = bars, total = 0;
        for (size_t k = 0; k < lengths_.size() && left > 0; ++k) {
            const size_t s = longestFirst ? lengths_.size() - 1 - k : k;
            const long long take = available_[s] < 0 ? left : std::min<long long>(left, available_[s]);
            total += take * lengths_[s];
            left -= take;
        }
        return left > 0 ? -1 : total;
    };
    const long long fewest = fill(false), most = fill(true);
    if (fewest < 0) return -1;
    long long step = 0;
    for (long long length : lengths_) step = std::gcd(step, length - lengths_[0]);
    if (value <= fewest) return fewest;
    if (step == 0) return -1;
    const long long total = fewest + (value - fewest + step - 1) / step * step;
    return total <= most ? total : -1;
}

}  // namespace kandrel
