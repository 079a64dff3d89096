// The combination search.
#include "cutting/combination_search.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "cutting/plan_input.h"
#include "cutting/quick_optimisation.h"
#include "document/number_text.h"

namespace kandrel {

namespace {

// Fills bars one at a time, strictly in list order. A piece fits when the kerfs of every list
// position before it, the lengths placed on the bar and the piece itself do not exceed the
// stock. Calls onBar() as a bar starts and onPiece(length, used) for each placed piece.
// Returns false when a bar could take nothing, which only a piece longer than the stock causes.
template <typename OnBar, typename OnPiece>
bool Pack(std::vector<long long> lengths, long long stock, long long kerf, OnBar onBar,
          OnPiece onPiece) {
    while (!lengths.empty()) {
        onBar();
        long long used = 0;
        size_t before = lengths.size();
        for (size_t j = 0; j < lengths.size(); ++j) {
            long long length = lengths[j];
            long long need = static_cast<long long>(j) * kerf + used + length;
            if (RealGreater(static_cast<double>(need), static_cast<double>(stock))) continue;
            used += length;
            onPiece(length, used);
            lengths[j] = 0;
        }
        std::erase(lengths, 0);
        if (lengths.size() == before) return false;
    }
    return true;
}

// The order score: the mean over bars of the summed free fractions after each piece,
// truncated. nullopt when the order makes no bar or cannot be packed.
std::optional<int> OrderScore(const std::vector<long long>& order, long long stock,
                              long long kerf) {
    // The score divides by the stock length as a single-precision real.
    const double stockReal = static_cast<float>(stock);
    float sum = 0;
    long long bars = 0;
    bool packed = Pack(
        order, stock, kerf, [&] { ++bars; },
        [&](long long, long long used) {
            sum = static_cast<float>(sum + static_cast<double>(stock - used) / stockReal);
        });
    if (!packed || bars == 0) return std::nullopt;
    return TruncToInt(static_cast<double>(sum) / static_cast<double>(bars));
}

}  // namespace

std::string CombinationSearch(const CutList& list, const std::string& stockLength,
                              const std::string& kerfWidth) {
    std::string out;
    std::vector<long long> reversed;
    for (int row = 1; row < list.RowCount(); ++row) {
        const std::string& length = list.Cell(row, kLengthColumn);
        out += length + "*" + list.Cell(row, kQuantityColumn) + "\r\n";
        if (RemoveBlanks(length).empty()) continue;
        int quantity = ReadInt(list.Cell(row, kQuantityColumn));
        if (quantity > 0) reversed.insert(reversed.end(), quantity, ReadInt(length));
    }
    std::reverse(reversed.begin(), reversed.end());

    const long long stock = ReadInt(stockLength);
    const long long kerf = ReadInt(kerfWidth);
    float best = 2.0f;
    std::optional<size_t> chosen;
    std::vector<long long> candidate(reversed.size());
    for (size_t k = 0; k < reversed.size(); ++k) {
        std::rotate_copy(reversed.begin(), reversed.begin() + k, reversed.end(), candidate.begin());
        std::optional<int> score = OrderScore(candidate, stock, kerf);
        if (!score || !RealGreater(best, *score)) continue;
        best = static_cast<float>(*score);
        chosen = k;
    }
    if (!chosen) {
        // No order met the rule; rather than leave the user with nothing, show the quick plan.
        if (reversed.empty()) return out;
        std::optional<std::vector<std::string>> bars =
            QuickOptimisationBars(BuildPieceList(list), stockLength, kerfWidth);
        if (!bars) return out;
        out += "\r\n没有符合条件的组合方案，以下是快速计算[1]的方案：";
        for (size_t k = 0; k < bars->size(); ++k)
            out += "\r\n第" + FormatInt(static_cast<long long>(k) + 1) + "根: " + (*bars)[k];
        return out;
    }

    std::rotate_copy(reversed.begin(), reversed.begin() + *chosen, reversed.end(),
                     candidate.begin());
    int bar = 0;
    Pack(
        candidate, stock, kerf, [&] { out += "\r\n第" + FormatInt(++bar) + "根: "; },
        [&](long long length, long long) { out += FormatInt(length) + " "; });
    return out;
}

std::string RunCombinationSearch(const CutList& list, const CuttingFields& fields,
                                 MessagePort& messages) {
    if (std::string problem = CheckPlanInput(list, fields, kMaxSearchPieces);
        !problem.empty()) {
        messages.Show(kErrorTitle, problem, MessageButtons::Ok, MessageIcon::Critical);
        return {};
    }
    return CombinationSearch(list, fields.stockLength, fields.kerfWidth);
}

}  // namespace kandrel
