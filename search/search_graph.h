#pragma once

#include "distance_matrix.h"
#include "fixed_ends.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

namespace kestro::search {

class TwoLevelList;

// The symmetric graph the search runs on, whose closed tours are the open paths of the matrix.
//
// A joint node, numbered n, costs nothing to step to or from: a tour through it, cut there, is an
// open path of the same length. For a symmetric matrix the graph has the n + 1 nodes and an edge
// costs the step either way. For an asymmetric matrix every node v becomes two, an entry 2v and
// an exit 2v + 1, joined by a fixed edge that no move removes and that costs nothing; an exit u
// and an entry v are joined at the cost of the step from u to v, two entries or two exits never.
// A tour then alternates entries and exits, and read in the direction in which each entry
// precedes its own exit it is the path, every step in its own direction.
//
// A fixed end of the path is a fixed edge too: the joint's (for an asymmetric matrix its exit's)
// edge to the first node (its entry), the joint's (its entry's) edge to the last node (its exit).
// The joint's other edges are forbidden where the joint has no free edge left.
class SearchGraph {
  public:
    // The cost a row gives to an edge that every tree takes: a fixed one.
    static constexpr double fixedCost = -std::numeric_limits<double>::infinity();
    // The cost a row gives to an edge that no tree or tour takes.
    static constexpr double forbiddenCost = std::numeric_limits<double>::infinity();
    // The bound on the magnitude of the costs that the trees see: a larger, infinite or NaN cost
    // counts as this, so that sums of a tree's costs stay finite.
    static constexpr double costLimit = 0x1p900;

    SearchGraph(const DistanceMatrix& matrix, bool symmetric, const FixedEnds& ends = {});

    // The number of nodes, the joint's included.
    std::int32_t size() const { return nodes; }

    bool isDoubled() const { return doubled; }

    // The cost of the edge between u and v, which must not be a forbidden one.
    double cost(std::int32_t u, std::int32_t v) const {
        if (!doubled) {
            return u == pathNodes || v == pathNodes ? 0.0 : matrix.step(u, v);
        }
        if ((u ^ v) == 1) {
            return 0.0;
        }
        const std::int32_t exit = (u & 1) == 1 ? u : v;
        const std::int32_t entry = u + v - exit;
        return step(exit >> 1, entry >> 1);
    }

    // Whether v is the joint, or for an asymmetric matrix its entry or exit.
    bool isJoint(std::int32_t v) const { return (doubled ? v >> 1 : v) == pathNodes; }

    // The joint node that u may be joined to: the joint, or for an asymmetric matrix its entry
    // for an exit and its exit for an entry; u itself when u is the joint's.
    std::int32_t jointFor(std::int32_t u) const {
        if (!doubled) {
            return u == pathNodes ? u : pathNodes;
        }
        return u >> 1 == pathNodes ? u : 2 * pathNodes + 1 - (u & 1);
    }

    // The number of nodes that are not the joint's.
    std::int32_t treeSize() const { return doubled ? nodes - 2 : nodes - 1; }

    // The joint's edges in a minimum 1-tree under the penalties pi (size() entries), whose
    // special node is the joint: as every joint edge costs 0, the edges to the two nodes of least
    // penalty (for an asymmetric matrix, from the joint's entry to the exit of least penalty and
    // from its exit to the entry of least penalty, beside the fixed edge). Equal penalties go to
    // the lower node. A fixed end's edge is taken whatever the penalties, the fixed first node
    // first. Returns {joint node, partner, joint node, partner}.
    std::array<std::int32_t, 4> jointEdges(const double* pi) const;

    // Whether the edge between u and v is a fixed one, which no move may remove.
    bool isFixed(std::int32_t u, std::int32_t v) const {
        return (doubled && (u ^ v) == 1) || (std::max(u, v) >= endsFrom && isFixedEnd(u, v));
    }

    // The number of edges of a tour that are not fixed.
    std::int32_t freeEdges() const {
        return (doubled ? nodes / 2 : nodes) - (ends.first() != FixedEnds::noNode) -
               (ends.last() != FixedEnds::noNode);
    }

    // Whether u and v may be neighbours in a tour.
    bool mayJoin(std::int32_t u, std::int32_t v) const { return !doubled || ((u ^ v) & 1) == 1; }

    // Fills row (at least size() entries) with the costs from u to every node as the trees see
    // them: limited to costLimit in magnitude (NaN counting as the limit), fixedCost for a fixed
    // edge and forbiddenCost for u itself and the edges no tour takes. Overwrites scratch (at
    // least n entries). Returns whether a cost below the limit was raised to it.
    bool fillTreeRow(std::int32_t u, double* row, double* scratch) const;

    // The cost of the edge between u and v as the trees see it, fixedCost included.
    double treeCost(std::int32_t u, std::int32_t v) const;

    // The graph's tour of an open path of n nodes: the joint, then the path's nodes (for an
    // asymmetric matrix each node's entry, then its exit).
    std::vector<std::int32_t> tourOf(const std::int32_t* path) const;

    // The joint node where a tour is cut into the path: its exit for an asymmetric matrix.
    std::int32_t pathStart() const { return doubled ? 2 * pathNodes + 1 : pathNodes; }

    // Writes into path (n entries) the open path that follows the joint in the tour, read from
    // the fixed first node, or towards the fixed last node, when the ends are fixed.
    void writePath(const TwoLevelList& tour, std::int32_t* path) const;

  private:
    // The joint node at the first node's end of the path, and at the last node's.
    std::int32_t firstJoint() const { return doubled ? 2 * pathNodes + 1 : pathNodes; }
    std::int32_t lastJoint() const { return doubled ? 2 * pathNodes : pathNodes; }
    // The graph node that a fixed first or last node is joined to the joint by, or noNode.
    std::int32_t firstPartner() const;
    std::int32_t lastPartner() const;

    bool isFixedEnd(std::int32_t u, std::int32_t v) const;
    // Whether the fixed ends leave no tour the edge between the joint node j and v.
    bool isForbiddenAtJoint(std::int32_t j, std::int32_t v) const;
    void markJointEdges(std::int32_t u, double* row) const;

    double step(std::int32_t from, std::int32_t to) const {
        return from == pathNodes || to == pathNodes ? 0.0 : matrix.step(from, to);
    }

    DistanceMatrix matrix;
    std::int32_t pathNodes;
    bool doubled;
    std::int32_t nodes;
    FixedEnds ends;
    // The lowest node of a fixed end's edge: the joint's; above every node without fixed ends.
    std::int32_t endsFrom;
};

} // namespace kestro::search
