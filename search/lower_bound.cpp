/*
 * Alternates a minimum 1-tree of the whole graph with an ascent on a sparse graph chosen from that
 * tree, both working on the shared penalties pi, and keeps the largest bound.
 */
#include "lower_bound.h"

#include "dense_one_tree.h"
#include "distance_matrix.h"
#include "held_karp_ascent.h"
#include "neighbour_graph.h"
#include "ordered_math.h"
#include "search_graph.h"
#include "search_space.h"

#include <cmath>
#include <limits>
#include <vector>

namespace kestro::search {

double LowerBound::of(const double* distances, std::int32_t nodeCount, const FixedEnds& ends) {
    const DistanceMatrix matrix(distances, nodeCount);
    if (nodeCount < 2) {
        return 0.0;
    }
    const SearchGraph graph(matrix, matrix.isSymmetric(), ends);
    std::vector<double> pi(static_cast<std::size_t>(graph.size()));
    DenseOneTree tree(graph);
    double bound = -std::numeric_limits<double>::infinity();
    for (std::int32_t round = 0; round <= rounds; round++) {
        const NeighbourGraph neighbours =
            NeighbourGraph::of(graph, tree, SearchSpace::neighbours, pi.data());
        bound = maximum(bound, tree.lowerBound(pi.data()));
        // The loop runs rounds + 1 times: with 4 rounds it builds five trees and ascends four
        // times, so the last penalties are weighed too.
        if (round < rounds) {
            HeldKarpAscent::ascend(graph, neighbours, pi.data(), steps, patience);
        }
    }
    return matrix.sumsWholeNumbersExactly() ? std::ceil(bound) : bound;
}

} // namespace kestro::search
