// The deep cutting plan: quick heuristics for a first plan, re-packing by exact fills onto
// one bar fewer, Gilmore-Gomory column generation on Clp for the lower bound, dives that round
// the LP with fresh columns at every step, and an integer master on the generated patterns
// (CBC) for what is left of the gap; at the end, bars cut alike are merged into fewer patterns.
#include "cutting/bar_optimiser.h"

#include <CbcModel.hpp>
#include <ClpSimplex.hpp>
#include <OsiClpSolverInterface.hpp>

#include <algorithm>
#include <bit>
#include <chrono>
#include <functional>
#include <cmath>
#include <map>
#include <numeric>
#include <optional>
#include <random>
#include <set>

#include "cutting/arc_flow.h"
#include "cutting/bar_count_search.h"
#include "cutting/cbc_stop.h"
#include "cutting/greedy_packing.h"
#include "cutting/knapsack_pricing.h"
#include "cutting/packing_problem.h"
#include "cutting/repacking.h"
#include "cutting/scrap_to_remnants.h"
#include "cutting/stock_totals.h"
#include "document/number_text.h"

namespace kandrel {

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kEps = 1e-6;
// A dive's rest is filled exactly (one pricing table per bar) when this few pieces are left.
constexpr long long kExactFillPieces = 80;
// Moves of one re-packing search before the LP dives take over again.
constexpr long long kRepackMoves = 100000;
// Moves of re-packing the pattern merging may spend in all.
constexpr long long kPatternMoves = 3 * kRepackMoves;
// The pricing table holds one byte per (split item, capacity unit).
constexpr long long kMaxPricingCells = 64LL * 1024 * 1024;
// Work units (about one pricing cell each) the search may spend per second of the time limit:
// a quiet machine spends them in some 40 % of the limit, so that one twice as busy still ends
// on the work budget, with the same plan, before the clock.
constexpr double kWorkPerSecond = 1.2e8;
// With several stock sizes, the mixed search after the one-size starts: it bounds and dives
// once per number of bars a better plan may have, and a quiet machine spends this in some
// 30 % of the limit.
constexpr double kMixedWorkPerSecond = 3e8;
long long WorkFor(const CuttingRequest& request, const CuttingOptions& options) {
    if (options.workLimit > 0) return options.workLimit;
    return static_cast<long long>(options.timeLimitSeconds *
                                  (request.stock.size() > 1 ? kMixedWorkPerSecond : kWorkPerSecond));
}

std::string Millimetres(long long tenths) {
    return FormatReal(static_cast<double>(tenths) / kTenthsPerMillimetre);
}

using Bar = PackedBar;

class Optimiser {
  public:
    Optimiser(const CuttingRequest& request, const CuttingOptions& options)
        : request_(request), options_(options), start_(Clock::now()) {
        timeLeft_ = std::max(0.0, options.timeLimitSeconds - options.secondsBefore -
                                      options.secondsAfter);
        workLimit_ = WorkFor(request, options);
    }

    CuttingPlan Run();

  private:
    // The problem in the solver's terms.
    void Prepare();
    double Seconds() const {
        return std::chrono::duration<double>(Clock::now() - start_).count();
    }
    // The search ends on the user's word, on its work budget, or, on a machine too busy to
    // spend the budget in time, on the clock.
    bool Stopped() const { return work_ >= workLimit_ || ClockStopped(kSearchShare); }
    // The clock's share of the time limit that a stage may run to.
    Clock::time_point Deadline(double share) const {
        return start_ + std::chrono::duration_cast<Clock::duration>(
                            std::chrono::duration<double>(share * timeLeft_));
    }
    bool ClockStopped(double share) const {
        return (options_.cancel && options_.cancel->load()) || Seconds() >= share * timeLeft_;
    }
    double CostOf(const std::vector<Bar>& bars) const {
        double cost = 0;
        for (const Bar& bar : bars) cost += p_.cost[bar.size];
        return cost;
    }
    // The smallest objective value not below the LP value that a plan can have.
    double RoundUp(double value) const;
    // Only plans that cost less than this are better than one that costs cost.
    double CutoffBelow(double cost) const;

    void Offer(std::vector<Bar> bars);
    void Report();

