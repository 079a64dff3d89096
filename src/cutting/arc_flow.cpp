// The arc-flow model: nodes are loads, an item arc adds one piece, loss arcs run from each
// node to the next, and a bar of a size leaves the graph at the node of that size's room.
#include "cutting/arc_flow.h"

#include <CbcHeuristic.hpp>
#include <CbcModel.hpp>
#include <CglGomory.hpp>
#include <CoinPackedMatrix.hpp>
#include <OsiClpSolverInterface.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

#include "cutting/cbc_stop.h"

namespace kandrel {

namespace {

struct Arc {
    int tail, head;  // node rows
    int item;        // -1: a loss arc
};


}  // namespace

ArcFlowResult SolveArcFlow(const ArcFlowInput& in) {
    ArcFlowResult result;
    const int n = static_cast<int>(in.weight.size());
    const int sizes = static_cast<int>(in.capacity.size());
    long long room = 0;
    for (int s = 0; s < sizes; ++s)
        if (in.available[s] != 0) room = std::max(room, in.capacity[s]);
    if (n == 0 || room <= 0 || room > 4 * in.maxArcs) return result;

    // Pieces go onto a bar longest first, at most the demand of one length in a row, so each
    // packing has exactly one path and the graph stays small.
    std::vector<int> steps(static_cast<size_t>(room + 1), -1);
    steps[0] = 0;
    std::vector<std::pair<long long, long long>> itemArcs;  // (tail load, item)
    std::vector<int> arcItem;
    for (int i = 0; i < n; ++i) {
        const long long w = in.weight[i];
        for (long long a = 0; a + w <= room; ++a) {
            if (steps[a] < 0 || steps[a] >= in.demand[i]) continue;
            itemArcs.push_back({a, i});
            int& next = steps[a + w];
            if (next < 0 || next > steps[a] + 1) next = steps[a] + 1;
            if (static_cast<long long>(itemArcs.size()) > in.maxArcs) return result;
        }
        for (int& s : steps)
            if (s > 0) s = 0;
    }
    // Node rows: every reached load and the room of every size.
    std::vector<int> row(static_cast<size_t>(room + 1), -1);
    for (int s = 0; s < sizes; ++s)
        if (in.available[s] != 0) steps[in.capacity[s]] = 0;
    std::vector<long long> loads;
    for (long long a = 0; a <= room; ++a)
        if (steps[a] >= 0) {
            row[a] = static_cast<int>(loads.size());
            loads.push_back(a);
        }
    const int nodes = static_cast<int>(loads.size());
    std::vector<Arc> arcs;
    arcs.reserve(itemArcs.size() + loads.size());
    for (auto [tail, item] : itemArcs)
        arcs.push_back({row[tail], row[tail + in.weight[item]], static_cast<int>(item)});
    for (int k = 0; k + 1 < nodes; ++k) arcs.push_back({k, k + 1, -1});
    result.arcs = static_cast<long long>(arcs.size());

    // Rows: flow kept at each node (in - out - leaving = 0; at the empty bar out = all bars),
    // then the demand of each length.
    const int columns = static_cast<int>(arcs.size()) + sizes;
    std::vector<CoinBigIndex> starts{0};
    std::vector<int> indices;
    std::vector<double> values, lower(columns, 0), upper(columns, COIN_DBL_MAX),
        objective(columns, 0);
    for (const Arc& arc : arcs) {
        indices.insert(indices.end(), {arc.tail, arc.head});
        values.insert(values.end(), {-1, 1});
        if (arc.item >= 0) {
            indices.push_back(nodes + arc.item);
            values.push_back(1);
        }
        starts.push_back(static_cast<CoinBigIndex>(indices.size()));
    }
    for (int s = 0; s < sizes; ++s) {
        const int column = static_cast<int>(arcs.size()) + s;
        objective[column] = in.cost[s];
        if (in.available[s] == 0) {
            upper[column] = 0;
        } else {
            if (in.available[s] > 0) upper[column] = in.available[s];
            indices.insert(indices.end(), {0, row[in.capacity[s]]});
            values.insert(values.end(), {1, -1});
        }
        starts.push_back(static_cast<CoinBigIndex>(indices.size()));
    }
    std::vector<double> rowLower(nodes + n, 0), rowUpper(nodes + n, 0);
    for (int i = 0; i < n; ++i) {
        rowLower[nodes + i] = in.demand[i];
        rowUpper[nodes + i] = COIN_DBL_MAX;
    }
    std::vector<int> lengths(columns);
    for (int j = 0; j < columns; ++j) lengths[j] = starts[j + 1] - starts[j];
    CoinPackedMatrix matrix(true, nodes + n, columns, starts.back(), values.data(),
                            indices.data(), starts.data(), lengths.data());

    OsiClpSolverInterface solver;
    solver.messageHandler()->setLogLevel(0);
    solver.loadProblem(matrix, lower.data(), upper.data(), objective.data(), rowLower.data(),
                       rowUpper.data());
    for (int j = 0; j < columns; ++j) solver.setInteger(j);
    // The root LP of a large graph is highly degenerate and the dual simplex can stall on it
    // for minutes before CBC looks at any limit: it gets half the work, or the model is left.
    const long long size = nodes + n + columns;
    const int iterations = static_cast<int>(std::clamp(
        static_cast<double>(in.workLimit) / 2 / static_cast<double>(size), 1000.0, 1e6));
    solver.setIntParam(OsiMaxNumIteration, iterations);
    solver.initialSolve();
    result.work = static_cast<long long>(solver.getIterationCount()) * size;
    if (!solver.isProvenOptimal()) return result;
    solver.setIntParam(OsiMaxNumIteration, std::numeric_limits<int>::max());
    result.built = true;

    CbcModel model(solver);
    model.setLogLevel(0);
    model.messageHandler()->setLogLevel(0);
    CglGomory gomory;
    model.addCutGenerator(&gomory, -1, "Gomory");
    // Cut passes at the root are not bounded by the node limit: a few keep the search in hand.
    model.setMaximumCutPassesAtRoot(5);
    CbcRounding rounding(model);
    model.addHeuristic(&rounding);
    // The work limit, not the clock, ends the search on a busy machine as on a quiet one.
    const long long perNode = 20LL * (nodes + n + columns);
    model.setMaximumNodes(static_cast<int>(
        std::clamp(static_cast<double>(in.workLimit) / static_cast<double>(perNode), 10.0, 1e6)));

    if (in.cutoff < 1e99) model.setCutoff(in.cutoff);
    // The root's LP and cut passes run before CBC asks the event handler anything: its own
    // clock bounds them on a large graph.
    model.setMaximumSeconds(std::max(0.05, in.seconds));
    CbcStopAt handler(in.cancel, std::chrono::steady_clock::now() +
                                     std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                         std::chrono::duration<double>(std::max(0.0, in.seconds))));
    model.passInEventHandler(&handler);
    model.branchAndBound();
    result.work += model.getNodeCount() * perNode +
                  static_cast<long long>(model.getIterationCount()) * (nodes + n + columns);

