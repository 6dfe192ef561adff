#pragma once

#include "search_graph.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestro::search {

class NeighbourGraph;

// For every node the few nodes the search may join it to, in the order it tries them, each with
// the cost of the edge. They are the nodes of least alpha-nearness: how much a minimum 1-tree
// under the ascent's penalties grows when it is made to contain the edge. An edge of the tree has
// nearness 0; another edge (u, v) costs its own cost less that of the costliest edge on the
// tree's path from u to v, which it would replace (at the joint, the 1-tree's special node, the
// costlier of the joint's two edges). Optimal tours mostly use edges of small nearness, far more
// often than they use a node's nearest neighbours.
class CandidateSet {
  public:
    // A set of size nodes without candidates.
    static CandidateSet none(std::int32_t size) { return CandidateSet(size, 0); }

    // The width nodes of least nearness among each node's neighbours in neighbours, by the
    // 1-tree under pi (graph.size() entries); equal nearness goes to the cheaper edge, then to
    // the lower node. Fixed and forbidden edges are never candidates.
    static CandidateSet of(const SearchGraph& graph, const NeighbourGraph& neighbours,
                           const double* pi, std::int32_t width);

    // The edges of the given tours of the graph, for every node its distinct neighbours in them
    // but across a fixed edge, cheapest first (equal costs by node, NaN last): a small graph in
    // which the search recombines the tours.
    static CandidateSet ofTours(const SearchGraph& graph,
                                const std::vector<std::vector<std::int32_t>>& tours);

    std::int32_t count(std::int32_t node) const { return counts[static_cast<std::size_t>(node)]; }

    std::int32_t node(std::int32_t node, std::int32_t k) const { return nodes[at(node, k)]; }

    // The cost of the edge from node to its k-th candidate.
    double cost(std::int32_t node, std::int32_t k) const { return costs[at(node, k)]; }

  private:
    CandidateSet(std::int32_t size, std::int32_t width);

    std::size_t at(std::int32_t node, std::int32_t k) const {
        return static_cast<std::size_t>(node) * width + static_cast<std::size_t>(k);
    }

    void addDistinct(std::int32_t u, std::int32_t v, double cost);
    void sortList(std::int32_t u);

    std::size_t width;
    std::vector<std::int32_t> nodes;
    std::vector<double> costs;
    std::vector<std::int32_t> counts;
};

} // namespace kestro::search