    // Column generation.
    void BuildMaster();
    void AddColumn(const Bar& column);
    // barsLeft: the number of bars the rest is cut from, or -1 for as many as it takes.
    void SetResidual(const std::vector<int>& demand, const std::vector<int>& available,
                     long long barsLeft = -1);
    // Solves the master to LP optimality with fresh columns; false when stopped or infeasible.
    // Stops early once the master's value rounds up to no more than known: the bound this
    // LP gives cannot rise above it then.
    bool SolveByColumnGeneration(const std::vector<int>& demand, double* farleyBound,
                                 double known = -COIN_DBL_MAX);
    void Dive(unsigned variant);
    void Repack(long long moves, unsigned seed);
    // The search ends on these; merging patterns and turning scrap into remnants, which come
    // after it, only on the clock's later share.
    std::function<bool()> SearchStopped() const {
        return [this] { return Stopped(); };
    }
    std::function<bool()> MergeStopped() const {
        return [this] { return ClockStopped(kMergeShare); };
    }
    void SolveRoot();
    // With several stock lengths, the bound for each number of bars a better plan could have.
    void BoundByBarCount();
    // The bound over the numbers of bars still open below the best plan.
    void BoundOverOpenCounts();
    void SolveIntegerMaster(double seconds);
    // The best plan on each unlimited size alone: a mix of sizes is then never worse.
    void StartFromOneSize();
    // The exact flow model where its graph is small: proves the best plan or finds a better.
    void SolveArcFlowModel();
    // Where the rounded bound is one bar below the best plan: a plan of that many bars, or
    // the proof that there is none, by branch-and-price.
    void SearchOneBarFewer();
    bool Proven() const { return best_ && bestCost_ <= bound_ + kEps; }
    // Branch-and-bound nodes that a share of the work left buys.
    int NodesFor(double share, long long perNode) const {
        const double left = share * static_cast<double>(std::max(0LL, workLimit_ - work_));
        return static_cast<int>(std::clamp(left / static_cast<double>(perNode), 10.0, 1e6));
    }
    void ReducePatterns(std::vector<Bar>& bars);
    CuttingPlan MakePlan(const std::vector<Bar>& bars) const;

    const CuttingRequest& request_;
    const CuttingOptions& options_;
    Clock::time_point start_;
    double timeLeft_ = 0;  // seconds this call may take
    // The search stops on the clock at this share of the time; the rest is kept for merging
    // patterns and for the plan's totals.
    static constexpr double kSearchShare = 0.85;
    // Merging patterns and turning scrap into remnants stop on the clock at this share.
    static constexpr double kMergeShare = 0.95;
    mutable long long work_ = 0;
    long long workLimit_ = 0;
    CuttingObjective objective_ = CuttingObjective::Bars;

    PackingProblem p_;
    bool canPrice_ = false;
    std::optional<StockTotals> totals_;

    std::optional<std::vector<Bar>> best_;
    double bestCost_ = 0;
    double bound_ = 0;

