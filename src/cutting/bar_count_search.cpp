// Depth-first branch-and-price over the arc flows of bars that waste little enough.
#include "cutting/bar_count_search.h"

#include <ClpSimplex.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <map>
#include <set>

namespace kandrel {

namespace {

// Tolerance for a flow counting as whole and for comparing the Lagrangian bound with the bar
// count.
constexpr double kEps = 1e-6;
// Marks a load the pricing cannot reach, or an arc it must not use.
constexpr double kNone = -std::numeric_limits<double>::infinity();
// The pricing table keeps one choice per (length, load): two bytes each.
constexpr long long kMaxCells = 8'000'000;
// Once the pool grows past this, SolveNode gives up (Stopped), so the result is not closed.
constexpr size_t kMaxColumns = 40000;
// New columns per pricing round, one per load the bar ends at.
constexpr int kColumnsPerRound = 8;

// How many bars lay a piece at a load, as the branches bound it; hi 0 keeps the arc out.
struct ArcBounds {
    // Default bounds mean the arc is unrestricted; only arcs whose bounds differ from these stay
    // in bounds_.
    int lo = 0, hi = INT_MAX;
    // Only bounds with lo > 0 or a finite positive hi get a row; hi 0 is enforced through column
    // upper bounds instead.
    int row = -1;  // master row, when the bounds need one
    bool operator==(const ArcBounds&) const = default;
};

// Holds one branch-and-price run: columns_, arcs_, lpColumn_ and blocked_ are parallel per
// pattern, and lp_ holds, after the n_ demand rows, one row per bounded arc in branching order.
class Search {
  public:
    Search(const PackingProblem& p, const BarCountSearch& s);
    BarCountResult Run();

  private:
    enum class Node { Pruned, Found, Branch, Stopped };
    // Packs an arc (piece item laid at load) into one number, read back as key / n_ for the load
    // and key % n_ for the piece; with n_ = 3, piece 2 at load 5 gives 17.
    long long Key(long long load, int item) const { return load * n_ + item; }
    std::vector<long long> ArcsOf(const PackedBar& bar) const;
    // Binary search works because ArcsOf returns each column's keys in ascending order.
    bool Uses(size_t column, long long key) const {
        return std::binary_search(arcs_[column].begin(), arcs_[column].end(), key);
    }
    void AddColumn(const PackedBar& bar);
    void SetBounds(long long key, const ArcBounds& to);
    bool OutOfBudget() const { return work_ >= search_.workLimit || (search_.stopped && search_.stopped()); }
    // The best bars at these duals by the load they end at: (reduced cost, bar).
    std::vector<std::pair<double, PackedBar>> Price(const double* duals, double* bound);
    Node SolveNode();
    // True when the search is over: a plan was found or the budget ran out.
    bool Explore();
    bool PlanFromFlows(const std::map<long long, double>& flows);

    const PackingProblem& p_;
    const BarCountSearch& search_;
    int n_ = 0;
    // leastLoad_ is the least load a bar of a k-bar plan can have; room_ is a bar's room in units.
    long long room_ = 0, leastLoad_ = 0;
    std::vector<long long> weight_;
    double penalty_ = 0;

    ClpSimplex lp_;
    std::vector<PackedBar> columns_;
    std::vector<std::vector<long long>> arcs_;
    // lpColumn_ maps a pattern to its LP column, which differs from its index once slack columns
    // for branching rows sit between patterns; blocked_ counts the arcs with hi 0 a pattern uses.
    std::vector<int> lpColumn_, blocked_;
    std::set<PackedBar> known_;
    std::map<long long, ArcBounds> bounds_;
    // For piece i and load a: how many copies of i, in one run, the best path laid to end at a; 0
    // means i was skipped there.
    std::vector<unsigned short> choice_;

