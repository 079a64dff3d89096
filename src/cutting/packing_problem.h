// A cutting request in the terms every stage of the optimiser works in: distinct piece
// lengths longest first, each with its kerf, and per stock size the room for pieces (plus the
// one kerf the last piece needs not), cost and what is on hand.
#pragma once

#include <vector>

#include "cutting/packed_bar.h"

namespace kandrel {

struct PackingProblem {
    std::vector<long long> length, weight;  // per distinct length: tenths; tenths with kerf
    std::vector<int> demand;
    std::vector<long long> capacity;  // per stock size
    std::vector<double> cost;
    std::vector<int> available;  // -1: as many as needed
    long long unit = 1;          // common divisor of the weights
    long long kerf = 0, minReturn = 0;

    long long Load(const PackedBar& bar) const {
        long long load = 0;
        for (auto [i, count] : bar.items) load += count * weight[i];
        return load;
    }
    // The offcut of a bar of this size and load that is too short to keep.
    long long ScrapOf(int size, long long load) const {
        if (load == 0) return 0;
        long long free = capacity[size] - load;
        long long offcut = free > kerf ? free - kerf : 0;
        return minReturn > 0 && offcut >= minReturn ? 0 : offcut;
    }
};

}  // namespace kandrel
