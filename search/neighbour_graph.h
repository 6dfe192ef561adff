#pragma once

#include "search_graph.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestro::search {

class DenseOneTree;

// A sparse part of the graph on which the ascent builds its trees quickly: for every node the
// edges to its nearest nodes under node penalties and to the joint, the edges of a minimum
// spanning tree (so that it is connected) and, for an asymmetric matrix, the fixed edges; each
// edge once in each direction, with the cost the trees see.
class NeighbourGraph {
  public:
    // The graph of the nearest cheapest edges of every node under the penalties pi and of a
    // minimum spanning tree under them, found in one pass of Prim's algorithm over the full rows,
    // O(N^2), which leaves tree built under pi.
    static NeighbourGraph of(const SearchGraph& graph, DenseOneTree& tree, std::int32_t nearest,
                             const double* pi);

    std::int32_t size() const { return nodeCount; }

    // The first index of node u's edges; they end where those of u + 1 begin.
    std::int32_t firstEdge(std::int32_t u) const { return start[static_cast<std::size_t>(u)]; }
    std::int32_t endEdge(std::int32_t u) const { return start[static_cast<std::size_t>(u) + 1]; }

    std::int32_t target(std::int32_t edge) const { return targets[static_cast<std::size_t>(edge)]; }
    double cost(std::int32_t edge) const { return costs[static_cast<std::size_t>(edge)]; }

  private:
    // From the distinct undirected edges, each a pair packed by edgeOf.
    NeighbourGraph(std::int32_t size, const std::vector<std::uint64_t>& edges,
                   const SearchGraph& graph);

    std::int32_t nodeCount;
    std::vector<std::int32_t> start;
    std::vector<std::int32_t> targets;
    std::vector<double> costs;
};

} // namespace kestro::search
