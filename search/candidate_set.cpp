/*
 * Builds each node's short candidate list, either by ranking its neighbours by nearness to a
 * 1-tree or by collecting the edges of given tours. Lists share flat arrays, one row of fixed
 * width per node, filled from the front with a separate count of used slots. The ranking keeps its
 * rows ordered while inserting; the tour variant appends distinct neighbours first and sorts each
 * row at the end.
 */
#include "candidate_set.h"

#include "neighbour_graph.h"
#include "ordered_math.h"
#include "path_maxima.h"
#include "sparse_one_tree.h"

namespace kestro::search {

namespace {

// Whether a candidate of nearness alpha, edge cost cost and node node goes before another.
bool before(double alpha, double cost, std::int32_t node, double otherAlpha, double otherCost,
            std::int32_t otherNode) {
    if (alpha != otherAlpha) {
        return alpha < otherAlpha;
    }
    if (cost != otherCost) {
        return cost < otherCost;
    }
    // The node number settles full ties, so the result does not depend on the order in which
    // neighbours are listed.
    return node < otherNode;
}

} // namespace

CandidateSet::CandidateSet(std::int32_t size, std::int32_t width)
    : width(static_cast<std::size_t>(width)),
      nodes(static_cast<std::size_t>(size) * static_cast<std::size_t>(width)),
      costs(static_cast<std::size_t>(size) * static_cast<std::size_t>(width)),
      counts(static_cast<std::size_t>(size)) {}

CandidateSet CandidateSet::of(const SearchGraph& graph, const NeighbourGraph& neighbours,
                              const double* pi, std::int32_t width) {
    const std::int32_t size = graph.size();
    SparseOneTree tree(graph, neighbours);
    // The tree has to be built before the maxima are constructed from it, and with the same pi.
    tree.build(pi);
    const PathMaxima maxima(graph, tree, pi, size);
    CandidateSet set(size, width);
    // Scratch rows reused for every node; only their first count entries belong to the current
    // one.
    std::vector<double> nearness(static_cast<std::size_t>(width));
    std::vector<double> treeCosts(static_cast<std::size_t>(width));
    for (std::int32_t u = 0; u < size; u++) {
        std::int32_t count = 0;
        std::int32_t* nodes = set.nodes.data() + set.at(u, 0);
        for (std::int32_t e = neighbours.firstEdge(u); e < neighbours.endEdge(u); e++) {
            const std::int32_t v = neighbours.target(e);
            const double c = neighbours.cost(e);
            if (c == SearchGraph::fixedCost || c == SearchGraph::forbiddenCost) {
                continue;
            }
            // Both end nodes' penalties are added because the tree was built under pi, so the edge
            // must be priced on the same scale.
            const double alpha = maxima.nearness(u, v, c + pi[u] + pi[v]);
            std::int32_t k;
            // While there is room a new slot opens at the end. In a full list the newcomer must
            // beat the last entry, which then drops out.
            if (count < width) {
                k = count++;
            } else if (before(alpha, c, v, nearness[width - 1], treeCosts[width - 1],
                              nodes[width - 1])) {
                k = width - 1;
            } else {
                continue;
            }
            // Shifts worse entries back to open the right slot. With width 3 and nearness 0, 2, 5,
            // a newcomer of 1 displaces the 5, moves the 2 to slot 2 and lands in slot 1.
            while (k > 0 && before(alpha, c, v, nearness[k - 1], treeCosts[k - 1], nodes[k - 1])) {
                nearness[k] = nearness[k - 1];
                treeCosts[k] = treeCosts[k - 1];
                nodes[k] = nodes[k - 1];
                k--;
            }
            nearness[k] = alpha;
            treeCosts[k] = c;
            nodes[k] = v;
        }
        set.counts[static_cast<std::size_t>(u)] = count;
        for (std::int32_t k = 0; k < count; k++) {
            // The stored cost comes from the graph and carries no penalties; treeCosts served only
            // to break ties.
            set.costs[set.at(u, k)] = graph.cost(u, nodes[k]);
        }
    }
    return set;
}

CandidateSet CandidateSet::ofTours(const SearchGraph& graph,
                                   const std::vector<std::vector<std::int32_t>>& tours) {
    const std::int32_t size = graph.size();
    // A node has at most two neighbours in each tour, so two slots per tour suffice; addDistinct()
    // does no capacity check and relies on this.
    CandidateSet set(size, static_cast<std::int32_t>(2 * tours.size()));
    for (const std::vector<std::int32_t>& tour : tours) {
        for (std::int32_t k = 0; k < size; k++) {
            const std::int32_t u = tour[static_cast<std::size_t>(k)];
            // The remainder closes the tour: with 5 nodes, k = 4 pairs the last node with the
            // first.
            const std::int32_t v = tour[static_cast<std::size_t>((k + 1) % size)];
            if (!graph.isFixed(u, v)) {
                set.addDistinct(u, v, graph.cost(u, v));
                // The edge is entered at both ends with the one cost from u to v.
                set.addDistinct(v, u, graph.cost(u, v));
            }
        }
    }
    for (std::int32_t u = 0; u < size; u++) {
        set.sortList(u);
    }
    return set;
}

void CandidateSet::addDistinct(std::int32_t u, std::int32_t v, double cost) {
    // A reference, so the increment at the end updates the stored count.
    std::int32_t& count = counts[static_cast<std::size_t>(u)];
    for (std::int32_t k = 0; k < count; k++) {
        if (nodes[at(u, k)] == v) {
            return;
        }
    }
    nodes[at(u, count)] = v;
    costs[at(u, count)] = cost;
    count++;
}

// Sorts a list by cost, equal costs by node, NaN last.
void CandidateSet::sortList(std::int32_t u) {
    std::int32_t* list = nodes.data() + at(u, 0);
    double* listCosts = costs.data() + at(u, 0);
    for (std::int32_t i = 1; i < counts[static_cast<std::size_t>(u)]; i++) {
        const std::int32_t node = list[i];
        const double cost = listCosts[i];
        std::int32_t k = i;
        // compareTotal gives NaN a place in the order, which a plain < would not. With costs 4, 7
        // at nodes 9, 2, a new node 3 of cost 4 passes both, giving nodes 3, 9, 2.
        while (k > 0 && (compareTotal(cost, listCosts[k - 1]) < 0 ||
                         (compareTotal(cost, listCosts[k - 1]) == 0 && node < list[k - 1]))) {
            list[k] = list[k - 1];
            listCosts[k] = listCosts[k - 1];
            k--;
        }
        list[k] = node;
        listCosts[k] = cost;
    }
}

} // namespace kestro::search
