// Piece moves and swaps, bounded by the moves tried.
#include "cutting/scrap_to_remnants.h"

namespace kandrel {

namespace {
// Piece moves and swaps tried in turning scrap into remnants.
constexpr long long kScrapMoves = 10'000'000;
// Pairs of bars looked at for such moves, which a huge order would otherwise spend its time on.
constexpr long long kScrapPairs = 20'000'000;
}  // namespace

// Moves and swaps single pieces between bars while that turns scrap into reusable remnants.
void ReduceScrap(const PackingProblem& problem, std::vector<PackedBar>& bars,
                 const std::function<bool()>& stopped) {
    if (problem.minReturn <= 0) return;
    std::vector<long long> load(bars.size());
    for (size_t b = 0; b < bars.size(); ++b) load[b] = problem.Load(bars[b]);
    auto scrap = [&](size_t b, long long l) { return problem.ScrapOf(bars[b].size, l); };
    // Bounded by work rather than by the clock, so that the same list always gives the same
    // plan however busy the machine is; stopped only keeps a huge order within its limit.
    long long budget = kScrapMoves, pairs = kScrapPairs;
    for (bool improved = true; improved && budget > 0 && pairs > 0;) {
        improved = false;
        for (size_t a = 0; a < bars.size() && pairs > 0; ++a) {
            if (scrap(a, load[a]) == 0) continue;
            if (stopped()) return;
            for (size_t b = 0; b < bars.size(); ++b) {
                if (a == b) continue;
                --pairs;
                const long long before = scrap(a, load[a]) + scrap(b, load[b]);
                for (auto [i, countA] : bars[a].items) {
                    // Move a piece of length i from a to b, or swap it with one of length j
                    // (any length b holds, then none for a move).
                    for (size_t k = 0; k <= bars[b].items.size(); ++k) {
                        const bool swap = k < bars[b].items.size();
                        const int j = swap ? bars[b].items[k].first : -1;
                        if (j == i) continue;
                        --budget;
                        long long delta = problem.weight[i] - (swap ? problem.weight[j] : 0);
                        long long la = load[a] - delta, lb = load[b] + delta;
                        if (lb > problem.capacity[bars[b].size] || la > problem.capacity[bars[a].size]) continue;
                        if (la == 0) continue;  // emptying a bar is a different plan
                        if (scrap(a, la) + scrap(b, lb) >= before) continue;
                        bars[a].Add(i, -1);
                        bars[b].Add(i, 1);
                        if (swap) {
                            bars[a].Add(j, 1);
                            bars[b].Add(j, -1);
                        }
                        load[a] = la;
                        load[b] = lb;
                        improved = true;
                        break;
                    }
                    if (improved) break;
                }
                if (improved) break;
            }
            if (improved) break;
        }
    }
}

}  // namespace kandrel
