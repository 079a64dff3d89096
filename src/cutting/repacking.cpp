// Exact fills over bit sets, and the moves that re-fill a few bars at a time from a pool.
#include "cutting/repacking.h"

#include <algorithm>
#include <random>

namespace kandrel {

// The largest total not above room that a subset of the weights reaches, and that subset in
// take. Where several subsets reach it, later weights are the ones left out.
long long FillToTheBrim(const std::vector<long long>& weights, long long room,
                        std::vector<char>& take, std::vector<uint64_t>& layers) {
    const size_t n = weights.size();
    const size_t words = static_cast<size_t>(room / 64 + 1);
    layers.assign((n + 1) * words, 0);
    layers[0] = 1;
    for (size_t k = 0; k < n; ++k) {
        const uint64_t* in = &layers[k * words];
        uint64_t* out = &layers[(k + 1) * words];
        std::copy(in, in + words, out);
        const long long w = weights[k];
        if (w > room) continue;
        const size_t shift = static_cast<size_t>(w / 64), bits = static_cast<size_t>(w % 64);
        for (size_t i = words; i-- > shift;) {
            uint64_t moved = in[i - shift] << bits;
            if (bits && i > shift) moved |= in[i - shift - 1] >> (64 - bits);
            out[i] |= moved;
        }
    }
    auto reached = [&](size_t layer, long long c) {
        return (layers[layer * words + static_cast<size_t>(c / 64)] >> (c % 64)) & 1;
    };
    long long best = room;
    while (!reached(n, best)) --best;
    take.assign(n, 0);
    for (long long c = best, k = static_cast<long long>(n); k-- > 0;)
        if (!reached(static_cast<size_t>(k), c)) {
            take[static_cast<size_t>(k)] = 1;
            c -= weights[static_cast<size_t>(k)];
        }
    return best;
}

// Fewer bars by re-packing, on one stock size: the bars stay within their room while a pool
// holds the pieces left over. A move re-fills two or three bars to the brim, one after the
// other, from their own pieces and the pool, and stands unless it leaves more in the pool; an
// empty pool is a plan on the bars kept. Exact fills find the perfect packings that rounding
// the LP misses at the end.
std::optional<std::vector<PackedBar>> RepackOnto(const PackingProblem& problem,
                                                 const std::vector<PackedBar>& start, size_t target,
                                                 long long& moves, unsigned seed,
                                                 const std::function<bool()>& stopped,
                                                 long long& work) {
    if (target == 0) return std::nullopt;
    std::mt19937 random(seed);
    const long long room = problem.capacity[0] / problem.unit;
    std::vector<long long> w(problem.weight.size());
    for (size_t i = 0; i < w.size(); ++i) w[i] = problem.weight[i] / problem.unit;

    std::vector<std::vector<int>> bins;  // piece kinds per bar
    std::vector<long long> load;
    for (const PackedBar& bar : start) {
        bins.emplace_back();
        for (auto [i, count] : bar.items) bins.back().insert(bins.back().end(), count, i);
        load.push_back(problem.Load(bar) / problem.unit);
    }
    std::vector<int> pool;
    while (bins.size() > target) {
        auto lightest = std::min_element(load.begin(), load.end()) - load.begin();
        pool.insert(pool.end(), bins[lightest].begin(), bins[lightest].end());
        bins.erase(bins.begin() + lightest);
        load.erase(load.begin() + lightest);
    }

    std::vector<int> pieces, rest;
    std::vector<long long> weights;
    std::vector<char> take;
    std::vector<uint64_t> layers;
    std::vector<size_t> chosen, slack;
    for (long long move = 0; !pool.empty(); ++move) {
        if (moves-- <= 0 || ((move & 255) == 0 && stopped())) return std::nullopt;
        // The first bar of a move has room to spare where any has, so that moves go where
        // the pool's pieces can land.
        slack.clear();
        for (size_t b = 0; b < bins.size(); ++b)
            if (load[b] < room) slack.push_back(b);
        chosen.clear();
        chosen.push_back(slack.empty() ? random() % bins.size() : slack[random() % slack.size()]);
        const size_t count = std::min<size_t>(bins.size(), random() % 2 == 0 ? 3 : 2);
        while (chosen.size() < count) {
            size_t b = random() % bins.size();
            if (std::find(chosen.begin(), chosen.end(), b) == chosen.end()) chosen.push_back(b);
        }
        pieces = pool;
        long long before = 0;
        for (size_t b : chosen) {
            pieces.insert(pieces.end(), bins[b].begin(), bins[b].end());
            before += load[b];
        }
        // Many pieces or a long bar in fine units make a move dearer; it counts as more moves.
        moves -= static_cast<long long>(pieces.size()) * (room / 64 + 1) / 1536;
        // Longest first, so that the short pieces are the ones left over; now and then in
        // random order to leave the plateau.
        if (random() % 4 == 0)
            std::shuffle(pieces.begin(), pieces.end(), random);
        else
            std::sort(pieces.begin(), pieces.end(), [&](int a, int b) { return w[a] > w[b]; });
        std::vector<std::vector<int>> filled(chosen.size());
        std::vector<long long> filledLoad(chosen.size());
        long long after = 0;
        for (size_t c = 0; c < chosen.size(); ++c) {
            weights.clear();
            for (int piece : pieces) weights.push_back(w[piece]);
            filledLoad[c] = FillToTheBrim(weights, room, take, layers);
            work += static_cast<long long>(weights.size()) * (room / 64 + 1);
            after += filledLoad[c];
            rest.clear();
            for (size_t k = 0; k < pieces.size(); ++k)
                (take[k] ? filled[c] : rest).push_back(pieces[k]);
            pieces.swap(rest);
        }
        if (after < before) continue;
        for (size_t c = 0; c < chosen.size(); ++c) {
            bins[chosen[c]] = std::move(filled[c]);
            load[chosen[c]] = filledLoad[c];
        }
        pool = pieces;
    }
    std::vector<PackedBar> bars;
    for (const std::vector<int>& bin : bins) {
        if (bin.empty()) continue;
        PackedBar bar{0, {}};
        for (int piece : bin) bar.Add(piece, 1);
        bars.push_back(std::move(bar));
    }
    return bars;
}

}  // namespace kandrel