    long long work_ = 0, nodes_ = 0;
    bool stopped_ = false;
    // Set by SolveNode on a Branch result and read by Explore to make the two children.
    long long branchKey_ = -1;
    double branchFlow_ = 0;
    std::vector<PackedBar> plan_;
};

Search::Search(const PackingProblem& p, const BarCountSearch& s) : p_(p), search_(s) {
    n_ = static_cast<int>(p.weight.size());
    // Integer division: capacity and weights are taken in units of p.unit.
    room_ = p.capacity[s.size] / p.unit;
    for (long long w : p.weight) weight_.push_back(w / p.unit);
}

std::vector<long long> Search::ArcsOf(const PackedBar& bar) const {
    std::vector<long long> arcs;
    long long load = 0;
    for (auto [i, count] : bar.items)
        for (int c = 0; c < count; ++c) {
            arcs.push_back(Key(load, i));
            load += weight_[i];
        }
    return arcs;  // loads rise along the bar, so the keys are sorted
}

void Search::AddColumn(const PackedBar& bar) {
    // A bar already in the pool is not added twice, so pricing may offer known bars without harm.
    if (!known_.insert(bar).second) return;
    const size_t column = columns_.size();
    columns_.push_back(bar);
    arcs_.push_back(ArcsOf(bar));
    std::vector<int> rows;
    std::vector<double> values;
    for (auto [i, count] : bar.items) {
        rows.push_back(i);
        values.push_back(count);
    }
    int blocked = 0;
    // Each arc the bar uses adds a 1 to that arc's branching row; loads strictly rise along a bar,
    // so one bar never uses an arc twice.
    for (long long key : arcs_[column]) {
        auto at = bounds_.find(key);
        if (at == bounds_.end()) continue;
        if (at->second.hi == 0) ++blocked;
        if (at->second.row >= 0) {
            rows.push_back(at->second.row);
            values.push_back(1);
        }
    }
    blocked_.push_back(blocked);
    lpColumn_.push_back(lp_.numberColumns());
    // Every bar costs 1, so the LP value counts bars; a bar using any forbidden arc is capped at
    // 0.
    lp_.addColumn(static_cast<int>(rows.size()), rows.data(), values.data(), 0,
                  blocked ? 0.0 : COIN_DBL_MAX, 1.0);
}

void Search::SetBounds(long long key, const ArcBounds& to) {
    ArcBounds& now = bounds_[key];
    const bool wasOut = now.hi == 0, isOut = to.hi == 0;
    // Column caps change only when the arc crosses into or out of being forbidden.
    if (wasOut != isOut)
        for (size_t j = 0; j < columns_.size(); ++j)
            if (Uses(j, key)) {
                blocked_[j] += isOut ? 1 : -1;
                lp_.setColumnUpper(lpColumn_[j], blocked_[j] ? 0.0 : COIN_DBL_MAX);
            }
    int row = now.row;
    const bool needsRow = to.lo > 0 || (to.hi > 0 && to.hi < INT_MAX);
    if (row < 0 && needsRow) {
        // A row for the arc's flow, and a dear slack that keeps the master feasible.
        std::vector<int> columns;
        for (size_t j = 0; j < columns_.size(); ++j)
            if (Uses(j, key)) columns.push_back(lpColumn_[j]);
        std::vector<double> ones(columns.size(), 1.0);
        row = lp_.numberRows();
        lp_.addRow(static_cast<int>(columns.size()), columns.data(), ones.data(), -COIN_DBL_MAX,
                   COIN_DBL_MAX);
        double one = 1;
        lp_.addColumn(1, &row, &one, 0, COIN_DBL_MAX, penalty_);
    } else if (row >= 0 && to.row < 0 && !needsRow) {
        // Branches undo in the order they were made: the row is the last one.
        lp_.deleteRows(1, &row);
        row = -1;
    }
    if (row >= 0) {
        lp_.setRowLower(row, to.lo > 0 ? to.lo : -COIN_DBL_MAX);
        lp_.setRowUpper(row, to.hi < INT_MAX ? to.hi : COIN_DBL_MAX);
    }
    now = {to.lo, to.hi, row};
    // Dropping default entries keeps Price and AddColumn from treating the arc as bounded.
    if (now == ArcBounds{}) bounds_.erase(key);
}

// Returns at most kColumnsPerRound bars with negative reduced cost, and in *bound a Lagrangian
// lower bound on the bars any plan at this node needs.
std::vector<std::pair<double, PackedBar>> Search::Price(const double* duals, double* bound) {
    // Duals of the wrong sign (solver noise) count as zero, so that the bound stays valid.
    std::vector<std::vector<double>> arcValue(static_cast<size_t>(n_));
    double lagrange = 0;
    // The Lagrangian constant starts as the demand times the demand duals.
    for (int i = 0; i < n_; ++i) lagrange += p_.demand[i] * duals[i];
    for (auto& [key, b] : bounds_) {
        std::vector<double>& values = arcValue[key % n_];
        if (values.empty()) values.assign(static_cast<size_t>(room_ + 1), 0.0);
        if (b.hi == 0) {
            values[key / n_] = kNone;
            continue;
        }
        double mu = duals[b.row];
        // A bound row with only an upper bound should have a nonpositive dual and one with only a
        // lower bound a nonnegative dual; the other sign is zeroed and its constant term uses lo
        // or the finite hi.
        if (mu > 0 && b.lo == 0) mu = 0;
        if (mu < 0 && b.hi == INT_MAX) mu = 0;
        lagrange += mu > 0 ? mu * b.lo : mu * (b.hi == INT_MAX ? 0 : b.hi);
        values[key / n_] = mu;
    }
    // Longest piece first, each length in one run: one path per bar.
    const size_t width = static_cast<size_t>(room_ + 1);
    // Dynamic programme over pieces in order: best[a] is the greatest dual value of a path
    // reaching load a with the pieces before i.
    choice_.assign(static_cast<size_t>(n_) * width, 0);
    std::vector<double> best(width, kNone), next;
    best[0] = 0;
    work_ += static_cast<long long>(n_) * static_cast<long long>(width);
    for (int i = 0; i < n_; ++i) {
        // Starting next from best keeps the choice of laying none of piece i.
        next = best;
        const long long w = weight_[i];
        // A run lays no more copies than demanded or than fit in the room.
        const int most = static_cast<int>(std::min<long long>(p_.demand[i], room_ / w));
        const double* adjust = arcValue[i].empty() ? nullptr : arcValue[i].data();
        unsigned short* took = &choice_[static_cast<size_t>(i) * width];
        for (long long a = 0; a + w <= room_; ++a) {
            if (best[a] == kNone) continue;
            double value = best[a];
            long long load = a;
            for (int t = 1; t <= most && load + w <= room_; ++t) {
                if (adjust) {
                    // A run stops at the first forbidden arc; each copy adds its arc's dual at the
                    // load it starts from, then the piece's demand dual.
                    if (adjust[load] == kNone) break;
                    value += adjust[load];
                }
                value += duals[i];
                load += w;
                ++work_;
                if (value > next[load] + 1e-12) {
                    next[load] = value;
                    took[load] = static_cast<unsigned short>(t);
                }
            }
        }
        best.swap(next);
    }
    std::vector<std::pair<double, long long>> ends;  // (reduced cost, load)
    double least = 0;
    // Loads below leastLoad_ waste more than a k-bar plan allows, so those bars are never offered.
    for (long long load = std::max(1LL, leastLoad_); load <= room_; ++load)
        if (best[load] != kNone) {
            // A bar costs 1 in the master, so its reduced cost is 1 less its dual value.
            const double reduced = 1 - best[load];
            least = std::min(least, reduced);
            ends.push_back({reduced, load});
        }
    // Every bar of a plan of k bars costs at least its reduced cost over the duals.
    *bound = lagrange + static_cast<double>(search_.bars) * least;
    std::sort(ends.begin(), ends.end());
    std::vector<std::pair<double, PackedBar>> bars;
    for (auto [reduced, end] : ends) {
        if (reduced >= -1e-9 || static_cast<int>(bars.size()) >= kColumnsPerRound) break;
        PackedBar bar{search_.size, {}};
        long long load = end;
        // Backtracks from the last piece down: the run length stored at the current load tells how
        // much of piece i to take off.
        for (int i = n_; i-- > 0;) {
            const int t = choice_[static_cast<size_t>(i) * width + static_cast<size_t>(load)];
            if (t > 0) {
                bar.Add(i, t);
                load -= t * weight_[i];
            }
        }
        bars.push_back({reduced, std::move(bar)});
    }
    return bars;
}

Search::Node Search::SolveNode() {
    for (int round = 0;; ++round) {
        // After a bound change the old basis is dual feasible, so dual simplex goes first; rounds
        // after new columns use primal.
        if (round == 0)
            lp_.dual();
        else
            lp_.primal();
        if (lp_.status() != 0) lp_.initialSolve();
        work_ += static_cast<long long>(lp_.numberIterations()) *
                 (lp_.numberRows() + lp_.numberColumns());
        if (lp_.status() != 0) return Node::Stopped;
        double bound = 0;
        std::vector<std::pair<double, PackedBar>> priced = Price(lp_.dualRowSolution(), &bound);
        // The bound above k proves this subtree holds no plan of k bars.
        if (bound > search_.bars + kEps) return Node::Pruned;
        bool added = false;
        for (auto& [reduced, bar] : priced)
            if (!known_.contains(bar)) {
                AddColumn(bar);
                added = true;
            }
        if (!added) break;
        if (columns_.size() > kMaxColumns || OutOfBudget()) return Node::Stopped;
    }
    // Arc flows of the LP; where all are whole, they are a plan.
    const double* x = lp_.primalColumnSolution();
    std::map<long long, double> flows;
    for (size_t j = 0; j < columns_.size(); ++j) {
        const double value = x[lpColumn_[j]];
        if (value > 1e-9)
            for (long long key : arcs_[j]) flows[key] += value;
    }
    branchKey_ = -1;
    // Picks the fractional arc flow nearest one half; on ties the smallest key wins, since the map
    // iterates in key order.
    double closest = 1;
    for (auto [key, flow] : flows) {
        const double fraction = flow - std::floor(flow);
        if (fraction < kEps || fraction > 1 - kEps) continue;
        const double distance = std::abs(fraction - 0.5);
        if (distance < closest - 1e-9) {
            closest = distance;
            branchKey_ = key;
            branchFlow_ = flow;
        }
    }
    if (branchKey_ >= 0) return Node::Branch;
    // Whole flows that do not split into a valid plan end the search as Stopped, not Pruned, so
    // the result is not claimed closed.
    return PlanFromFlows(flows) ? Node::Found : Node::Stopped;
}

// Each walk starts at load 0 and follows the first arc leaving the current load that still has
// flow, until no arc leaves; e.g. flows 2 on (0, piece 0) and 2 on (w0, piece 1) give two bars of
// pieces 0 and 1.
bool Search::PlanFromFlows(const std::map<long long, double>& flows) {
    // Whole flows split into paths from the empty bar: each path is a bar.
    std::map<long long, std::vector<std::pair<int, long long>>> out;  // load: (piece, flow)
    for (auto [key, flow] : flows)
        if (long long whole = std::llround(flow); whole > 0)
            out[key / n_].push_back({static_cast<int>(key % n_), whole});
    std::vector<PackedBar> bars;
    std::vector<long long> cut(static_cast<size_t>(n_), 0);
    for (;;) {
        PackedBar bar{search_.size, {}};
        long long load = 0;
        for (;;) {
            auto at = out.find(load);
            if (at == out.end()) break;
            auto arc = std::find_if(at->second.begin(), at->second.end(),
                                    [](const auto& a) { return a.second > 0; });
            if (arc == at->second.end()) break;
            --arc->second;
            bar.Add(arc->first, 1);
            ++cut[arc->first];
            load += weight_[arc->first];
        }
        if (bar.Empty()) break;
        // A path running past the room means the flow does not decompose into bars.
        if (load > room_) return false;
        bars.push_back(std::move(bar));
    }
    if (static_cast<long long>(bars.size()) > search_.bars) return false;
    for (int i = 0; i < n_; ++i)
        if (cut[i] < p_.demand[i]) return false;
    plan_ = std::move(bars);
    return true;
}

// Depth-first: returns true as soon as a plan is found or the budget is spent, so no sibling is
// tried after that.
bool Search::Explore() {
    if (OutOfBudget()) {
        stopped_ = true;
        return true;
    }
    ++nodes_;
    switch (SolveNode()) {
        case Node::Pruned:
            return false;
        case Node::Found:
            return true;
        case Node::Stopped:
            stopped_ = true;
            return true;
        case Node::Branch:
            break;
    }
    const long long key = branchKey_;
    const double flow = branchFlow_;
    auto at = bounds_.find(key);
    const ArcBounds before = at == bounds_.end() ? ArcBounds{} : at->second;
    // More bars on the arc first: plans lie that way more often than not.
    for (bool up : {true, false}) {
        // Children start from the arc's current bounds; e.g. flow 2.4 gives lo 3 on the up branch
        // and hi 2 on the down one.
        ArcBounds child = before;
        if (up)
            child.lo = static_cast<int>(std::ceil(flow));
        else
            child.hi = static_cast<int>(std::floor(flow));
        SetBounds(key, child);
        const bool over = Explore();
        // Restoring before returning undoes the branches in reverse order, which SetBounds' row
        // deletion relies on.
        SetBounds(key, before);
        if (over) return true;
    }
    return false;
}

BarCountResult Search::Run() {
    BarCountResult result;
    long long pieces = 0;
    for (int i = 0; i < n_; ++i) pieces += p_.demand[i] * weight_[i];
    // A k-bar plan wastes exactly k times the room less the pieces' units; negative waste means no
    // plan of k bars exists.
    const long long waste = search_.bars * room_ - pieces;
    if (waste < 0) {
        result.closed = true;  // the pieces do not fit on so few bars
        return result;
    }
    // Too large a pricing table gives up without a plan and not closed.
    if (static_cast<long long>(n_) * (room_ + 1) > kMaxCells) return result;
    // A bar of a plan of k bars wastes no more than the whole plan.
    leastLoad_ = room_ - waste;
    // Dearer than any plan of k bars, whose bars cost 1 each.
    penalty_ = 1e4 * (1 + search_.bars);

    lp_.setLogLevel(0);
    lp_.resize(n_, 0);
    for (int i = 0; i < n_; ++i) {
        // Demand rows are equalities, so the master cuts every piece exactly once.
        lp_.setRowLower(i, p_.demand[i]);
        lp_.setRowUpper(i, p_.demand[i]);
        double one = 1;
        lp_.addColumn(1, &i, &one, 0, COIN_DBL_MAX, penalty_);
    }
    for (PackedBar bar : search_.columns) {
        if (bar.size != search_.size) continue;
        // Seed patterns are copies, clipped to the demand and kept only if their load lies in
        // [leastLoad_, room_].
        for (auto& [i, count] : bar.items) count = std::min(count, p_.demand[i]);
        long long load = 0;
        for (auto [i, count] : bar.items) load += count * weight_[i];
        if (load >= leastLoad_ && load <= room_ && !bar.Empty()) AddColumn(bar);
    }
    Explore();
    result.work = work_;
    result.nodes = nodes_;
    // A search that ended without stopping is closed: bars holds a plan, or, empty, proves there
    // is none of k bars.
    result.closed = !stopped_;
    result.bars = std::move(plan_);
    return result;
}

}  // namespace

BarCountResult SearchBarCount(const PackingProblem& problem, const BarCountSearch& search) {
    return Search(problem, search).Run();
}

}  // namespace kandrel
