// The independent check of a plan against its request: it shares no code with the optimiser
// beyond the plan's types, so that a fault in a stage cannot also hide in the check.
#include <cmath>
#include <map>

#include "cutting/bar_optimiser.h"
#include "document/number_text.h"

namespace kandrel {

// Returns the first disagreement found, or an empty string when the plan matches: each pattern on
// its own first, then the piece balance, stock limits, bar count, cost and bound.
std::string ValidateCuttingPlan(const CuttingRequest& request, const CuttingPlan& plan) {
    if (!plan.error.empty()) return "no plan: " + plan.error;
    // Demand per length, merged over rows of equal length; each placed piece subtracts its
    // pattern's count, so the plan is right only when every entry ends at 0.
    std::map<long long, long long> wanted;
    for (const PieceDemand& piece : request.pieces)
        if (piece.quantity > 0) wanted[piece.length] += piece.quantity;
    std::vector<long long> barsOfSize(request.stock.size(), 0);
    long long bars = 0;
    double cost = 0;
    // The objective as the request states it, worked out here rather than asked of the optimiser.
    bool priced = !request.stock.empty();
    for (const StockSize& size : request.stock) priced = priced && size.price > 0;
    // Price needs a positive price on every size; otherwise several sizes mean StockLength and one
    // size means Bars, so two sizes with one unpriced give StockLength.
    const CuttingObjective objective = priced                     ? CuttingObjective::Price
                                       : request.stock.size() > 1 ? CuttingObjective::StockLength
                                                                  : CuttingObjective::Bars;
    for (const BarPattern& pattern : plan.patterns) {
        if (pattern.stockIndex < 0 || pattern.stockIndex >= int(request.stock.size()))
            return "pattern on an unknown stock size";
        const StockSize& size = request.stock[pattern.stockIndex];
        if (pattern.stockLength != size.length) return "pattern stock length differs";
        if (pattern.count <= 0 || pattern.pieces.empty()) return "empty pattern";
        long long used = request.trim;
        for (size_t k = 0; k < pattern.pieces.size(); ++k) {
            // A kerf only between neighbouring pieces: trim 0, kerf 10 and pieces 3000 and 2000
            // use 5010.
            used += pattern.pieces[k] + (k > 0 ? request.kerf : 0);
            wanted[pattern.pieces[k]] -= pattern.count;
        }
        if (used > size.length)
            return "pattern needs " + FormatInt(used) + " of " + FormatInt(size.length);
        // One more kerf frees the offcut: on 6000 with 5010 used it leaves 980, a remnant when
        // minReturn is 500, scrap when minReturn is 0.
        long long left = size.length - used - request.kerf;
        if (left < 0) left = 0;
        bool keep = request.minReturn > 0 && left >= request.minReturn;
        if (pattern.remnant != (keep ? left : 0) || pattern.scrap != (keep ? 0 : left))
            return "pattern offcut misstated";
        barsOfSize[pattern.stockIndex] += pattern.count;
        bars += pattern.count;
        // Bars counts each bar as 1, Price its size's price, StockLength its length divided by 10.
        cost += pattern.count * (objective == CuttingObjective::Bars    ? 1.0
                                 : objective == CuttingObjective::Price ? size.price
                                                                        : size.length / 10.0);
    }
    // Any nonzero balance fails; the figure printed is the surplus, negative for a shortfall.
    for (auto [length, missing] : wanted)
        if (missing != 0)
            return "length " + FormatInt(length) + ": " + FormatInt(-missing) + " pieces too many";
    // Only a non-negative available limits a size.
    for (size_t s = 0; s < request.stock.size(); ++s)
        if (request.stock[s].available >= 0 && barsOfSize[s] > request.stock[s].available)
            return "more bars of size " + FormatInt(s) + " than available";
    if (bars != plan.bars) return "bar count misstated";
    // Cost must agree within a relative 1e-6, the tolerance not falling below 1e-6 for costs under
    // 1.
    if (std::abs(cost - plan.cost) > 1e-6 * std::max(1.0, cost)) return "cost misstated";
    if (plan.lowerBound > plan.cost + 1e-6) return "bound above the plan";
    return {};
}

}  // namespace kandrel
