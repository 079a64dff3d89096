// Greedy packers and the clean-ups of a plan.
#include "cutting/greedy_packing.h"

#include <algorithm>
#include <numeric>
#include <set>

#include "cutting/knapsack_pricing.h"

namespace kandrel {

namespace {
// The longest size still on hand that holds a piece of this weight, or -1.
int LongestOnHand(const PackingProblem& problem, const std::vector<int>& available,
                  long long weight) {
    int size = -1;
    for (size_t s = 0; s < problem.capacity.size(); ++s)
        if (available[s] != 0 && problem.capacity[s] >= weight &&
            (size < 0 || problem.capacity[s] > problem.capacity[size]))
            size = static_cast<int>(s);
    return size;
}
}  // namespace

// First (or best) fit decreasing onto the longest size still available.
std::optional<std::vector<PackedBar>> PackDecreasing(const PackingProblem& problem,
                                                    std::vector<int> demand,
                                                    std::vector<int> available, bool bestFit) {
    const size_t n = problem.length.size();
    std::vector<PackedBar> bars;
    std::vector<long long> rooms;
    // First fit finds the first bar with room in a tree of each range's largest room, best fit
    // the tightest room (the first bar of equal ones) in an ordered set: huge orders pack in
    // n log n, not pieces times bars.
    size_t leaves = 1;
    while (leaves < static_cast<size_t>(std::accumulate(demand.begin(), demand.end(), 0LL)))
        leaves *= 2;
    std::vector<long long> most(bestFit ? 0 : 2 * leaves, -1);
    std::set<std::pair<long long, int>> byRoom;
    auto setRoom = [&](int b, long long room) {
        if (bestFit) {
            byRoom.erase({rooms[b], b});
            byRoom.insert({room, b});
        } else {
            size_t k = leaves + static_cast<size_t>(b);
            for (most[k] = room; k /= 2;) most[k] = std::max(most[2 * k], most[2 * k + 1]);
        }
        rooms[b] = room;
    };
    auto find = [&](long long weight) {
        if (bestFit) {
            auto at = byRoom.lower_bound({weight, -1});
            return at == byRoom.end() ? -1 : at->second;
        }
        if (most[1] < weight) return -1;
        size_t k = 1;
        while (k < leaves) k = most[2 * k] >= weight ? 2 * k : 2 * k + 1;
        return static_cast<int>(k - leaves);
    };
    for (size_t i = 0; i < n; ++i) {
        for (; demand[i] > 0; --demand[i]) {
            int chosen = find(problem.weight[i]);
            if (chosen < 0) {
                const int size = LongestOnHand(problem, available, problem.weight[i]);
                if (size < 0) return std::nullopt;
                if (available[size] > 0) --available[size];
                bars.push_back({size, {}});
                rooms.push_back(problem.capacity[size]);
                chosen = static_cast<int>(bars.size()) - 1;
                if (bestFit) byRoom.insert({rooms[chosen], chosen});
            }
            bars[chosen].Add(static_cast<int>(i), 1);
            setRoom(chosen, rooms[chosen] - problem.weight[i]);
        }
    }
    AssignCheapestSizes(problem, bars);
    return bars;
}

// Minimum bin slack: each bar in turn takes the subset of the pieces left that fills it best,
// the longest piece left always among them. Strong where the pieces fill bars exactly.
std::optional<std::vector<PackedBar>> FillBestFirst(const PackingProblem& problem,
                                                   std::vector<int> demand,
                                                   std::vector<int> available,
                                                   const std::function<bool()>& stopped,
                                                   long long& work) {
    const size_t n = problem.length.size();
    std::vector<PackedBar> bars;
    std::vector<double> value(n);
    for (;;) {
        size_t first = 0;
        while (first < n && demand[first] == 0) ++first;
        if (first == n) break;
        if (stopped()) return std::nullopt;
        const int size = LongestOnHand(problem, available, problem.weight[first]);
        if (size < 0) return std::nullopt;
        for (size_t i = 0; i < n; ++i) value[i] = static_cast<double>(problem.weight[i] / problem.unit);
        value[first] += static_cast<double>(problem.capacity[size] / problem.unit);
        double filled = 0;
        std::optional<PackedBar> bar = PriceBar(problem, size, value.data(), demand, &filled, work);
        if (!bar || bar->Count(static_cast<int>(first)) == 0) return std::nullopt;
        for (auto [i, count] : bar->items) demand[i] -= count;
        if (available[size] > 0) --available[size];
        bars.push_back(std::move(*bar));
    }
    std::vector<PackedBar> sized = bars;
    AssignCheapestSizes(problem, sized);
    return sized;
}

// Moves each bar, fullest first, onto the cheapest size that holds it and is still on hand.
void AssignCheapestSizes(const PackingProblem& problem, std::vector<PackedBar>& bars) {
    if (problem.capacity.size() < 2) return;
    std::vector<PackedBar> sorted = bars;
    std::sort(sorted.begin(), sorted.end(), [&](const PackedBar& a, const PackedBar& b) {
        return problem.Load(a) > problem.Load(b);
    });
    std::vector<int> left = problem.available;
    for (PackedBar& bar : sorted) {
        long long load = problem.Load(bar);
        int size = -1;
        for (size_t s = 0; s < problem.capacity.size(); ++s)
            if (left[s] != 0 && problem.capacity[s] >= load &&
                (size < 0 || problem.cost[s] < problem.cost[size]))
                size = static_cast<int>(s);
        if (size < 0) return;  // keep the sizes as packed
        bar.size = size;
        if (left[size] > 0) --left[size];
    }
    bars = std::move(sorted);
}

// Patterns from the LP may cut more pieces of a length than asked; those come off again.
void DropSurplus(const PackingProblem& problem, std::vector<PackedBar>& bars,
                 const std::vector<int>& demand) {
    std::vector<long long> made(problem.length.size(), 0);
    for (const PackedBar& bar : bars)
        for (auto [i, count] : bar.items) made[i] += count;
    // The last bars give up the surplus of each length first.
    for (auto bar = bars.rbegin(); bar != bars.rend(); ++bar) {
        for (size_t k = bar->items.size(); k-- > 0;) {
            auto [i, count] = bar->items[k];
            int take = static_cast<int>(std::min<long long>(count, made[i] - demand[i]));
            if (take <= 0) continue;
            bar->Add(i, -take);
            made[i] -= take;
        }
    }
    std::erase_if(bars, [](const PackedBar& bar) { return bar.Empty(); });
}

}  // namespace kandrel
