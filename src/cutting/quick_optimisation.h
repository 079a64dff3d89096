// The quick optimisation: the pieces, largest first, laid onto one bar after another by first
// fit with one kerf per cut; identical bars grouped into cutting patterns.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kandrel {

struct CuttingPattern {
    std::string barPattern;   // the pieces of one bar as placed, each followed by a blank
    int needCount = 0;        // bars cut this way
    std::string description;  // "2000×2,1500×1,"
    float usedLength = 0;     // pieces plus one kerf per piece
    double remainder = 0;     // stock length minus the used length
};

struct QuickPlan {
    std::vector<CuttingPattern> patterns;  // in the order their first bar was filled
    int barCount = 0;
};

// The bars of the quick optimisation in the order they were filled, each the pieces as placed
// followed by a blank; nullopt when a piece can never be placed.
std::optional<std::vector<std::string>> QuickOptimisationBars(const std::vector<std::string>& pieces,
                                                              const std::string& stockLength,
                                                              const std::string& kerfWidth);

// Plans the piece length texts onto bars of stockLength (integer value) with kerfWidth
// (integer value for the fit, real value for the used length). Returns nullopt when a piece
// can never be placed; check the input first so that this does not happen.
std::optional<QuickPlan> QuickOptimisation(const std::vector<std::string>& pieces,
                                           const std::string& stockLength,
                                           const std::string& kerfWidth);

}  // namespace kandrel