    result.closed = model.isProvenOptimal() || model.isProvenInfeasible();
    result.bound = model.getBestPossibleObjValue();
    const double* x = model.bestSolution();
    if (!x) {
        if (result.closed) result.bound = in.cutoff;
        return result;
    }
    // Each bar is a path back from the node where it leaves to the empty bar.
    std::vector<long long> flow(arcs.size());
    for (size_t a = 0; a < arcs.size(); ++a) flow[a] = std::llround(x[a]);
    std::vector<std::vector<int>> into(static_cast<size_t>(nodes));
    for (size_t a = 0; a < arcs.size(); ++a)
        if (flow[a] > 0) into[arcs[a].head].push_back(static_cast<int>(a));
    for (int s = 0; s < sizes; ++s) {
        long long bars = in.available[s] == 0 ? 0 : std::llround(x[arcs.size() + s]);
        for (; bars > 0; --bars) {
            PackedBar bar{s, {}};
            for (int node = row[in.capacity[s]]; node != 0;) {
                std::vector<int>& arcsIn = into[node];
                while (!arcsIn.empty() && flow[arcsIn.back()] == 0) arcsIn.pop_back();
                if (arcsIn.empty()) return result;  // not a flow: leave the plan to others
                const Arc& arc = arcs[arcsIn.back()];
                --flow[arcsIn.back()];
                if (arc.item >= 0) bar.Add(arc.item, 1);
                node = arc.tail;
            }
            result.bars.push_back(std::move(bar));
        }
    }
    if (result.closed) result.bound = model.getObjValue();
    return result;
}

}  // namespace kandrel
