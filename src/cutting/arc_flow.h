// Exact packing for small lists: a bar is a path through the loads it passes on its way from
// empty to full, one node per reachable load, and the plan is an integer flow through that
// graph (solved on CBC). It proves what rounding the column-generation bound cannot, and finds
// the mixes of stock sizes that dives miss; the graph grows with a bar's room in units times
// the distinct lengths, so it is built only where that is small.
#pragma once

#include <atomic>
#include <vector>

#include "cutting/packed_bar.h"

namespace kandrel {

struct ArcFlowInput {
    std::vector<long long> weight;  // per distinct piece with its kerf, in units, longest first
    std::vector<int> demand;
    std::vector<long long> capacity;  // per stock size, in units
    std::vector<double> cost;         // per bar of each size
    std::vector<int> available;       // -1: as many as needed
    long long maxArcs = 60000;
    long long workLimit = 1'000'000'000;  // simplex iterations and nodes, weighted by size
    double cutoff = 1e100;        // only plans that cost less are wanted
    double seconds = 10;          // the clock only stops the search
    const std::atomic<bool>* cancel = nullptr;
};

struct ArcFlowResult {
    bool built = false;         // false: the graph would be too large, nothing was solved
    std::vector<PackedBar> bars;  // the best plan below the cutoff; empty when none was found
    double bound = 0;           // no plan costs less (valid only when built)
    bool closed = false;        // the search ended: bars are optimal, or none is below the cutoff
    long long arcs = 0;
    long long work = 0;  // of the work limit, what the search spent
};

ArcFlowResult SolveArcFlow(const ArcFlowInput& input);

}  // namespace kandrel
