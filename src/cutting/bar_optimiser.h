// The deep cutting plan: pieces laid onto bars of one or several stock lengths so that the
// fewest bars (or least stock, or least cost) are used, then the least scrap, then the fewest
// set-ups. Headless; the window, the batch program and other tools call OptimiseCutting.
//
// All lengths are integers in tenths of a millimetre. A bar of length L gives L - trim for
// pieces; between two pieces on a bar goes one kerf, and the last piece may end flush with the
// bar's end. What is left over after the last piece (less the kerf of the cut that frees it) is
// the offcut: a reusable remnant when at least minReturn long (minReturn > 0), scrap otherwise.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace kandrel {

constexpr long long kTenthsPerMillimetre = 10;
// The most pieces one plan may hold.
constexpr long long kMaxPieces = 200000;

struct PieceDemand {
    long long length = 0;  // tenths of a millimetre
    int quantity = 0;
};

struct StockSize {
    long long length = 0;  // tenths of a millimetre
    int available = -1;    // bars on hand; -1 for as many as needed
    double price = 0;      // per bar; when every size has a price the plan minimises cost
};

struct CuttingRequest {
    std::vector<PieceDemand> pieces;
    std::vector<StockSize> stock;
    long long kerf = 0;
    long long trim = 0;
    long long minReturn = 0;
};

// What the search has reached so far, for a progress display.
struct CuttingProgress {
    int bars = 0;             // bars of the best plan so far
    double cost = 0;          // its objective: bars, stock length in tenths, or price
    double lowerBound = 0;    // no plan can do better than this objective
    double seconds = 0;       // since the start
};

struct CuttingOptions {
    double timeLimitSeconds = 10;
    // Set from another thread to stop; the best plan found so far is returned.
    const std::atomic<bool>* cancel = nullptr;
    // Called on the optimiser's thread whenever the best plan or the bound improves.
    std::function<void(const CuttingProgress&)> progress;
    // Once bars and scrap are final, use the time left for fewer distinct patterns.
    bool fewestPatterns = true;
    // The search is bounded by work (pricing cells, simplex iterations, re-packing fills,
    // branch-and-bound nodes) so that the same list and options give the same plan on a busy
    // machine as on a quiet one; 0 takes the work a quiet machine does in the time limit. The
    // clock only ends a run the work budget has not ended first.
    long long workLimit = 0;
    // The limit bounds a whole run: what came before the call (reading the list) and what
    // must still follow (writing the plan) come off the time the optimiser has.
    double secondsBefore = 0, secondsAfter = 0;
};

// Bars cut the same way from the same stock size.
struct BarPattern {
    int stockIndex = 0;
    long long stockLength = 0;
    int count = 0;
    std::vector<long long> pieces;  // longest first
    long long remnant = 0;          // reusable offcut per bar
    long long scrap = 0;            // offcut too short to keep, per bar
};

struct CuttingPlan {
    std::vector<BarPattern> patterns;  // longest stock first, then most bars
    int bars = 0;
    double cost = 0;              // the objective value of this plan
    double lowerBound = 0;        // proven: no plan has a lower objective
    bool provenOptimal = false;   // cost meets the bound
    bool cancelled = false;       // stopped by the user or the time limit before proof
    double seconds = 0;
    std::string error;            // non-empty: no plan (the input cannot be cut)
};

// The objective a plan is measured by: bars for one unpriced stock size, else total stock
// length, else total price.
enum class CuttingObjective { Bars, StockLength, Price };
CuttingObjective ObjectiveOf(const CuttingRequest& request);

// Empty when the request can be planned, otherwise a message for the user.
std::string CheckCuttingRequest(const CuttingRequest& request);

CuttingPlan OptimiseCutting(const CuttingRequest& request, const CuttingOptions& options = {});

// The offcut of a bar holding these pieces, split into remnant and scrap; the pieces must fit.
struct Offcut {
    long long remnant = 0, scrap = 0;
};
Offcut OffcutOf(const CuttingRequest& request, long long stockLength,
                const std::vector<long long>& pieces);

// Independent check of a plan against its request: every piece exactly once, every bar
// within its stock, stock counts available, offcuts and totals as stated. Empty when valid.
std::string ValidateCuttingPlan(const CuttingRequest& request, const CuttingPlan& plan);

// Totals of a plan for reports.
struct PlanTotals {
    long long stockUsed = 0, piecesLength = 0, remnants = 0, scrap = 0;
    int remnantCount = 0;
    double utilisation = 0;  // pieces / stock, 0..1
};
PlanTotals TotalsOf(const CuttingPlan& plan);

}  // namespace kandrel