    ClpSimplex master_;
    std::vector<int> sizeRow_;  // master row of a limited size, or -1
    int countRow_ = -1;         // master row counting bars, where stock length is the objective
    // Once every number of bars is bounded: those a better plan may have, with the least it
    // costs, most promising first; a dive may keep to one.
    std::optional<std::vector<std::pair<double, long long>>> openCounts_;
    long long countTarget_ = -1;
    std::vector<Bar> columns_;  // master columns after the artificial ones
    int artificials_ = 0;
};

double Optimiser::RoundUp(double value) const {
    switch (objective_) {
        case CuttingObjective::Bars:
            return std::ceil(value - kEps);
        case CuttingObjective::StockLength: {
            const long long tenths =
                static_cast<long long>(std::ceil(value * kTenthsPerMillimetre - 1e-3));
            return static_cast<double>(totals_->AtLeast(tenths)) / kTenthsPerMillimetre;
        }
        case CuttingObjective::Price:
            break;
    }
    return value - kEps * std::max(1.0, std::abs(value));
}

double Optimiser::CutoffBelow(double cost) const {
    switch (objective_) {
        case CuttingObjective::Bars:
            return cost - 1 + 1e-4;
        case CuttingObjective::StockLength: {
            // Stock totals are multiples of the lengths' common divisor.
            long long step = 0;
            for (size_t s = 0; s < request_.stock.size(); ++s)
                if (p_.available[s] != 0) step = std::gcd(step, request_.stock[s].length);
            return cost - static_cast<double>(step) / kTenthsPerMillimetre + 1e-4;
        }
        case CuttingObjective::Price:
            break;
    }
    return 1e100;
}

void Optimiser::Prepare() {
    objective_ = ObjectiveOf(request_);
    p_.kerf = request_.kerf;
    p_.minReturn = request_.minReturn;
    std::map<long long, int, std::greater<>> lengths;
    for (const PieceDemand& piece : request_.pieces)
        if (piece.quantity > 0) lengths[piece.length] += piece.quantity;
    for (auto [length, quantity] : lengths) {
        p_.length.push_back(length);
        p_.weight.push_back(length + request_.kerf);
        p_.demand.push_back(quantity);
    }
    for (const StockSize& size : request_.stock) {
        p_.capacity.push_back(size.length - request_.trim + request_.kerf);
        p_.available.push_back(size.available);
        p_.cost.push_back(objective_ == CuttingObjective::Bars ? 1.0
                            : objective_ == CuttingObjective::Price
                                ? size.price
                                : static_cast<double>(size.length) / kTenthsPerMillimetre);
    }
    p_.unit = 0;
    for (long long w : p_.weight) p_.unit = std::gcd(p_.unit, w);
    if (p_.unit == 0) p_.unit = 1;
    long long splits = 0;
    for (size_t i = 0; i < p_.weight.size(); ++i) splits += 1 + std::bit_width(unsigned(p_.demand[i]));
    long long widest = *std::max_element(p_.capacity.begin(), p_.capacity.end()) / p_.unit;
    canPrice_ = splits * (widest + 1) <= kMaxPricingCells;
    // Stock totals are tabled as far as a first-fit plan could reach: twice the pieces' length
    // over the smallest room, plus a bar of every size.
    long long weightSum = 0, longest = 0;
    for (size_t i = 0; i < p_.weight.size(); ++i) weightSum += p_.weight[i] * p_.demand[i];
    std::vector<long long> stockLengths;
    for (const StockSize& size : request_.stock) {
        stockLengths.push_back(size.length);
        longest = std::max(longest, size.length);
    }
    const long long smallest = *std::min_element(p_.capacity.begin(), p_.capacity.end());
    const double reach = 2.0 * static_cast<double>(weightSum) / static_cast<double>(smallest) + 2;
    totals_.emplace(stockLengths, p_.available,
                    static_cast<long long>(std::min(reach * static_cast<double>(longest), 4e18)));
}





void Optimiser::Offer(std::vector<Bar> bars) {
    DropSurplus(p_, bars, p_.demand);
    AssignCheapestSizes(p_, bars);
    double cost = CostOf(bars);
    if (best_ && cost >= bestCost_ - kEps) return;
    best_ = std::move(bars);
    bestCost_ = cost;
    Report();
}

void Optimiser::Report() {
    if (!options_.progress || !best_) return;
    options_.progress({static_cast<int>(best_->size()), bestCost_, bound_, Seconds()});
}

void Optimiser::BuildMaster() {
    master_.setLogLevel(0);
    const int n = static_cast<int>(p_.length.size());
    int rows = n;
    for (int available : p_.available) {
        sizeRow_.push_back(available >= 0 ? rows : -1);
        if (available >= 0) ++rows;
    }
    if (objective_ == CuttingObjective::StockLength) countRow_ = rows++;
    master_.resize(rows, 0);
    master_.setOptimizationDirection(1);
    // Artificial columns keep every master feasible; using one means the stock ran out.
    double penalty = 1e4 * (1 + *std::max_element(p_.cost.begin(), p_.cost.end()));
    for (int i = 0; i < n; ++i) {
        double one = 1;
        master_.addColumn(1, &i, &one, 0, COIN_DBL_MAX, penalty);
    }
    artificials_ = n;
    // One column per length and size: as many of that length as fit, so every piece has one.
    for (size_t s = 0; s < p_.capacity.size(); ++s)
        for (int i = 0; i < n; ++i) {
            long long fit = std::min<long long>(p_.demand[i], p_.capacity[s] / p_.weight[i]);
            if (fit <= 0) continue;
            Bar column{static_cast<int>(s), {}};
            column.Add(i, static_cast<int>(fit));
            AddColumn(column);
        }
    if (best_) {
        std::set<Bar> seen(best_->begin(), best_->end());
        for (const Bar& bar : seen) AddColumn(bar);
    }
}

void Optimiser::AddColumn(const Bar& column) {
    std::vector<int> rows;
    std::vector<double> values;
    for (auto [i, count] : column.items) {
        rows.push_back(i);
        values.push_back(count);
    }
    if (sizeRow_[column.size] >= 0) {
        rows.push_back(sizeRow_[column.size]);
        values.push_back(1);
    }
    if (countRow_ >= 0) {
        rows.push_back(countRow_);
        values.push_back(1);
    }
    master_.addColumn(static_cast<int>(rows.size()), rows.data(), values.data(), 0, COIN_DBL_MAX,
                      p_.cost[column.size]);
    columns_.push_back(column);
}

void Optimiser::SetResidual(const std::vector<int>& demand, const std::vector<int>& available,
                            long long barsLeft) {
    if (countRow_ >= 0) {
        master_.setRowLower(countRow_, barsLeft >= 0 ? static_cast<double>(barsLeft) : -COIN_DBL_MAX);
        master_.setRowUpper(countRow_, barsLeft >= 0 ? static_cast<double>(barsLeft) : COIN_DBL_MAX);
    }
    for (size_t i = 0; i < demand.size(); ++i) {
        master_.setRowLower(static_cast<int>(i), demand[i]);
        master_.setRowUpper(static_cast<int>(i), COIN_DBL_MAX);
    }
    for (size_t s = 0; s < available.size(); ++s)
        if (sizeRow_[s] >= 0) {
            master_.setRowLower(sizeRow_[s], -COIN_DBL_MAX);
            master_.setRowUpper(sizeRow_[s], available[s]);
        }
    // A pattern that cuts more of a length than is still wanted wastes room the rest needs: out
    // of the LP until the whole demand is back.
    for (size_t j = 0; j < columns_.size(); ++j) {
        bool fits = true;
        for (auto [i, count] : columns_[j].items) fits = fits && count <= demand[i];
        master_.setColumnUpper(artificials_ + static_cast<int>(j), fits ? COIN_DBL_MAX : 0.0);
    }
}


bool Optimiser::SolveByColumnGeneration(const std::vector<int>& demand, double* farleyBound,
                                        double known) {
    const bool oneSize = p_.capacity.size() == 1 && p_.available[0] < 0 &&
                         objective_ == CuttingObjective::Bars;
    *farleyBound = 0;
    for (int round = 0;; ++round) {
        if (round == 0)
            master_.dual();
        else
            master_.primal();
        if (master_.status() != 0) master_.initialSolve();
        work_ += static_cast<long long>(master_.numberIterations()) *
                 (master_.numberRows() + master_.numberColumns());
        if (master_.status() != 0) return false;
        const double* duals = master_.dualRowSolution();
        const double z = master_.objectiveValue();
        if (RoundUp(z) <= known + kEps) return true;
        bool added = false;
        double bestValue = 0;
        std::vector<int> sizes(p_.capacity.size());
        std::iota(sizes.begin(), sizes.end(), 0);
        std::vector<double> values;
        std::vector<std::optional<Bar>> priced = PriceBars(p_, sizes, duals, demand, &values, work_);
        for (size_t s = 0; s < p_.capacity.size(); ++s) {
            const double value = values[s];
            const std::optional<Bar>& column = priced[s];
            double sigma = (sizeRow_[s] >= 0 ? duals[sizeRow_[s]] : 0.0) +
                           (countRow_ >= 0 ? duals[countRow_] : 0.0);
            bestValue = std::max(bestValue, value);
            if (column && p_.cost[s] - value - sigma < -kEps) {
                AddColumn(*column);
                added = true;
            }
        }
        // Farley: the duals scaled by the best pattern's value are feasible, so z / value is a
        // bound; once it rounds up to the LP's own bound, more columns cannot raise it.
        if (oneSize && bestValue > kEps)
            *farleyBound = std::max(*farleyBound, z / std::max(1.0, bestValue));
        if (!added) {
            *farleyBound = z;
            return true;
        }
        if (oneSize && RoundUp(*farleyBound) >= RoundUp(z)) return true;
        if (Stopped()) return false;
    }
}

bool UsesArtificials(const ClpSimplex& lp, int artificials) {
    const double* x = lp.primalColumnSolution();
    for (int j = 0; j < artificials; ++j)
        if (x[j] > kEps) return true;
    return false;
}

// The LP over the whole demand: the lower bound.
void Optimiser::SolveRoot() {
    SetResidual(p_.demand, p_.available);
    double farley = 0;
    if (!SolveByColumnGeneration(p_.demand, &farley, bound_) ||
        UsesArtificials(master_, artificials_))
        return;
    bound_ = std::max(bound_, RoundUp(farley));
    Report();
}

void Optimiser::BoundByBarCount() {
    if (countRow_ < 0 || !best_ || Proven()) return;
    double cheapest = 1e100, dearest = 0;
    for (size_t s = 0; s < p_.cost.size(); ++s)
        if (p_.available[s] != 0) {
            cheapest = std::min(cheapest, p_.cost[s]);
            dearest = std::max(dearest, p_.cost[s]);
        }
    // A better plan costs at least the bound and less than the best: so many bars, no fewer
    // or more.
    auto first = static_cast<long long>(std::ceil(bound_ / dearest - kEps));
    // Fewer bars than hold the pieces' length need no LP to be ruled out.
    long long weightSum = 0;
    for (size_t i = 0; i < p_.weight.size(); ++i) weightSum += p_.weight[i] * p_.demand[i];
    std::vector<int> bySize(p_.capacity.size());
    std::iota(bySize.begin(), bySize.end(), 0);
    std::sort(bySize.begin(), bySize.end(),
              [&](int a, int b) { return p_.capacity[a] > p_.capacity[b]; });
    long long room = 0, fewest = 0;
    for (int s : bySize) {
        if (p_.available[s] == 0) continue;
        const long long need = (weightSum - room + p_.capacity[s] - 1) / p_.capacity[s];
        const long long take = p_.available[s] < 0 ? need : std::min<long long>(need, p_.available[s]);
        room += take * p_.capacity[s];
        fewest += take;
        if (room >= weightSum) break;
    }
    first = std::max(first, fewest);
    const auto last = static_cast<long long>(std::ceil(bestCost_ / cheapest - kEps)) - 1;
    std::vector<std::pair<double, long long>> open;
    for (long long bars = first; bars <= last; ++bars) {
        if (Stopped()) return;
        SetResidual(p_.demand, p_.available, bars);
        double z = 0;
        if (!SolveByColumnGeneration(p_.demand, &z)) return;
        const long long total = totals_->AtLeastWithBars(
            static_cast<long long>(std::ceil(z * kTenthsPerMillimetre - 1e-3)), bars);
        if (total < 0) continue;  // no plan of this many bars
        const double least = static_cast<double>(total) / kTenthsPerMillimetre;
        if (least < bestCost_ - kEps) open.push_back({least, bars});
    }
    std::sort(open.begin(), open.end());
    openCounts_ = std::move(open);
    BoundOverOpenCounts();
}

void Optimiser::BoundOverOpenCounts() {
    if (!openCounts_) return;
    std::erase_if(*openCounts_, [&](const auto& open) { return open.first >= bestCost_ - kEps; });
    bound_ = std::max(bound_, openCounts_->empty() ? bestCost_ : openCounts_->front().first);
    Report();
}

void Optimiser::Dive(unsigned variant) {
    std::mt19937 random(variant);
    std::vector<int> demand = p_.demand;
    std::vector<int> available = p_.available;
    std::vector<Bar> fixed;
    double fixedCost = 0;
    for (int step = 0; !Stopped(); ++step) {
        SetResidual(demand, available,
                    countTarget_ >= 0 ? countTarget_ - static_cast<long long>(fixed.size()) : -1);
        double farley = 0;
        if (!SolveByColumnGeneration(demand, &farley)) return;
        if (UsesArtificials(master_, artificials_)) return;
        if (step == 0 && countTarget_ < 0) {
            bound_ = std::max(bound_, RoundUp(farley));
            Report();
        }
        if (best_ && fixedCost + RoundUp(farley) >= bestCost_ - kEps) return;
        const double* x = master_.primalColumnSolution();
        const int columns = static_cast<int>(columns_.size());
        bool fixedAny = false;
        std::vector<std::pair<double, int>> fractional;
        for (int j = 0; j < columns; ++j) {
            double value = x[artificials_ + j];
            if (value <= kEps) continue;
            fractional.push_back({value - std::floor(value + kEps), j});
            int whole = static_cast<int>(std::floor(value + kEps));
            // Odd dives keep one whole pattern per step and let the LP answer to each.
            if (variant % 2 == 1) whole = fixedAny ? 0 : std::min(whole, 1);
            for (int copy = 0; copy < whole; ++copy) fixed.push_back(columns_[j]);
            fixedAny = fixedAny || whole > 0;
            if (whole > 0)
                for (auto [i, count] : columns_[j].items)
                    demand[i] = std::max(0, demand[i] - whole * count);
            if (available[columns_[j].size] >= 0)
                available[columns_[j].size] = std::max(0, available[columns_[j].size] - whole);
            fixedCost += whole * p_.cost[columns_[j].size];
        }
        if (!fixedAny && !fractional.empty()) {
            // Nothing whole to keep: round the most nearly whole pattern up; later dives take
            // one of the next few instead, so that they end somewhere else.
            std::sort(fractional.begin(), fractional.end(), std::greater<>());
            size_t pick = variant == 0 ? 0 : random() % std::min<size_t>(3, fractional.size());
            const Bar& column = columns_[fractional[pick].second];
            fixed.push_back(column);
            for (auto [i, count] : column.items) demand[i] = std::max(0, demand[i] - count);
            if (available[column.size] > 0) --available[column.size];
            fixedCost += p_.cost[column.size];
        }
        if (std::all_of(demand.begin(), demand.end(), [](int d) { return d == 0; })) {
            Offer(fixed);
            return;
        }
        // What the dive has fixed so far, completed by packing, is a plan too; near the end of
        // the dive the exact fill is cheap and finds what packing misses.
        const long long left = std::accumulate(demand.begin(), demand.end(), 0LL);
        for (bool exact : {false, true}) {
            if (exact && left > kExactFillPieces) break;
            std::optional<std::vector<Bar>> rest =
                exact ? FillBestFirst(p_, demand, available, SearchStopped(), work_)
                      : PackDecreasing(p_, demand, available, true);
            if (!rest) continue;
            std::vector<Bar> plan = fixed;
            plan.insert(plan.end(), rest->begin(), rest->end());
            Offer(std::move(plan));
        }
        if (Proven()) return;
    }
}



// One bar fewer than the best plan, again and again while the moves last.
void Optimiser::Repack(long long moves, unsigned seed) {
    while (p_.capacity.size() == 1 && best_ && best_->size() >= 2 && !Proven() && !Stopped()) {
        std::optional<std::vector<Bar>> bars = RepackOnto(p_, *best_, best_->size() - 1, moves, seed++, SearchStopped(), work_);
        if (!bars) return;
        Offer(std::move(*bars));
    }
}


// Price and branch: the integer master over every pattern generated so far, on a share of the
// work left.
void Optimiser::SolveIntegerMaster(double share) {
    SetResidual(p_.demand, p_.available);
    OsiClpSolverInterface solver;
    solver.messageHandler()->setLogLevel(0);
    std::vector<double> upper(master_.columnUpper(), master_.columnUpper() + master_.numberColumns());
    // Artificial columns stay out of an integer plan.
    for (int j = 0; j < artificials_; ++j) upper[j] = 0;
    solver.loadProblem(*master_.matrix(), master_.columnLower(), upper.data(),
                       master_.objective(), master_.rowLower(), master_.rowUpper());
    for (int j = 0; j < solver.getNumCols(); ++j) solver.setInteger(j);
    CbcModel model(solver);
    model.setLogLevel(0);
    model.messageHandler()->setLogLevel(0);
    const long long perNode = 20LL * (solver.getNumRows() + solver.getNumCols());
    model.setMaximumNodes(NodesFor(share, perNode));

    if (best_ && objective_ != CuttingObjective::Price) model.setCutoff(CutoffBelow(bestCost_));
    CbcStopAt handler(options_.cancel, Deadline(kSearchShare));
    model.passInEventHandler(&handler);
    model.branchAndBound();
    work_ += model.getNodeCount() * perNode +
             static_cast<long long>(model.getIterationCount()) *
                 (solver.getNumRows() + solver.getNumCols());
    const double* x = model.bestSolution();
    if (!x) return;
    std::vector<Bar> bars;
    for (size_t j = 0; j < columns_.size(); ++j) {
        int copies = static_cast<int>(std::lround(x[artificials_ + j]));
        for (int copy = 0; copy < copies; ++copy) bars.push_back(columns_[j]);
    }
    Offer(std::move(bars));
}

void Optimiser::StartFromOneSize() {
    std::vector<int> unlimited;
    for (size_t s = 0; s < p_.available.size(); ++s)
        if (p_.available[s] < 0) unlimited.push_back(static_cast<int>(s));
    if (p_.capacity.size() < 2) return;
    for (size_t k = 0; k < unlimited.size() && !Proven() && !Stopped(); ++k) {
        const int s = unlimited[k];
        CuttingRequest one = request_;
        one.stock = {request_.stock[s]};
        CuttingOptions options;
        options.cancel = options_.cancel;
        options.fewestPatterns = false;
        // The work of a run on this size alone, so that its plan is the one that run gives
        // and the mix is never worse; the mixed search keeps its own budget after it.
        options.timeLimitSeconds = kSearchShare * timeLeft_ - Seconds();
        options.workLimit = WorkFor(one, options_);
        const CuttingPlan plan = Optimiser(one, options).Run();
        if (!plan.error.empty()) continue;  // some piece is longer than this size
        std::vector<Bar> bars;
        for (const BarPattern& pattern : plan.patterns) {
            Bar bar{s, {}};
            for (long long piece : pattern.pieces) {
                auto at = std::lower_bound(p_.length.begin(), p_.length.end(), piece, std::greater<>());
                bar.Add(static_cast<int>(at - p_.length.begin()), 1);
            }
            bars.insert(bars.end(), static_cast<size_t>(pattern.count), bar);
        }
        Offer(std::move(bars));
    }
}

void Optimiser::SolveArcFlowModel() {
    ArcFlowInput in;
    for (long long w : p_.weight) in.weight.push_back(w / p_.unit);
    in.demand = p_.demand;
    for (long long c : p_.capacity) in.capacity.push_back(c / p_.unit);
    in.cost = p_.cost;
    in.available = p_.available;
    in.cutoff = best_ ? CutoffBelow(bestCost_) : 1e100;
    in.seconds = kSearchShare * timeLeft_ - Seconds();
    in.cancel = options_.cancel;
    in.workLimit = (workLimit_ - work_) / 2;
    ArcFlowResult result = SolveArcFlow(in);
    work_ += result.work;
    if (!result.built) return;
    const bool found = !result.bars.empty();
    if (found) Offer(std::move(result.bars));
    if (result.closed && best_ && (found || in.cutoff < 1e99))
        bound_ = std::max(bound_, bestCost_);
    else if (result.bound > 0 && result.bound < 1e50)
        bound_ = std::max(bound_, RoundUp(result.bound));
    Report();
}

void Optimiser::SearchOneBarFewer() {
    if (objective_ != CuttingObjective::Bars || p_.capacity.size() != 1 || !best_) return;
    const int fewer = static_cast<int>(best_->size()) - 1;
    if (bound_ < fewer - kEps || (p_.available[0] >= 0 && p_.available[0] < fewer)) return;
    BarCountSearch search;
    search.bars = fewer;
    search.columns = columns_;
    search.columns.insert(search.columns.end(), best_->begin(), best_->end());
    search.workLimit = (workLimit_ - work_) / 2;
    search.stopped = [this] { return ClockStopped(kSearchShare); };
    BarCountResult result = SearchBarCount(p_, search);
    work_ += result.work;
    const bool found = !result.bars.empty();
    if (found) Offer(std::move(result.bars));
    if (result.closed) bound_ = std::max(bound_, static_cast<double>(found ? fewer : fewer + 1));
    Report();
}

// Fewer distinct patterns (saw set-ups) at the same bars and waste: a batch of bars cut alike,
// as many as the demand allows, is fixed at a time as long as the pieces left still pack onto
// the bars left.
void Optimiser::ReducePatterns(std::vector<Bar>& bars) {
    if (p_.capacity.size() != 1 || bars.size() < 2 || !canPrice_) return;
    const size_t n = p_.length.size();
    auto distinct = [](const std::vector<Bar>& plan) {
        return std::set<Bar>(plan.begin(), plan.end()).size();
    };
    // The stock the plan wastes is what it neither cuts into pieces nor returns as remnants,
    // so it wastes no more as long as it returns as much.
    auto remnantsOf = [&](const std::vector<Bar>& plan) {
        long long remnants = 0;
        for (const Bar& bar : plan) {
            long long load = p_.Load(bar), free = p_.capacity[bar.size] - load;
            long long offcut = free > request_.kerf ? free - request_.kerf : 0;
            remnants += offcut - p_.ScrapOf(bar.size, load);
        }
        return remnants;
    };
    const long long remnants = remnantsOf(bars);
    std::vector<int> demand = p_.demand;
    std::vector<Bar> fixed, rest = bars;
    std::vector<double> fill(n);
    for (size_t i = 0; i < n; ++i) fill[i] = static_cast<double>(p_.weight[i] / p_.unit);
    long long moves = kPatternMoves;
    unsigned seed = 1;
    for (bool fixedMore = true; fixedMore && moves > 0 && !ClockStopped(kMergeShare);) {
        fixedMore = false;
        const long long left = static_cast<long long>(bars.size() - fixed.size());
        long long wanted = 0;
        for (size_t i = 0; i < n; ++i) wanted += demand[i] * p_.weight[i];
        const long long free = left * p_.capacity[0] - wanted;
        const int most = *std::max_element(demand.begin(), demand.end());
        for (int copies = static_cast<int>(std::min<long long>(most, left)); copies >= 2;
             --copies) {
            std::vector<int> each(n);
            for (size_t i = 0; i < n; ++i) each[i] = demand[i] / copies;
            double filled = 0;
            std::optional<Bar> bar = PriceBar(p_, 0, fill.data(), each, &filled, work_);
            if (!bar || copies * (p_.capacity[0] - p_.Load(*bar)) > free) continue;
            std::vector<int> after = demand;
            for (auto [i, count] : bar->items) after[i] -= copies * count;
            // What is left of the current packing once those pieces come out is nearly a
            // packing of the rest: re-packing closes it onto the bars left.
            std::vector<Bar> start = rest;
            DropSurplus(p_, start, after);
            const size_t target = static_cast<size_t>(left - copies);
            long long budget = std::min(moves, kRepackMoves / 10);
            moves -= budget;
            std::optional<std::vector<Bar>> packed =
                start.size() <= target
                    ? start
                    : RepackOnto(p_, start, target, budget, seed++, MergeStopped(), work_);
            moves += budget;
            if (!packed) continue;
            std::vector<Bar> next = fixed;
            next.insert(next.end(), copies, *bar);
            std::vector<Bar> plan = next;
            plan.insert(plan.end(), packed->begin(), packed->end());
            if (remnantsOf(plan) < remnants) continue;
            fixed = std::move(next);
            demand = std::move(after);
            rest = std::move(*packed);
            fixedMore = true;
            break;
        }
    }
    std::vector<Bar> plan = fixed;
    plan.insert(plan.end(), rest.begin(), rest.end());
    if (distinct(plan) < distinct(bars) && plan.size() <= bars.size() &&
        remnantsOf(plan) >= remnants)
        bars = std::move(plan);
}

CuttingPlan Optimiser::MakePlan(const std::vector<Bar>& bars) const {
    std::map<Bar, int> grouped;
    for (const Bar& bar : bars) ++grouped[bar];
    CuttingPlan plan;
    for (const auto& [bar, count] : grouped) {
        BarPattern pattern;
        pattern.stockIndex = bar.size;
        pattern.stockLength = request_.stock[bar.size].length;
        pattern.count = count;
        for (auto [i, count] : bar.items)
            pattern.pieces.insert(pattern.pieces.end(), count, p_.length[i]);
        Offcut offcut = OffcutOf(request_, pattern.stockLength, pattern.pieces);
        pattern.remnant = offcut.remnant;
        pattern.scrap = offcut.scrap;
        plan.patterns.push_back(std::move(pattern));
        plan.bars += count;
    }
    std::stable_sort(plan.patterns.begin(), plan.patterns.end(),
                     [](const BarPattern& a, const BarPattern& b) {
                         if (a.stockLength != b.stockLength) return a.stockLength > b.stockLength;
                         if (a.count != b.count) return a.count > b.count;
                         return a.pieces > b.pieces;
                     });
    plan.cost = CostOf(bars);
    return plan;
}

CuttingPlan Optimiser::Run() {
    if (std::string problem = CheckCuttingRequest(request_); !problem.empty()) {
        CuttingPlan plan;
        plan.error = problem;
        return plan;
    }
    Prepare();
    if (p_.length.empty()) {
        CuttingPlan plan;
        plan.provenOptimal = true;
        return plan;
    }
    // A bound every plan respects: stock must hold every piece with its kerf.
    long long weightSum = 0;
    for (size_t i = 0; i < p_.length.size(); ++i) weightSum += p_.weight[i] * p_.demand[i];
    double perUnit = 0;
    for (size_t s = 0; s < p_.capacity.size(); ++s)
        perUnit = s == 0 ? p_.cost[s] / p_.capacity[s]
                         : std::min(perUnit, p_.cost[s] / p_.capacity[s]);
    bound_ = RoundUp(perUnit * static_cast<double>(weightSum));

    for (bool bestFit : {false, true})
        if (std::optional<std::vector<Bar>> bars = PackDecreasing(p_, p_.demand, p_.available, bestFit))
            Offer(std::move(*bars));
    StartFromOneSize();
    Report();

    // Perfect packings, where the volume alone bounds the plan, are often reached by
    // re-packing before any LP is solved; the first run is short, so that a plan the LP
    // proves at once does not wait for it, and more moves follow once the LP is solved.
    Repack(kRepackMoves / 3 + 200 * static_cast<long long>(best_ ? best_->size() : 0), 1);
    if (canPrice_ && !Proven() && !Stopped()) {
        BuildMaster();
        SolveRoot();
        BoundByBarCount();
        Repack(kRepackMoves / 2, 2);
        Dive(0);
        // A dive kept to each number of bars that a better plan may have, most promising first.
        if (openCounts_)
            for (auto [least, bars] : std::vector(*openCounts_)) {
                if (Proven() || Stopped()) break;
                if (least >= bestCost_ - kEps) continue;
                countTarget_ = bars;
                Dive(0);
                countTarget_ = -1;
                BoundOverOpenCounts();
            }
        if (!Proven() && !Stopped())
            if (std::optional<std::vector<Bar>> bars =
                    FillBestFirst(p_, p_.demand, p_.available, SearchStopped(), work_))
                Offer(std::move(*bars));
        if (!Proven() && !Stopped()) SearchOneBarFewer();
        if (!Proven() && !Stopped()) SolveArcFlowModel();
        // Dives that branch differently and re-packing from what they reach, with a short
        // integer master on the growing pool of patterns between them, then the integer master
        // for the rest of the time.
        double repacked = bestCost_;
        for (unsigned variant = 1; !Proven() && !Stopped() && variant <= 30; ++variant) {
            // Every other dive keeps to a number of bars that a better plan may have.
            if (openCounts_ && !openCounts_->empty() && variant % 2 == 1)
                countTarget_ = (*openCounts_)[(variant / 2) % openCounts_->size()].second;
            Dive(variant);
            countTarget_ = -1;
            BoundOverOpenCounts();
            // A plan that re-packing has failed to shorten is taken up again only now and then.
            if (bestCost_ < repacked - kEps || variant % 4 == 0) {
                repacked = bestCost_;
                Repack(kRepackMoves, 3 + variant);
            }
            if (variant % 5 == 0 && !Proven() && !Stopped())
                SolveIntegerMaster(0.1);
        }
        if (!Proven() && !Stopped()) SolveIntegerMaster(1.0);
    }

    CuttingPlan plan;
    if (!best_) {
        plan.error = "原材料数量不够切出全部下料尺寸，请增加原材料根数或长度！";
        plan.seconds = Seconds();
        return plan;
    }
    std::vector<Bar> bars = *best_;
    ReduceScrap(p_, bars, MergeStopped());
    if (options_.fewestPatterns) ReducePatterns(bars);
    plan = MakePlan(bars);
    plan.lowerBound = std::min(bound_, plan.cost);
    plan.provenOptimal = plan.cost <= bound_ + kEps;
    plan.cancelled = !plan.provenOptimal && Stopped();
    plan.seconds = Seconds();
    return plan;
}

}  // namespace

