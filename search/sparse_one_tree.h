#pragma once

#include "neighbour_graph.h"
#include "search_graph.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestro::search {

// A minimum 1-tree of a NeighbourGraph under node penalties pi, its special node the joint: a
// minimum spanning tree of the other nodes under the costs c(u, v) + pi(u) + pi(v), by Prim's
// algorithm with a 4-ary heap from node 0, plus the joint's two edges (see
// SearchGraph::jointEdges). The ascent reads its node degrees and its weight; the candidate sets
// read the tree itself.
class SparseOneTree {
  public:
    SparseOneTree(const SearchGraph& searchGraph, const NeighbourGraph& graph);

    // Builds the 1-tree under pi (graph.size() entries).
    void build(const double* pi);

    // The 1-tree's weight less twice the sum of the penalties.
    double weight() const { return treeWeight; }

    std::int32_t degree(std::int32_t v) const { return degrees[index(v)]; }

    // The node's parent in the spanning tree, -1 for the root, node 0.
    std::int32_t parent(std::int32_t v) const { return parents[index(v)]; }

    // The cost (as the trees see it) of the edge from the node to its parent.
    double parentCost(std::int32_t v) const { return parentCosts[index(v)]; }

    // The number of nodes in the spanning tree: all but the joint's.
    std::int32_t treeSize() const { return static_cast<std::int32_t>(order.size()); }

    // The nodes in the order they joined the tree: every parent before its children.
    std::int32_t orderAt(std::int32_t k) const { return order[index(k)]; }

    // The partner of the joint's edge k (0 or 1), as SearchGraph::jointEdges gives them.
    std::int32_t jointPartner(std::int32_t k) const { return jointEdges[index(2 * k + 1)]; }

  private:
    struct HeapEntry {
        double key;
        std::int32_t node;
    };

    static std::size_t index(std::int32_t k) { return static_cast<std::size_t>(k); }

    void spanningTree(const double* pi);
    void relaxEdgesOf(std::int32_t u, const double* pi);
    void siftUp(std::int32_t v, std::int32_t at);
    std::int32_t pop();
    void place(HeapEntry entry, std::int32_t at) {
        heap[index(at)] = entry;
        heapIndex[index(entry.node)] = at;
    }

    const SearchGraph& searchGraph;
    const NeighbourGraph& graph;
    std::int32_t size;
    std::vector<std::int32_t> parents;
    std::vector<double> parentCosts;
    std::vector<std::int32_t> order;
    std::vector<std::int32_t> degrees;
    // The least penalised cost of an edge from the tree to each node outside it; -infinity, below
    // every such cost (fixed ones too), for the nodes in the tree and the joint's.
    std::vector<double> key;
    // A 4-ary heap of the nodes reached but not yet in the tree, each beside its key so that a
    // step down compares four neighbouring entries.
    std::vector<HeapEntry> heap;
    std::vector<std::int32_t> heapIndex;
    std::int32_t heapSize = 0;
    std::array<std::int32_t, 4> jointEdges{};
    double treeWeight = 0.0;
};

} // namespace kestro::search
