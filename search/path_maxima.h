#pragma once

#include "search_graph.h"
#include "sparse_one_tree.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestro::search {

// The alpha-nearness of edges in a 1-tree whose special node is the joint (see CandidateSet),
// from the costliest edge on the tree's path between two nodes, found by jumps of 1, 2, 4, ...
// levels up the tree: O(N log N) to set up, O(log N) a pair.
class PathMaxima {
  public:
    // Reads tree, built under pi (size entries); both must outlive this object.
    PathMaxima(const SearchGraph& graph, const SparseOneTree& tree, const double* pi,
               std::int32_t size);

    // The nearness of the edge (u, v) whose penalised cost is reduced.
    double nearness(std::int32_t u, std::int32_t v, double reduced) const;

  private:
    std::size_t at(std::int32_t level, std::int32_t v) const {
        return static_cast<std::size_t>(level) * size + static_cast<std::size_t>(v);
    }

    std::int32_t jointPartnerOf(std::int32_t joint) const;
    double costliestOnPath(std::int32_t u, std::int32_t v) const;

    const SearchGraph& graph;
    const SparseOneTree& tree;
    const double* pi;
    std::size_t size;
    std::int32_t levels;
    std::vector<std::int32_t> depth;
    // Per level, then per node: the node's ancestor 2^level steps up (the root its own), and the
    // costliest penalised edge on the way there.
    std::vector<std::int32_t> ancestor;
    std::vector<double> costliest;
};

} // namespace kestro::search
