// Remnants kept from earlier plans as stock for the next one: few bars each, priced below new
// bars of the same length so that the deep plan cuts them first, and the plan's use of them
// told back row by row.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "cutting/bar_optimiser.h"

namespace kandrel {

// One row of the store as the plan sees it.
struct StockRemnant {
    long long id = 0;
    long long length = 0;  // tenths of a millimetre
    int count = 0;
    std::string from;      // where it came from, for the message
};

// A remnant costs this share of new stock of its length: cheap enough to be cut first, not
// free, so that a short remnant is not cut open for nothing.
constexpr double kRemnantCostShare = 0.1;

// The request with the remnants added as stock after its own sizes (equal lengths as one size).
// Every size gets a price (new stock by length where it has none), so the plan minimises cost.
struct RemnantRequest {
    CuttingRequest request;
    int firstRemnant = 0;  // index of the first remnant size in request.stock
    // Per remnant size, the rows it stands for, in the order they are to be used.
    std::vector<std::vector<StockRemnant>> rows;
};
RemnantRequest WithRemnants(const CuttingRequest& request, const std::vector<StockRemnant>& remnants);

// The rows a plan of that request cuts, with the bars taken from each (id, bars).
std::vector<std::pair<long long, int>> RemnantsUsed(const RemnantRequest& request,
                                                    const CuttingPlan& plan);

// "1200mm×2（来自 …）、…", for telling the user which were used; empty when none.
std::string RemnantsUsedText(const RemnantRequest& request, const CuttingPlan& plan);

// The remnants the plan leaves, (length in tenths, bars), longest first.
std::vector<std::pair<long long, int>> RemnantsLeft(const CuttingPlan& plan);

}  // namespace kandrel
