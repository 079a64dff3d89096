// Bounded knapsack over a bar's room in units of the weights' common divisor.
#include "cutting/knapsack_pricing.h"

#include <algorithm>

namespace kandrel {

namespace {
constexpr double kEps = 1e-6;
}  // namespace

// Bounded knapsack by dynamic programming over the bar's room, items split in powers of two.
// The table holds the best worth within every room up to the widest, so a narrower size reads
// its bar from the same table.
std::vector<std::optional<PackedBar>> PriceBars(const PackingProblem& problem,
                                                const std::vector<int>& sizes, const double* duals,
                                                const std::vector<int>& demand,
                                                std::vector<double>* values, long long& work) {
    long long room = 0;
    for (int size : sizes) room = std::max(room, problem.capacity[size] / problem.unit);
    struct Split {
        int item, count;
        long long weight;
        double value;
    };
    std::vector<Split> splits;
    for (size_t i = 0; i < problem.length.size(); ++i) {
        if (duals[i] <= kEps || demand[i] <= 0) continue;
        long long w = problem.weight[i] / problem.unit;
        int most = static_cast<int>(std::min<long long>(demand[i], room / w));
        for (int part = 1; most > 0; part *= 2) {
            int take = std::min(part, most);
            splits.push_back({static_cast<int>(i), take, w * take, duals[i] * take});
            most -= take;
        }
    }
    work += static_cast<long long>(splits.size() + 1) * (room + 1);
    std::vector<double> best(room + 1, 0.0);
    std::vector<unsigned char> took(splits.size() * (room + 1), 0);
    for (size_t k = 0; k < splits.size(); ++k) {
        const Split& split = splits[k];
        unsigned char* row = &took[k * (room + 1)];
        for (long long c = room; c >= split.weight; --c) {
            double with = best[c - split.weight] + split.value;
            if (with > best[c] + 1e-12) {
                best[c] = with;
                row[c] = 1;
            }
        }
    }
    values->assign(sizes.size(), 0.0);
    std::vector<std::optional<PackedBar>> bars(sizes.size());
    for (size_t k = 0; k < sizes.size(); ++k) {
        long long c = problem.capacity[sizes[k]] / problem.unit;
        (*values)[k] = best[c];
        if (splits.empty()) continue;
        PackedBar column{sizes[k], {}};
        for (size_t j = splits.size(); j-- > 0;)
            if (took[j * (room + 1) + c]) {
                column.Add(splits[j].item, splits[j].count);
                c -= splits[j].weight;
            }
        bars[k] = std::move(column);
    }
    return bars;
}

std::optional<PackedBar> PriceBar(const PackingProblem& problem, int size, const double* duals,
                                  const std::vector<int>& demand, double* value, long long& work) {
    std::vector<double> values;
    std::optional<PackedBar> bar = std::move(PriceBars(problem, {size}, duals, demand, &values, work)[0]);
    *value = values[0];
    return bar;
}

}  // namespace kandrel
