// Quality of the deep cutting plan per family of lists with known optima (bars cut into random
// pieces, Falkenauer-style triplets) and on window-shop lists (against the LP bound), with the
// quick plan's figures for the same lists beside it. Every deep plan passes the validator.
// Times are printed as a ratio to sorting the same pieces in the same run, and in seconds for
// the "within 1 s / 10 s" reading on this machine.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include <ClpSimplex.hpp>

#include "cutting/bar_optimiser.h"
#include "cutting/greedy_packing.h"
#include "cutting/knapsack_pricing.h"
#include "cutting/repacking.h"
#include "cutting/scrap_to_remnants.h"
#include "cutting/quick_optimisation.h"
#include "document/number_text.h"

namespace kandrel {
namespace {

using Clock = std::chrono::steady_clock;

// CPU time of this thread, where the optimiser runs.
double ThreadSeconds() {
    // Reads this thread's CPU clock, so the optimiser's own work is timed and other threads or
    // processes on the machine do not add to it. Seconds and nanoseconds are joined into one
    // double.
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// One generated list in millimetres, before Run converts it to the optimiser's tenths of a
// millimetre. The stock defaults to a single 6000 mm length with no kerf and no kept offcuts.
struct Instance {
    std::vector<long long> pieces;  // millimetres
    long long stock = 6000, kerf = 0, minReturn = 0;
    // Set only where the generator knows the answer by construction. Run then measures gaps
    // against the plan's own lower bound instead.
    int optimum = -1;  // -1: unknown
};

// Whole bars cut at random points (the last piece ends flush): the optimum is the bar count.
Instance CutBars(std::mt19937& random, int pieces) {
    Instance in;
    // The kerf is drawn per list, between 3 and 10 mm.
    in.kerf = std::uniform_int_distribution<int>(3, 10)(random);
    in.optimum = 0;
    while (static_cast<int>(in.pieces.size()) < pieces) {
        // Each pass of the outer loop uses up exactly one bar. The count can therefore pass the
        // requested number of pieces, because a bar started is always cut to the end.
        ++in.optimum;
        long long left = in.stock;
        while (left > 0) {
            long long piece = std::uniform_int_distribution<long long>(300, 3000)(random);
            // If cutting this piece would leave less than 300 mm after the kerf, the piece takes
            // the whole rest of the bar. With kerf 5, 1490 mm left and 1800 drawn, 1800 + 5 + 300
            // > 1490, so the piece is 1490. Left then becomes -5 and the bar ends with no kerf
            // after the last piece. Every piece is therefore at least 300 mm.
            if (piece + in.kerf + 300 > left) piece = left;
            in.pieces.push_back(piece);
            left -= piece + in.kerf;
        }
    }
    return in;
}

// Triplets of items between 250 and 500 filling a 1000 bar exactly, shuffled.
Instance Triplets(std::mt19937& random, int triplets) {
    Instance in;
    // No kerf here, so each triplet of a + b + c = 1000 fills one bar exactly. The optimum equals
    // the triplet count.
    in.stock = 1000;
    in.optimum = triplets;
    for (int t = 0; t < triplets; ++t) {
        for (;;) {
            long long a = std::uniform_int_distribution<long long>(380, 490)(random);
            // The upper end 1000 - a - 250 keeps c = 1000 - a - b at 250 or more. The check below
            // also holds c to 500 at most.
            long long b = std::uniform_int_distribution<long long>(250, 1000 - a - 250)(random);
            long long c = 1000 - a - b;
            if (c < 250 || c > 500) continue;
            in.pieces.insert(in.pieces.end(), {a, b, c});
            break;
        }
    }
    // Shuffled so the optimiser gets no help from the order in which each bar's three pieces were
    // made.
    std::shuffle(in.pieces.begin(), in.pieces.end(), random);
    return in;
}

// A window shop's list: a few dozen lengths of 300..3000, each wanted a few times.
Instance WindowShop(std::mt19937& random, int pieces) {
    Instance in;
    in.kerf = std::uniform_int_distribution<int>(3, 10)(random);
    while (static_cast<int>(in.pieces.size()) < pieces) {
        long long length = std::uniform_int_distribution<long long>(300, 3000)(random);
        int quantity = std::uniform_int_distribution<int>(1, 8)(random);
        // The inner test cuts the last length's quantity short, so the list holds exactly the
        // requested number of pieces.
        for (int q = 0; q < quantity && static_cast<int>(in.pieces.size()) < pieces; ++q)
            in.pieces.push_back(length);
    }
    return in;
}

// A pasted order of 200 rows (1..6 of each length), kerf 5, offcuts of 500 or more kept.
Instance OrderRows(std::mt19937& random, int rows) {
    Instance in;
    in.kerf = 5;
    // Offcuts of at least 500 mm count as remnants rather than scrap. The number of pieces varies
    // between one and six times the row count.
    in.minReturn = 500;
    for (int row = 0; row < rows; ++row) {
        long long length = std::uniform_int_distribution<long long>(300, 3000)(random);
        int quantity = std::uniform_int_distribution<int>(1, 6)(random);
        in.pieces.insert(in.pieces.end(), quantity, length);
    }
    return in;
}

struct Family {
    const char* name;
    // Makes one list from the family's shared generator, so lists differ while the whole run stays
    // repeatable.
    std::function<Instance(std::mt19937&)> make;
    // How many lists Run averages over. Each printed mean is divided by this.
    int lists;
};

void Run(const Family& family) {
    // A fixed seed per family, so every run of the bench sees the same lists.
    std::mt19937 random(2024);
    int proven = 0, provenInASecond = 0, provenInACpuSecond = 0, invalid = 0, quickAtBest = 0;
    double gapSum = 0, worstGap = 0, quickGapSum = 0, quickWorst = 0, seconds = 0, worstSeconds = 0,
           sortSeconds = 0, patternSeconds = 0, cpuSeconds = 0, scrapGrowth = 0;
    long long pieceCount = 0, patternsBefore = 0, patternsAfter = 0;
    for (int l = 0; l < family.lists; ++l) {
        Instance in = family.make(random);
        pieceCount += in.pieces.size();
        CuttingRequest request;
        // Every length is scaled from millimetres into the optimiser's tenths. Each piece is a
        // demand of one, so repeated lengths reach the optimiser as separate rows.
        request.stock = {{in.stock * kTenthsPerMillimetre}};
        request.kerf = in.kerf * kTenthsPerMillimetre;
        request.minReturn = in.minReturn * kTenthsPerMillimetre;
        for (long long p : in.pieces) request.pieces.push_back({p * kTenthsPerMillimetre, 1});

        // Sorting a copy of the same pieces gives the baseline that the s/sort column divides by.
        auto t0 = Clock::now();
        std::vector<long long> sorted = in.pieces;
        std::sort(sorted.begin(), sorted.end(), std::greater<>());
        auto t1 = Clock::now();
        CuttingOptions options;
        options.timeLimitSeconds = 10;
        // The first plan spends its time on fewest bars only. The second plan below reuses the
        // same options with pattern merging turned on.
        options.fewestPatterns = false;
        const double cpu0 = ThreadSeconds();
        CuttingPlan plan = OptimiseCutting(request, options);
        auto t2 = Clock::now();
        double cpu = ThreadSeconds() - cpu0;
        cpuSeconds += cpu;
        // Counts a list only when the proof came within one second of this thread's CPU time,
        // however long the wall clock ran.
        provenInACpuSecond += plan.provenOptimal && cpu <= 1.0;
        double s = std::chrono::duration<double>(t2 - t1).count();
        sortSeconds += std::chrono::duration<double>(t1 - t0).count();
        seconds += s;
        worstSeconds = std::max(worstSeconds, s);
        // An empty message from the validator means the plan is valid.
        if (!ValidateCuttingPlan(request, plan).empty()) ++invalid;

        // The same list again with the time left spent on fewer distinct patterns.
        options.fewestPatterns = true;
        auto t3 = Clock::now();
        CuttingPlan fewer = OptimiseCutting(request, options);
        // The merging run's wall time minus the first run's time, taken as the extra seconds that
        // merging costs.
        patternSeconds += std::chrono::duration<double>(Clock::now() - t3).count() - s;
        // The merged plan counts as invalid if it fails validation, uses a different number of
        // bars, or keeps less in remnants than the first plan.
        if (!ValidateCuttingPlan(request, fewer).empty() || fewer.bars != plan.bars ||
            TotalsOf(fewer).remnants < TotalsOf(plan).remnants)
            ++invalid;
        // The difference in scrap between the merged and first plans, converted back to
        // millimetres.
        scrapGrowth += static_cast<double>(TotalsOf(fewer).scrap - TotalsOf(plan).scrap) /
                       kTenthsPerMillimetre;
        patternsBefore += plan.patterns.size();
        patternsAfter += fewer.patterns.size();

        // Gap to the known optimum, else to the proven lower bound.
        double best = in.optimum >= 0 ? in.optimum : plan.lowerBound;
        double gap = plan.bars - best;
        proven += plan.provenOptimal;
        provenInASecond += plan.provenOptimal && s <= 1.0;
        gapSum += gap;
        worstGap = std::max(worstGap, gap);

        // The quick plan takes millimetre text, not tenths. It is given only stock and kerf, so it
        // has no minimum return.
        std::vector<std::string> texts;
        for (long long p : in.pieces) texts.push_back(FormatInt(p));
        auto quick = QuickOptimisation(texts, FormatInt(in.stock), FormatInt(in.kerf));
        // When the quick plan returns nothing, the list adds a gap of zero and counts as at best.
        double quickGap = quick ? quick->barCount - best : 0;
        quickGapSum += quickGap;
        quickWorst = std::max(quickWorst, quickGap);
        quickAtBest += quickGap == 0;
    }
    // All sums become per-list means here. Pieces, times and pattern counts are divided by the
    // list count, not by the number of proven lists.
    const double n = family.lists;
    // The columns follow the header that main prints, in the same order.
    std::printf(
        "%-26s %5d %7.0f %8.1f%% %8.1f%% %8.1f%% %8.3f %6.0f %8.3f %8.3f %8.3f %10.0f "
        "%7d | %8.1f%% %8.3f %6.0f | %7.1f %7.1f %7.3f %8.1f\n",
        family.name, family.lists, pieceCount / n, 100.0 * proven / n, 100.0 * provenInASecond / n,
        100.0 * provenInACpuSecond / n, gapSum / n, worstGap, seconds / n, worstSeconds,
        cpuSeconds / n, seconds / std::max(sortSeconds, 1e-9), invalid, 100.0 * quickAtBest / n,
        quickGapSum / n, quickWorst, patternsBefore / n, patternsAfter / n, patternSeconds / n,
        scrapGrowth / n);
    // Flushed per family so progress shows while later families are still running.
    std::fflush(stdout);
}

// Shop lists with 6000 bars and twenty 6500s (kerf 4, trim 10, offcuts of 500 kept): each plan
// against the optimum on 6000s alone, which is also allowed.
void RunTwoSizeShop(int lists) {
    // Own seed, so these lists do not depend on which families ran before.
    std::mt19937 random(2025);
    int proven = 0, worse = 0, invalid = 0, oneSizeProven = 0;
    double saved = 0, seconds = 0, worstSeconds = 0;
    for (int l = 0; l < lists; ++l) {
        CuttingRequest one;
        one.kerf = 4 * kTenthsPerMillimetre;
        one.trim = 10 * kTenthsPerMillimetre;
        one.minReturn = 500 * kTenthsPerMillimetre;
        const int rows = std::uniform_int_distribution<int>(20, 60)(random);
        for (int row = 0; row < rows; ++row)
            one.pieces.push_back(
                {std::uniform_int_distribution<long long>(3000, 30000)(random),
                 std::uniform_int_distribution<int>(1, 8)(random)});
        // The one-size request has only 6000 mm bars with no limit on count. The copy adds twenty
        // 6500 mm bars.
        one.stock = {{60000}};
        CuttingRequest two = one;
        two.stock = {{60000}, {65000, 20}};
        CuttingOptions options;
        options.timeLimitSeconds = 10;
        options.fewestPatterns = false;
        // Only the mixed run is timed. The single run gives the reference its bar count is priced
        // against.
        const CuttingPlan single = OptimiseCutting(one, options);
        auto t0 = Clock::now();
        const CuttingPlan mixed = OptimiseCutting(two, options);
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        seconds += s;
        worstSeconds = std::max(worstSeconds, s);
        // Each failed validation adds one, so a list adds 0, 1 or 2.
        invalid += !ValidateCuttingPlan(one, single).empty() +
                   !ValidateCuttingPlan(two, mixed).empty();
        oneSizeProven += single.provenOptimal;
        proven += mixed.provenOptimal;
        // A mixed plan is worse when its cost passes the single plan's bars at 6000 mm each, with
        // 1e-6 allowed for rounding. The saving below may be negative for such a list.
        worse += mixed.cost > single.bars * 6000.0 + 1e-6;
        saved += single.bars * 6000.0 - mixed.cost;
    }
    std::printf("two sizes, shop lists: %d lists, %.1f%% proven (one size alone %.1f%%), %d worse "
                "than 6000s alone, %.0f mm saved per list, mean %.2f s, worst %.2f s, %d invalid\n",
                lists, 100.0 * proven / lists, 100.0 * oneSizeProven / lists, worse,
                saved / lists, seconds / lists, worstSeconds, invalid);
    std::fflush(stdout);
}

// Lists that dives and the integer master over their patterns left one step over.
void RunMixedStockLists() {
    struct List {
        const char* name;
        std::vector<PieceDemand> pieces;
        double optimum;
    };
    // Each list gives pieces in tenths and the optimum as the plan cost to reach, in millimetres.
    const List lists[] = {
        {"1320 / 572.5", {{13200, 16}, {5725, 16}}, 31000},
        {"2029.5 / 1081.5 / 2650 / 1540.5", {{20295, 8}, {10815, 7}, {26500, 7}, {15405, 6}},
         54000},
    };
    for (const List& list : lists) {
        // Both lists share the same stock of unlimited 6000 mm bars plus twenty 6500 mm bars. The
        // three numbers after it fill the request's next fields in declaration order.
        CuttingRequest request{list.pieces, {{60000}, {65000, 20}}, 50, 100, 5000};
        CuttingOptions options;
        // A longer limit than elsewhere, so the optimiser has room to close these lists.
        options.timeLimitSeconds = 60;
        auto t0 = Clock::now();
        const CuttingPlan plan = OptimiseCutting(request, options);
        std::printf("mixed stock %-32s %8.0f mm (optimum %.0f) %s, %.2f s, %s\n", list.name,
                    plan.cost, list.optimum, plan.provenOptimal ? "proven" : "unproven",
                    std::chrono::duration<double>(Clock::now() - t0).count(),
                    ValidateCuttingPlan(request, plan).empty() ? "valid" : "INVALID");
    }
    std::fflush(stdout);
}

// Lists whose LP bound, an integer, is one bar below the optimum. The small ones were found
// among random small lists (capacity 10..60, 2..5 lengths, 1..5 of each) by solving the LP over
// every pattern and the optimum exhaustively, the others among lists of the families below,
// with the LP bound worked out by this bench and the optimum confirmed by the arc-flow model on
// CBC run to the end.
void RunNonIrupLists() {
    struct List {
        // Capacity and lengths are written in this unit and multiplied into tenths when the
        // request is built. With the small unit, a capacity of 56 becomes 5600 mm.
        long long unit;  // tenths of a millimetre per unit of the list
        long long capacity;
        std::vector<PieceDemand> pieces;
        int optimum;
    };
    const long long small = 100 * kTenthsPerMillimetre;
    const List lists[] = {
        {small, 56, {{18, 4}, {28, 3}, {11, 3}, {30, 4}}, 7},
        {small, 57, {{28, 3}, {13, 5}, {17, 3}, {30, 4}}, 7},
        {small, 27, {{15, 3}, {9, 5}, {13, 5}, {6, 5}}, 8},
        {small, 34, {{7, 2}, {17, 3}, {6, 5}, {13, 3}, {22, 3}}, 7},
        {small, 42, {{23, 1}, {24, 1}, {14, 5}, {21, 5}, {9, 3}}, 7},
        {small, 49, {{31, 2}, {11, 3}, {19, 5}, {23, 5}, {9, 3}}, 8},
        {kTenthsPerMillimetre, 1237,
         {{617, 5}, {600, 2}, {599, 3}, {579, 6}, {572, 5}, {503, 6}, {496, 2}, {485, 6},
          {456, 4}, {440, 4}, {415, 1}, {411, 6}, {398, 4}, {332, 4}, {325, 1}, {319, 6},
          {290, 4}, {289, 3}, {269, 5}, {268, 5}, {261, 5}, {255, 4}, {239, 3}, {236, 5},
          {229, 5}, {225, 3}, {224, 2}, {191, 4}, {160, 2}},
         36},
    };
    int proven = 0, atOptimum = 0, invalid = 0;
    double seconds = 0, worst = 0;
    for (const List& list : lists) {
        CuttingRequest request;
        // Only stock and pieces are set, so kerf, trim and minimum return keep their request
        // defaults.
        request.stock = {{list.capacity * list.unit}};
        for (PieceDemand piece : list.pieces) {
            piece.length *= list.unit;
            request.pieces.push_back(piece);
        }
        CuttingOptions options;
        options.timeLimitSeconds = 10;
        auto t0 = Clock::now();
        const CuttingPlan plan = OptimiseCutting(request, options);
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        seconds += s;
        worst = std::max(worst, s);
        invalid += !ValidateCuttingPlan(request, plan).empty();
        atOptimum += plan.bars == list.optimum;
        // A list counts as proven only when the optimiser both proves its plan and lands on the
        // known bar count.
        proven += plan.provenOptimal && plan.bars == list.optimum;
    }
    // The list count is taken from the array, so adding a list needs no other change.
    const int n = static_cast<int>(std::size(lists));
    std::printf("non-IRUP lists: %d lists, %d at the optimum, %d proven, mean %.2f s, worst %.2f s, "
                "%d invalid\n",
                n, atOptimum, proven, seconds / n, worst, invalid);
    std::fflush(stdout);
}

// The Gilmore-Gomory LP bound worked out here, apart from the optimiser: columns priced by a
// plain 0/1 knapsack over every piece. Lengths and capacity in any one unit.
double LpBound(const std::vector<long long>& pieces, long long capacity) {
    // Lengths are merged into rows of distinct lengths, longest first. Each row's demand is how
    // often that length appears.
    std::map<long long, int, std::greater<>> counts;
    for (long long p : pieces) ++counts[p];
    std::vector<long long> length;
    std::vector<int> demand;
    for (auto [l, d] : counts) {
        length.push_back(l);
        demand.push_back(d);
    }
    const int n = static_cast<int>(length.size());
    ClpSimplex lp;
    lp.setLogLevel(0);
    // One constraint row per distinct length and no columns yet. Columns are added one pattern at
    // a time.
    lp.resize(n, 0);
    for (int i = 0; i < n; ++i) {
        // Each row must be covered at least its demand times, with no upper limit.
        lp.setRowLower(i, demand[i]);
        lp.setRowUpper(i, COIN_DBL_MAX);
        // The starting column cuts one length alone, as many times as fit and no more than
        // demanded. Each column costs 1, one bar.
        double fit = static_cast<double>(std::min<long long>(demand[i], capacity / length[i]));
        lp.addColumn(1, &i, &fit, 0, COIN_DBL_MAX, 1);
    }
    // Column generation. Solve the LP, price a new pattern by the duals, and stop when no pattern
    // has a negative reduced cost.
    for (;;) {
        lp.primal();
        const double* dual = lp.dualRowSolution();
        std::vector<double> best(static_cast<size_t>(capacity + 1), 0);
        // One flag row per single piece. The item list below also has exactly one entry per piece,
        // since the demands add up to the piece count.
        std::vector<std::vector<char>> took(static_cast<size_t>(pieces.size()));
        std::vector<int> item;
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < demand[i]; ++c) item.push_back(i);
        for (size_t k = 0; k < item.size(); ++k) {
            took[k].assign(static_cast<size_t>(capacity + 1), 0);
            const long long w = length[item[k]];
            // Capacities go downward so that each item is used at most once. took[k][c] records
            // that item k raised the best value at capacity c.
            for (long long c = capacity; c >= w; --c)
                if (best[c - w] + dual[item[k]] > best[c] + 1e-12) {
                    best[c] = best[c - w] + dual[item[k]];
                    took[k][c] = 1;
                }
        }
        // A pattern is worth adding only if its dual value is above its cost of 1. If none is, the
        // LP is optimal and its objective is the bound. With capacity 10 and pieces 6, 4 and 4,
        // the starting LP gives duals 1 and 0.5. The pattern 6 + 4 then has value 1.5, so it is
        // added and the loop solves again.
        if (best[capacity] <= 1 + 1e-9) return lp.objectiveValue();
        std::vector<double> column(n, 0);
        // Walks the items from last to first. Each taken item is added to the pattern and its
        // length is removed from the capacity still to be explained.
        for (long long c = capacity, k = static_cast<long long>(item.size()) - 1; k >= 0; --k)
            if (took[k][c]) {
                column[item[k]] += 1;
                c -= length[item[k]];
            }
        std::vector<int> rows;
        std::vector<double> values;
        for (int i = 0; i < n; ++i)
            if (column[i] > 0) {
                rows.push_back(i);
                values.push_back(column[i]);
            }
        // The new pattern enters as a column of cost 1 over the rows it covers.
        lp.addColumn(static_cast<int>(rows.size()), rows.data(), values.data(), 0, COIN_DBL_MAX, 1);
    }
}

// Generated families searched for lists whose LP bound rounds up to fewer bars than the
// optimum: a list counts as such once a plan is proven with more bars than the bound this
// bench works out itself. "open" lists end above that bound unproven: either such a list left
// unproven or a plan over the optimum. cpu/LP: the optimiser's CPU time over that of the
// bench's own LP bound on the same lists.
void RunNonIrupFamilies(bool quick) {
    struct NonIrupFamily {
        const char* name;
        int lists;
        unsigned seed;
        std::function<std::pair<long long, std::vector<long long>>(std::mt19937&)> make;
    };
    const NonIrupFamily families[] = {
        // Bars of 1000, 160..200 pieces of 1..800: the make of the classic hard lists. The
        // 13th needs 68 bars, one above its bound.
        {"hard28-type", quick ? 40 : 400, 7,
         [](std::mt19937& r) {
             // Between 160 and 200 pieces, each 1..800 units of a 1000-unit bar.
             std::vector<long long> pieces(std::uniform_int_distribution<int>(160, 200)(r));
             for (long long& p : pieces) p = std::uniform_int_distribution<long long>(1, 800)(r);
             return std::pair{1000LL, pieces};
         }},
        // Bars of 1000..10000, 10..30 lengths of an eighth to a half of it, 1..6 of each.
        {"mixed lengths", quick ? 200 : 2000, 94,
         [](std::mt19937& r) {
             const long long capacity = std::uniform_int_distribution<long long>(1000, 10000)(r);
             std::vector<long long> pieces;
             const int lengths = std::uniform_int_distribution<int>(10, 30)(r);
             for (int k = 0; k < lengths; ++k) {
                 const long long length =
                     std::uniform_int_distribution<long long>(capacity / 8, capacity / 2)(r);
                 // Each drawn length is repeated 1..6 times.
                 pieces.insert(pieces.end(), std::uniform_int_distribution<int>(1, 6)(r), length);
             }
             return std::pair{capacity, pieces};
         }},
    };
    for (const NonIrupFamily& family : families) {
        std::mt19937 random(family.seed);
        int proven = 0, open = 0, invalid = 0;
        double lpSeconds = 0, cpuSeconds = 0, worst = 0;
        for (int l = 0; l < family.lists; ++l) {
            const auto [capacity, pieces] = family.make(random);
            double cpu0 = ThreadSeconds();
            // The 1e-6 margin keeps an LP value a hair above an integer from rounding up a whole
            // bar.
            const long long bound =
                static_cast<long long>(std::ceil(LpBound(pieces, capacity) - 1e-6));
            // The LP bound's CPU time is kept as the denominator of the cpu/LP column.
            lpSeconds += ThreadSeconds() - cpu0;
            CuttingRequest request;
            request.stock = {{capacity * kTenthsPerMillimetre}};
            for (long long p : pieces) request.pieces.push_back({p * kTenthsPerMillimetre, 1});
            CuttingOptions options;
            options.timeLimitSeconds = 10;
            options.fewestPatterns = false;
            cpu0 = ThreadSeconds();
            const CuttingPlan plan = OptimiseCutting(request, options);
            const double cpu = ThreadSeconds() - cpu0;
            cpuSeconds += cpu;
            invalid += !ValidateCuttingPlan(request, plan).empty();
            // Only lists ending above the bench's own bound are counted: proven if the plan is
            // proven optimal, open otherwise. The worst CPU time is taken over those lists alone.
            if (plan.bars > bound) {
                ++(plan.provenOptimal ? proven : open);
                worst = std::max(worst, cpu);
            }
        }
        std::printf("non-IRUP %-14s %5d lists: %3d proven above the LP bound, %3d open above it; "
                    "cpu/LP %.2f, worst of those %.2f s cpu, %d invalid\n",
                    family.name, family.lists, proven, open,
                    cpuSeconds / std::max(lpSeconds, 1e-9), worst, invalid);
        std::fflush(stdout);
    }
}

// kandrel-cut's whole run (reading, planning, writing) on a huge order in a child process, for
// its wall time against the limit and its peak memory.
void RunHugeOrder(int rows, int sizes, double limit, const std::string& format = "json") {
    // Seeded by the row count, so each size of order is the same list every run.
    std::mt19937 random(rows);
    const std::string input = "/tmp/kandrel-huge-" + std::to_string(rows) + ".csv";
    {
        std::ofstream file(input);
        // A header row, then one row per piece with a quantity of 1.
        file << "长度,数量\n";
        for (int row = 0; row < rows; ++row)
            file << FormatReal(std::uniform_int_distribution<int>(600, 6000)(random) / 2.0)
                 << ",1\n";
    }
    const std::string output = input + "." + format;
    // The program itself, which sets up Qt as it does for a user: the report draws pictures.
    const std::string program =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "kandrel-cut";
    std::vector<std::string> arguments{program, input, "--stock",
                                       sizes == 1 ? "6000" : "6000,6500x20", "--kerf", "4",
                                       "--time", FormatReal(limit), "-o", output};
    std::vector<char*> argv;
    // execv needs a null-terminated array of writable pointers. They point into arguments, which
    // outlives the call.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    auto t0 = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        // The child's standard output is thrown away, so only its exit status and resource use
        // come back.
        freopen("/dev/null", "w", stdout);
        execv(program.c_str(), argv.data());
        // Reached only if execv fails. 127 is then reported as the exit code.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // wait4 returns the child's resource use together with its status. It covers the whole run of
    // the child, not this process.
    wait4(child, &status, 0, &usage);
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    std::printf("huge order %6d rows, %d size(s), limit %.0f s, .%s: wall %.2f s (%.2f of the "
                "limit), cpu %.2f s, peak %.0f MB, exit %d\n",
                rows, sizes, limit, format.c_str(), wall, wall / limit,
                usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                    usage.ru_stime.tv_usec / 1e6,
                usage.ru_maxrss / 1024.0,
                WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    std::fflush(stdout);
    // Both the input and the output file are removed once measured.
    std::remove(input.c_str());
    std::remove(output.c_str());
}

// A list the limit stops before proof, planned on a quiet machine and again while another
// thread keeps a core busy: the work budget, not the clock, ends the search.
void RunRepeatUnderLoad() {
    std::mt19937 random(99);
    CuttingRequest request;
    request.kerf = 4 * kTenthsPerMillimetre;
    request.trim = 10 * kTenthsPerMillimetre;
    request.minReturn = 500 * kTenthsPerMillimetre;
    request.stock = {{60000}, {65000, 20}};
    // 400 rows of 1..3 pieces on two stock sizes, enough that the ten-second limit stops the
    // search before proof.
    for (int row = 0; row < 400; ++row)
        request.pieces.push_back({std::uniform_int_distribution<long long>(3000, 30000)(random),
                                  std::uniform_int_distribution<int>(1, 3)(random)});
    CuttingOptions options;
    options.timeLimitSeconds = 10;
    const CuttingPlan quiet = OptimiseCutting(request, options);
    std::atomic<bool> stop{false};
    std::vector<std::thread> load;
    // Two spinning threads keep other cores busy while the second plan runs.
    for (int t = 0; t < 2; ++t)
        load.emplace_back([&] {
            // Volatile keeps the compiler from removing the spin loop.
            volatile unsigned long spin = 0;
            while (!stop) ++spin;
        });
    const CuttingPlan busy = OptimiseCutting(request, options);
    // The spinners are stopped and joined before the two plans are compared.
    stop = true;
    for (std::thread& t : load) t.join();
    bool same = quiet.patterns.size() == busy.patterns.size();
    // Plans are the same when every pattern matches in order, in both its pieces and its count.
    for (size_t k = 0; same && k < quiet.patterns.size(); ++k)
        same = quiet.patterns[k].pieces == busy.patterns[k].pieces &&
               quiet.patterns[k].count == busy.patterns[k].count;
    std::printf("repeat under load: %.0f then %.0f mm, %s, %s (%.2f s then %.2f s)\n", quiet.cost,
                busy.cost, quiet.provenOptimal ? "proven" : "unproven",
                same ? "same plan" : "DIFFERENT PLANS", quiet.seconds, busy.seconds);
    std::fflush(stdout);
}

// Each stage on its own, timed as a ratio to sorting the same pieces in the same run.
void RunStages() {
    std::mt19937 random(7);
    auto problemOf = [&](int pieces, int longest) {
        std::map<long long, int, std::greater<>> counts;
        for (int k = 0; k < pieces; ++k)
            ++counts[std::uniform_int_distribution<long long>(3000, longest)(random)];
        PackingProblem p;
        for (auto [length, count] : counts) {
            p.length.push_back(length);
            // Each piece's weight includes a 40-tenth kerf. The capacity of 60040 is the 60000 bar
            // plus one kerf, so n pieces fit exactly when their lengths plus (n - 1) kerfs make at
            // most 60000.
            p.weight.push_back(length + 40);
            p.demand.push_back(count);
        }
        p.capacity = {60040};
        p.cost = {1};
        p.available = {-1};
        p.kerf = 40;
        p.minReturn = 5000;
        p.unit = 0;
        // The gcd of all weights, starting from gcd(0, w) = w. FillToTheBrim below works in this
        // unit.
        for (long long w : p.weight) p.unit = std::gcd(p.unit, w);
        return p;
    };
    // Mean wall time of one call over the given number of repeats.
    auto seconds = [](auto&& run, int repeats) {
        auto t0 = Clock::now();
        for (int r = 0; r < repeats; ++r) run();
        return std::chrono::duration<double>(Clock::now() - t0).count() / repeats;
    };
    auto sortSeconds = [&](const PackingProblem& p, int repeats) {
        std::vector<long long> pieces;
        for (size_t i = 0; i < p.weight.size(); ++i) pieces.insert(pieces.end(), p.demand[i], p.weight[i]);
        return seconds([&] {
            std::vector<long long> copy = pieces;
            // Shuffled on every repeat so the sort never starts from already sorted pieces.
            std::shuffle(copy.begin(), copy.end(), random);
            std::sort(copy.begin(), copy.end(), std::greater<>());
        }, repeats);
    };
    // A stop test that never fires, so these stages run to their own end.
    const auto never = [] { return false; };
    long long work = 0;

    const PackingProblem huge = problemOf(100000, 30000);
    // Each stage is divided by the sort of its own problem: 100,000 pieces here, 300 for the shop
    // stages.
    const double hugeSort = sortSeconds(huge, 3);
    for (bool bestFit : {false, true}) {
        const double t = seconds([&] { PackDecreasing(huge, huge.demand, huge.available, bestFit); }, 3);
        std::printf("stage %-34s %10.1f x sorting\n",
                    bestFit ? "best fit decreasing, 100000 pieces" : "first fit decreasing, 100000 pieces",
                    t / hugeSort);
    }
    const PackingProblem shop = problemOf(300, 30000);
    const double shopSort = sortSeconds(shop, 50);
    std::vector<double> duals(shop.weight.size());
    // Duals proportional to each piece's share of the bar give the knapsack a plausible set of
    // prices.
    for (size_t i = 0; i < duals.size(); ++i) duals[i] = static_cast<double>(shop.weight[i]) / 60040;
    double value = 0;
    std::printf("stage %-34s %10.1f x sorting\n", "knapsack pricing, 300 pieces",
                seconds([&] { PriceBar(shop, 0, duals.data(), shop.demand, &value, work); }, 20) /
                    shopSort);
    // The first 30 weights, divided by the unit so the exact fill works on small integers.
    std::vector<long long> weights(shop.weight.begin(), shop.weight.begin() + 30);
    for (long long& w : weights) w /= shop.unit;
    std::vector<char> take;
    std::vector<uint64_t> layers;
    std::printf("stage %-34s %10.1f x sorting\n", "exact fill, 30 pieces",
                seconds([&] { FillToTheBrim(weights, 60040 / shop.unit, take, layers); }, 50) /
                    shopSort);
    const auto packed = PackDecreasing(shop, shop.demand, shop.available, false);
    long long moves = 100000;
    std::printf("stage %-34s %10.1f x sorting\n", "re-packing onto one bar fewer",
                seconds([&] {
                    // A fresh move budget on each repeat, so every repeat gets the same allowance.
                    long long left = moves;
                    // Asks to fit the first packing onto one bar fewer than it used.
                    RepackOnto(shop, *packed, packed->size() - 1, left, 1, never, work);
                }, 3) / shopSort);
    std::printf("stage %-34s %10.1f x sorting\n", "scrap into remnants, 300 pieces",
                seconds([&] {
                    // Copied on each repeat so every call starts from the same packing.
                    std::vector<PackedBar> bars = *packed;
                    ReduceScrap(shop, bars, never);
                }, 3) / shopSort);
    std::fflush(stdout);
}

}  // namespace
}  // namespace kandrel

// The header below lists Run's columns in order. The footnote at the end explains them.
int main(int argc, char** argv) {
    using namespace kandrel;
    // "quick" runs a smaller set for a first look; a second word keeps the families whose name
    // starts with it.
    const bool quick = argc > 1 && std::string(argv[1]) == "quick";
    // With no second word the filter is empty, and every name starts with the empty string, so
    // everything runs.
    const std::string only = argc > 2 ? argv[2] : "";
    // Five or thirty lists for most families. The largest families use two or ten.
    const int lists = quick ? 5 : 30;
    std::printf(
        "%-26s %5s %7s %9s %9s %9s %8s %6s %8s %8s %8s %10s %7s | %9s %8s %6s | %7s "
        "%7s %7s %8s\n",
        "family", "lists", "pieces", "proven", "in 1 s", "1 s cpu", "mean gap", "worst", "mean s",
        "worst s", "cpu s", "s/sort", "invalid", "quick opt", "q mean", "q worst", "pattern",
        "fewer", "+s", "+scrap");
    const Family families[] = {
        {"cut bars, 100 pieces", [](std::mt19937& r) { return CutBars(r, 100); }, lists},
        {"cut bars, 300 pieces", [](std::mt19937& r) { return CutBars(r, 300); }, lists},
        {"cut bars, 500 pieces", [](std::mt19937& r) { return CutBars(r, 500); }, lists},
        {"triplets, 120 pieces", [](std::mt19937& r) { return Triplets(r, 40); }, lists},
        {"triplets, 249 pieces", [](std::mt19937& r) { return Triplets(r, 83); }, lists},
        {"triplets, 501 pieces", [](std::mt19937& r) { return Triplets(r, 167); }, lists},
        {"window shop, 100 pieces", [](std::mt19937& r) { return WindowShop(r, 100); }, lists},
        {"window shop, 300 pieces", [](std::mt19937& r) { return WindowShop(r, 300); }, lists},
        {"window shop, 500 pieces", [](std::mt19937& r) { return WindowShop(r, 500); }, lists},
        {"window shop, 1000 pieces", [](std::mt19937& r) { return WindowShop(r, 1000); },
         quick ? 2 : 10},
        {"cut bars, 1000 pieces", [](std::mt19937& r) { return CutBars(r, 1000); }, quick ? 2 : 10},
        {"order of 200 rows", [](std::mt19937& r) { return OrderRows(r, 200); }, quick ? 2 : 10},
    };
    // Only families whose name begins with the filter word run.
    for (const Family& family : families)
        if (std::string(family.name).starts_with(only)) Run(family);
    // The other benchmarks are picked by the same prefix test on a fixed word, so "non" runs both
    // non-IRUP benchmarks.
    if (std::string("stages").starts_with(only)) RunStages();
    if (std::string("two sizes").starts_with(only)) RunTwoSizeShop(quick ? 5 : 30);
    if (std::string("mixed stock").starts_with(only)) RunMixedStockLists();
    if (std::string("non-IRUP").starts_with(only)) {
        RunNonIrupLists();
        RunNonIrupFamilies(quick);
    }
    if (std::string("repeat").starts_with(only)) RunRepeatUnderLoad();
    if (std::string("huge").starts_with(only)) {
        RunHugeOrder(10000, 1, 10);
        RunHugeOrder(10000, 2, 10);
        RunHugeOrder(10000, 2, 10, "docx");
        RunHugeOrder(10000, 2, 10, "pdf");
        // The 100,000-row order runs only outside quick mode.
        if (!quick) RunHugeOrder(100000, 2, 10);
    }
    std::printf(
        "in 1 s: proven optimal within a second (1 s cpu: of the optimiser's own CPU "
        "time, cpu s its mean, which the machine's other load does not inflate); gap: "
        "bars over the known optimum, or over the proven lower bound where the optimum "
        "is unknown (window shop); s/sort: optimiser time over sorting the same pieces; "
        "pattern: distinct patterns of the plan, fewer: after merging "
        "patterns at the same bars and remnants, +s: the seconds merging took, +scrap: mm "
        "by which merging changed a list's scrap (never more than the saw dust it saves, as "
        "the stock, pieces and remnants stay)\n");
    return 0;
}
