// Branch-and-price for lists of one stock size whose column-generation bound rounds up to one
// bar below the best plan: it either finds a plan of that many bars or proves there is none.
//
// A plan of k bars wastes exactly k times the room less the pieces, so each of its bars wastes
// no more than that; the master holds only such bars and asks for every piece exactly once,
// which often lifts its LP above k by itself. Where it does not, the search branches on the
// arcs of the arc-flow graph (piece i laid at load a, pieces longest first): how many bars lay
// it there, at most or at least. The knapsack pricing walks the same graph, so it keeps to
// the branching and pays the branching rows' duals.
#pragma once

#include <functional>
#include <vector>

#include "cutting/packing_problem.h"

namespace kandrel {

struct BarCountSearch {
    int size = 0;                    // the stock size, unlimited or with enough bars on hand
    int bars = 0;                    // a plan of at most this many bars is wanted
    std::vector<PackedBar> columns;  // patterns to start the master with, if they qualify
    long long workLimit = 0;         // pricing cells and simplex work, as the optimiser counts
    std::function<bool()> stopped;   // the clock or the user
};

struct BarCountResult {
    bool closed = false;          // the search ended: bars is such a plan, or there is none
    std::vector<PackedBar> bars;  // a plan of at most the bars wanted, when one was found
    long long work = 0;
    long long nodes = 0;
};

// Gives up at once (not closed) where the pricing table would be too large.
BarCountResult SearchBarCount(const PackingProblem& problem, const BarCountSearch& search);

}  // namespace kandrel
