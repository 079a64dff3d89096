// The quick optimisation.
#include "cutting/quick_optimisation.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "cutting/plan_input.h"
#include "document/number_text.h"
#include "document/ordered_text_map.h"

namespace kandrel {

namespace {

// The bar patterns in the order the bars were filled, or nullopt when a bar took no piece.
std::optional<std::vector<std::string>> FillBars(const std::vector<std::string>& pieces,
                                                 long long stock, long long kerf) {
    // 64 bits so that no sum of lengths and kerfs from the text boxes can wrap around.
    std::vector<long long> lengths;
    // Blank texts are no piece at all; the rest are read as integers.
    for (const std::string& piece : pieces)
        if (!RemoveBlanks(piece).empty()) lengths.push_back(ReadInt(piece));
    // Longest first makes the fill below first fit decreasing.
    std::sort(lengths.begin(), lengths.end(), std::greater<>());

    std::vector<std::string> bars;
    // Each pass fills one bar by walking all remaining lengths, longest first, taking every one
    // that still fits; taken entries become 0 and are erased after the walk, so the vector is not
    // changed while it is iterated.
    while (!lengths.empty()) {
        std::string pattern;
        long long used = 0;
        bool placed = false;
        for (long long& length : lengths) {
            // used already holds a kerf after each placed piece, so the last piece needs none: on
            // 6000 with kerf 10, 3000 leaves used at 3010 and 2990 still fits exactly.
            if (RealGreater(static_cast<double>(used + length), static_cast<double>(stock)))
                continue;
            pattern += FormatInt(length);
            pattern += ' ';
            used += length + kerf;
            // A zero length is taken but does not count as a placed piece.
            placed = placed || length != 0;
            length = 0;
        }
        std::erase(lengths, 0);
        // Zero-length entries go with the first bar; any other bar must take a piece.
        if (!placed && !lengths.empty() && !bars.empty()) return std::nullopt;
        bars.push_back(std::move(pattern));
    }
    return bars;
}

// Splits at each blank; the trailing blank of a bar text adds no empty item, so "2000 1500 " gives
// two lengths.
std::vector<std::string> SplitAtBlanks(const std::string& pattern) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != ' ') continue;
        pieces.push_back(pattern.substr(start, i - start));
        start = i + 1;
    }
    if (start < pattern.size()) pieces.push_back(pattern.substr(start));
    return pieces;
}

}  // namespace

std::optional<std::vector<std::string>> QuickOptimisationBars(const std::vector<std::string>& pieces,
                                                              const std::string& stockLength,
                                                              const std::string& kerfWidth) {
    return FillBars(pieces, ReadInt(stockLength), ReadInt(kerfWidth));
}

std::optional<QuickPlan> QuickOptimisation(const std::vector<std::string>& pieces,
                                           const std::string& stockLength,
                                           const std::string& kerfWidth) {
    std::optional<std::vector<std::string>> bars =
        QuickOptimisationBars(pieces, stockLength, kerfWidth);
    if (!bars) return std::nullopt;

    QuickPlan plan;
    plan.barCount = static_cast<int>(bars->size());
    OrderedTextMap distinctPatterns;
    std::unordered_map<std::string, int> barsPerPattern;
    for (const std::string& bar : *bars) {
        distinctPatterns.Add(bar, bar);
        ++barsPerPattern[bar];
    }

    // Read as reals here while the fit used integers, so a fractional kerf counts in full only in
    // usedLength.
    const float kerf = static_cast<float>(ReadReal(kerfWidth));
    const float stock = static_cast<float>(ReadReal(stockLength));
    OrderedTextMap distinctLengths;
    for (const std::string& bar : distinctPatterns.Keys()) {
        CuttingPattern pattern;
        pattern.barPattern = bar;
        pattern.needCount = barsPerPattern[bar];
        // Pieces are counted by their exact text.
        std::vector<std::string> lengths = SplitAtBlanks(bar);
        std::unordered_map<std::string, int> pieceCount;
        for (const std::string& length : lengths) {
            distinctLengths.Add(length, length);
            ++pieceCount[length];
        }
        // Lengths in the order first met, largest first as the bar was filled, with a kerf per
        // piece including the last: "2000 2000 1500 " with kerf 10 gives "2000×2,1500×1," and
        // 5530.
        for (const std::string& length : distinctLengths.Keys()) {
            int count = pieceCount[length];
            pattern.description += length + "×" + FormatInt(count) + ",";
            float value = static_cast<float>(ReadReal(length));
            pattern.usedLength = pattern.usedLength + value * static_cast<float>(count) +
                                 static_cast<float>(count) * kerf;
        }
        // Cleared so that each pattern lists only its own lengths.
        distinctLengths.Clear();
        // With stock 6000 the example above leaves 470.
        pattern.remainder = static_cast<double>(stock) - static_cast<double>(pattern.usedLength);
        plan.patterns.push_back(std::move(pattern));
    }
    return plan;
}

}  // namespace kandrel
