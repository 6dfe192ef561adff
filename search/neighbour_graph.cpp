/*
 * Collects undirected edges as packed numbers and lays them out as one row of targets and costs
 * per node. The dense tree's build hands each cost row to cheapestOf and leaves the parents that
 * the second loop reads, so it must come first. Several sources can name the same edge, so the
 * list is sorted and cleared of duplicates before the constructor counts and fills the rows.
 */
#include "neighbour_graph.h"

#include "dense_one_tree.h"

#include <algorithm>

namespace kestro::search {

namespace {

// An undirected edge as one number: the smaller node in the high half, so that sorting the
// numbers sorts the edges by their smaller node, then by the other.
std::uint64_t edgeOf(std::int32_t u, std::int32_t v) {
    // edgeOf(5, 2) and edgeOf(2, 5) both give 2 * 2^32 + 5, so an edge found from either end is
    // one number.
    return static_cast<std::uint64_t>(std::min(u, v)) << 32 |
           static_cast<std::uint64_t>(std::max(u, v));
}

std::int32_t lowNode(std::uint64_t edge) {
    return static_cast<std::int32_t>(edge >> 32);
}
std::int32_t highNode(std::uint64_t edge) {
    return static_cast<std::int32_t>(edge & 0xffffffffu);
}

// Puts the width cheapest edges of u's row to nodes other than the joint, by their cost plus the
// penalty of the node they lead to, cheapest first (equal costs by node), into nodes and costs,
// u's part of the lists; returns how many there are.
std::int32_t cheapestOf(const SearchGraph& graph, const double* row, const double* pi,
                        std::int32_t width, std::int32_t* nodes, double* costs) {
    std::int32_t count = 0;
    for (std::int32_t v = 0; v < graph.size(); v++) {
        double c = row[v];
        // Fixed and joint edges would use up places in the list; NeighbourGraph::of adds them
        // separately.
        if (c == SearchGraph::forbiddenCost || c == SearchGraph::fixedCost || graph.isJoint(v)) {
            continue;
        }
        c += pi[v];
        // A full list gives up its last entry only to a strictly cheaper edge: with width 2 and
        // costs 3, 5, a cost of 4 overwrites the 5 and leaves 3, 4.
        if (count < width) {
            count++;
        } else if (!(c < costs[width - 1])) {
            continue;
        }
        std::int32_t k = count - 1;
        while (k > 0 && c < costs[k - 1]) {
            nodes[k] = nodes[k - 1];
            costs[k] = costs[k - 1];
            k--;
        }
        nodes[k] = v;
        costs[k] = c;
    }
    return count;
}

} // namespace

NeighbourGraph NeighbourGraph::of(const SearchGraph& graph, DenseOneTree& tree,
                                  std::int32_t nearest, const double* pi) {
    const std::int32_t size = graph.size();
    const std::int32_t width = std::min(nearest, size - 1);
    const std::size_t rows = static_cast<std::size_t>(size);
    const std::size_t rowWidth = static_cast<std::size_t>(width);
    std::vector<std::int32_t> nodes(rows * rowWidth);
    std::vector<double> costs(rows * rowWidth);
    std::vector<std::int32_t> counts(rows);
    tree.build(pi, [&](std::int32_t u, const double* row) {
        const std::size_t first = static_cast<std::size_t>(u) * rowWidth;
        counts[static_cast<std::size_t>(u)] =
            cheapestOf(graph, row, pi, width, nodes.data() + first, costs.data() + first);
    });
    std::vector<std::uint64_t> edges;
    // A node adds at most rowWidth + 3 edges below, so the list never has to grow.
    edges.reserve(rows * (rowWidth + 4));
    for (std::int32_t u = 0; u < size; u++) {
        const std::size_t first = static_cast<std::size_t>(u) * rowWidth;
        for (std::int32_t k = 0; k < counts[static_cast<std::size_t>(u)]; k++) {
            edges.push_back(edgeOf(u, nodes[first + static_cast<std::size_t>(k)]));
        }
        // The nearest edges alone can fall apart into clusters, which the tree's edges connect.
        if (tree.parent(u) >= 0) {
            edges.push_back(edgeOf(u, tree.parent(u)));
        }
        if (graph.isDoubled() && (u & 1) == 0) {
            edges.push_back(edgeOf(u, u + 1));
        }
        const std::int32_t joint = graph.jointFor(u);
        if (joint != u) {
            edges.push_back(edgeOf(u, joint));
        }
    }
    // The order brings duplicates together for unique, and it also makes each node's targets
    // ascend in the finished rows.
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    return NeighbourGraph(size, edges, graph);
}

NeighbourGraph::NeighbourGraph(std::int32_t size, const std::vector<std::uint64_t>& edges,
                               const SearchGraph& graph)
    : nodeCount(size), start(static_cast<std::size_t>(size) + 1), targets(2 * edges.size()),
      costs(2 * edges.size()) {
    for (const std::uint64_t edge : edges) {
        start[static_cast<std::size_t>(lowNode(edge)) + 1]++;
        start[static_cast<std::size_t>(highNode(edge)) + 1]++;
    }
    // Turns the edge counts, stored one place up, into row bounds: counts 1, 2, 1 give start = 0,
    // 1, 3, 4.
    for (std::size_t v = 0; v < static_cast<std::size_t>(size); v++) {
        start[v + 1] += start[v];
    }
    // The next free index of each row, a copy because start must keep the bounds.
    std::vector<std::int32_t> fill(start.begin(), start.end() - 1);
    for (const std::uint64_t edge : edges) {
        const std::int32_t u = lowNode(edge);
        const std::int32_t v = highNode(edge);
        // The penalties helped to choose the edges but are not added to the stored cost.
        const double c = graph.treeCost(u, v);
        const std::size_t atU = static_cast<std::size_t>(fill[static_cast<std::size_t>(u)]++);
        targets[atU] = v;
        costs[atU] = c;
        const std::size_t atV = static_cast<std::size_t>(fill[static_cast<std::size_t>(v)]++);
        targets[atV] = u;
        costs[atV] = c;
    }
}

} // namespace kestro::search
