/*
 * Builds a search's graph and its candidate sets once, in the constructor: one penalty array
 * passes through the neighbour graph, the ascent and the candidate choice in that order.
 */
#include "search_space.h"

#include "dense_one_tree.h"
#include "held_karp_ascent.h"
#include "neighbour_graph.h"

#include <algorithm>
#include <vector>

namespace kestro::search {

namespace {

// The work is divided by the size in whole numbers, then clamped: size 1000 gives 300, cut to 200;
// size 3000 gives 100; size 10000 gives 30, raised to 50.
std::int32_t ascentSteps(std::int32_t size) {
    return std::max(SearchSpace::fewestSteps,
                    std::min(SearchSpace::mostSteps, SearchSpace::ascentWork / size));
}

// The candidates of the graph's nodes, by the penalties of a Held–Karp ascent.
CandidateSet candidatesOf(const SearchGraph& graph, std::int32_t pathNodes) {
    if (pathNodes < 2) {
        return CandidateSet::none(graph.size());
    }
    std::vector<double> penalties(static_cast<std::size_t>(graph.size()));
    double* pi = penalties.data();
    DenseOneTree tree(graph);
    const NeighbourGraph neighbours = NeighbourGraph::of(graph, tree, SearchSpace::neighbours, pi);
    HeldKarpAscent::ascend(graph, neighbours, pi, ascentSteps(graph.size()), SearchSpace::patience);
    return CandidateSet::of(graph, neighbours, pi,
                            graph.isDoubled() ? SearchSpace::asymmetricCandidates
                                              : SearchSpace::symmetricCandidates);
}

} // namespace

// Members initialise in declaration order, so distances must stay declared before searchGraph, and
// searchGraph before candidateSet.
SearchSpace::SearchSpace(const DistanceMatrix& matrix, const FixedEnds& ends)
    : distances(matrix), fixedEnds(ends), searchGraph(distances, distances.isSymmetric(), ends),
      candidateSet(candidatesOf(searchGraph, distances.nodeCount())) {}

} // namespace kestro::search