CuttingObjective ObjectiveOf(const CuttingRequest& request) {
    if (!request.stock.empty() &&
        std::all_of(request.stock.begin(), request.stock.end(),
                    [](const StockSize& s) { return s.price > 0; }))
        return CuttingObjective::Price;
    return request.stock.size() > 1 ? CuttingObjective::StockLength : CuttingObjective::Bars;
}

std::string CheckCuttingRequest(const CuttingRequest& request) {
    if (request.stock.empty()) return "请输入原材料长度！";
    if (request.kerf < 0) return "锯口长度不能小于0，请修改后再计算！";
    if (request.trim < 0) return "端头切除不能小于0，请修改后再计算！";
    if (request.minReturn < 0) return "最小交库长不能小于0，请修改后再计算！";
    long long longest = 0;
    for (const StockSize& size : request.stock) {
        if (size.length - request.trim <= 0)
            return "原材料长度" + Millimetres(size.length) + "必须大于端头切除，请修改后再计算！";
        if (size.available < -1) return "原材料根数不能小于0，请修改后再计算！";
        if (size.available != 0) longest = std::max(longest, size.length - request.trim);
    }
    long long pieces = 0;
    for (const PieceDemand& piece : request.pieces) {
        if (piece.quantity <= 0) continue;
        if (piece.length <= 0)
            return "下料尺寸" + Millimetres(piece.length) + "必须大于0，请修改后再计算！";
        if (piece.length > longest)
            return "下料尺寸" + Millimetres(piece.length) + "大于可用的原材料长度" +
                   Millimetres(longest) + "（已减去端头切除），请修改后再计算！";
        pieces += piece.quantity;
    }
    if (pieces > kMaxPieces)
        return "下料总根数" + FormatInt(pieces) + "超过了一次最多能计算的" + FormatInt(kMaxPieces) +
               "根，请分批计算！";
    return {};
}

