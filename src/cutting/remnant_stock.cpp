/*
 * Turns stored remnant rows into extra stock sizes after a request's own sizes and maps a finished
 * plan back onto those rows. WithRemnants prices every size, remnants at a fixed share of the
 * cheapest new stock per length, and records for each remnant size the rows it stands for;
 * RemnantsUsed and RemnantsUsedText read a plan's bars on those sizes back as rows. The plan must
 * come from the RemnantRequest passed with it, since rows are found by stock index from
 * firstRemnant on. RemnantsLeft lists the offcuts a plan keeps.
 */
#include "cutting/remnant_stock.h"

#include <algorithm>
#include <map>

#include "document/number_text.h"

namespace kandrel {

RemnantRequest WithRemnants(const CuttingRequest& request,
                            const std::vector<StockRemnant>& remnants) {
    // The request's own sizes keep their indexes; rows of no count or length are dropped and equal
    // lengths merged, longest first.
    RemnantRequest out{request, static_cast<int>(request.stock.size()), {}};
    std::map<long long, std::vector<StockRemnant>, std::greater<>> byLength;
    for (const StockRemnant& r : remnants)
        if (r.count > 0 && r.length > 0) byLength[r.length].push_back(r);
    // Without remnants the request stays as given, unpriced sizes included.
    if (byLength.empty()) return out;
    // The cheapest new stock per tenth sets the scale; unpriced stock costs its length.
    double rate = 0;
    for (StockSize& s : out.request.stock) {
        // An unpriced 60000-tenth bar gets price 6, a rate of 0.0001 per tenth; a 12000-tenth
        // remnant then costs 0.1 × 0.0001 × 12000 = 0.12. With no new sizes the rate stays 0 and
        // remnants cost nothing.
        if (!(s.price > 0)) s.price = static_cast<double>(s.length) / 10000.0;
        const double r = s.price / static_cast<double>(s.length);
        rate = rate > 0 ? std::min(rate, r) : r;
    }
    for (auto& [length, rows] : byLength) {
        int count = 0;
        for (const StockRemnant& r : rows) count += r.count;
        out.request.stock.push_back(
            {length, count, kRemnantCostShare * rate * static_cast<double>(length)});
        out.rows.push_back(rows);
    }
    return out;
}

std::vector<std::pair<long long, int>> RemnantsUsed(const RemnantRequest& request,
                                                    const CuttingPlan& plan) {
    // Bars per remnant size from patterns in the remnant index range, handed out over its rows in
    // stored order, each up to its count: rows of 2 and 3 with 4 bars give 2 and 2.
    std::vector<int> bars(request.rows.size(), 0);
    for (const BarPattern& p : plan.patterns) {
        const int size = p.stockIndex - request.firstRemnant;
        if (size >= 0 && size < static_cast<int>(bars.size())) bars[size] += p.count;
    }
    std::vector<std::pair<long long, int>> used;
    for (std::size_t size = 0; size < bars.size(); ++size)
        for (const StockRemnant& row : request.rows[size]) {
            if (bars[size] <= 0) break;
            const int take = std::min(bars[size], row.count);
            used.emplace_back(row.id, take);
            bars[size] -= take;
        }
    return used;
}

std::string RemnantsUsedText(const RemnantRequest& request, const CuttingPlan& plan) {
    std::string text;
    // Each used id is looked up among the rows for its length in millimetres and, when known,
    // where it came from.
    for (auto [id, bars] : RemnantsUsed(request, plan))
        for (const std::vector<StockRemnant>& rows : request.rows)
            for (const StockRemnant& row : rows)
                if (row.id == id)
                    text += (text.empty() ? "" : "、") +
                            FormatReal(static_cast<double>(row.length) / kTenthsPerMillimetre) +
                            "mm×" + FormatInt(bars) +
                            (row.from.empty() ? "" : "（来自 " + row.from + "）");
    return text;
}

std::vector<std::pair<long long, int>> RemnantsLeft(const CuttingPlan& plan) {
    std::map<long long, int, std::greater<>> left;
    // Only kept offcuts count, once per bar of the pattern; equal lengths are merged, longest
    // first.
    for (const BarPattern& p : plan.patterns)
        if (p.remnant > 0) left[p.remnant] += p.count;
    return {left.begin(), left.end()};
}

}  // namespace kandrel
