#pragma once

#include "search_graph.h"

#include <cstdint>
#include <vector>

namespace kestro::search {

// A minimum 1-tree of the whole graph under node penalties pi, its special node the joint: a
// minimum spanning tree of the other nodes under the costs c(u, v) + pi(u) + pi(v), by Prim's
// algorithm over full rows in O(N^2), plus the joint's two edges (see SearchGraph::jointEdges).
// Every tour is such a 1-tree, so the tree's weight less twice the sum of the penalties is a
// lower bound on every tour, and so on every open path.
class DenseOneTree {
  public:
    explicit DenseOneTree(const SearchGraph& graph);

    // Builds the spanning tree under pi (graph.size() entries), rooted at node 0, calling
    // visit(node, row) on the row of every node but the joint's once, as the tree reads it.
    template <typename RowVisitor> void build(const double* pi, RowVisitor visit) {
        startBuild();
        std::int32_t u = 0;
        for (std::int32_t joined = 0; joined < graph.treeSize(); joined++) {
            done[static_cast<std::size_t>(u)] = true;
            raisedCost |= graph.fillTreeRow(u, row.data(), scratch.data());
            visit(u, static_cast<const double*>(row.data()));
            u = relax(u, pi);
        }
    }

    void build(const double* pi) {
        build(pi, [](std::int32_t, const double*) {});
    }

    std::int32_t parent(std::int32_t node) const { return parents[static_cast<std::size_t>(node)]; }

    // The 1-tree's weight less twice the sum of the penalties, lowered by a bound on its rounding
    // error: never above the length of any open path whose steps are all numbers. Negative
    // infinity when a cost below the limit of the trees was raised to it.
    double lowerBound(const double* pi) const;

  private:
    void startBuild();
    std::int32_t relax(std::int32_t u, const double* pi);

    const SearchGraph& graph;
    std::int32_t size;
    std::vector<std::int32_t> parents;
    std::vector<double> parentCost;
    std::vector<double> row;
    std::vector<double> scratch;
    std::vector<double> key;
    std::vector<std::uint8_t> done;
    bool raisedCost = false;
};

} // namespace kestro::search