CuttingPlan OptimiseCutting(const CuttingRequest& request, const CuttingOptions& options) {
    return Optimiser(request, options).Run();
}

Offcut OffcutOf(const CuttingRequest& request, long long stockLength,
                const std::vector<long long>& pieces) {
    if (pieces.empty()) return {};
    long long used = request.trim + request.kerf * static_cast<long long>(pieces.size() - 1);
    for (long long piece : pieces) used += piece;
    long long free = stockLength - used;
    long long offcut = free > request.kerf ? free - request.kerf : 0;
    if (request.minReturn > 0 && offcut >= request.minReturn) return {offcut, 0};
    return {0, offcut};
}

PlanTotals TotalsOf(const CuttingPlan& plan) {
    PlanTotals totals;
    for (const BarPattern& pattern : plan.patterns) {
        totals.stockUsed += pattern.stockLength * pattern.count;
        for (long long piece : pattern.pieces) totals.piecesLength += piece * pattern.count;
        totals.remnants += pattern.remnant * pattern.count;
        totals.scrap += pattern.scrap * pattern.count;
        if (pattern.remnant > 0) totals.remnantCount += pattern.count;
    }
    if (totals.stockUsed > 0)
        totals.utilisation = static_cast<double>(totals.piecesLength) / totals.stockUsed;
    return totals;
}

}  // namespace kandrel
