/*
 * Tabulates, for every node and power of two, the ancestor that many steps up and the costliest
 * edge on the way, then answers each pair from those tables. The constructor fills level 0 from
 * the tree and every further level from the one below. Edges at the joint bypass the tables, as
 * the joint's tree edges are looked up directly.
 */
#include "path_maxima.h"

#include "ordered_math.h"

#include <limits>
#include <utility>

namespace kestro::search {

namespace {

// The number of bits of a positive number, at least 1.
std::int32_t bitLength(std::int32_t value) {
    // 5 is 101 in binary and gives 3 levels, whose jumps of 1, 2 and 4 add up to 7, more than any
    // depth among 5 nodes.
    std::int32_t bits = 0;
    for (std::uint32_t rest = static_cast<std::uint32_t>(value); rest != 0; rest >>= 1) {
        bits++;
    }
    return bits > 1 ? bits : 1;
}

} // namespace

PathMaxima::PathMaxima(const SearchGraph& graph, const SparseOneTree& tree, const double* pi,
                       std::int32_t size)
    : graph(graph), tree(tree), pi(pi), size(static_cast<std::size_t>(size)),
      levels(bitLength(size)), depth(this->size),
      ancestor(static_cast<std::size_t>(levels) * this->size),
      costliest(static_cast<std::size_t>(levels) * this->size) {
    // Minus infinity leaves a maximum unchanged, so jumps that run past the root stay there and
    // add nothing.
    for (std::int32_t v = 0; v < size; v++) {
        ancestor[at(0, v)] = v;
        costliest[at(0, v)] = -std::numeric_limits<double>::infinity();
    }
    // Relies on the tree's order listing a parent before its children, since the parent's depth is
    // read here.
    for (std::int32_t k = 1; k < tree.treeSize(); k++) {
        const std::int32_t v = tree.orderAt(k);
        const std::int32_t p = tree.parent(v);
        depth[static_cast<std::size_t>(v)] = depth[static_cast<std::size_t>(p)] + 1;
        ancestor[at(0, v)] = p;
        const double c = tree.parentCost(v);
        costliest[at(0, v)] = c == SearchGraph::fixedCost ? c : c + pi[v] + pi[p];
    }
    for (std::int32_t level = 1; level < levels; level++) {
        for (std::int32_t v = 0; v < size; v++) {
            const std::int32_t half = ancestor[at(level - 1, v)];
            ancestor[at(level, v)] = ancestor[at(level - 1, half)];
            costliest[at(level, v)] =
                maximum(costliest[at(level - 1, v)], costliest[at(level - 1, half)]);
        }
    }
}

double PathMaxima::nearness(std::int32_t u, std::int32_t v, double reduced) const {
    if (graph.isJoint(u) || graph.isJoint(v)) {
        const std::int32_t joint = graph.isJoint(u) ? u : v;
        // The sum less the joint leaves the other end, whichever way round the edge was given.
        const std::int32_t other = u + v - joint;
        // Joining the joint to another node drops the costlier of its tree edges.
        const std::int32_t first = graph.isDoubled() ? jointPartnerOf(joint) : tree.jointPartner(0);
        const std::int32_t dropped = graph.isDoubled() ? first : tree.jointPartner(1);
        if (other == first || other == dropped) {
            return 0.0;
        }
        // The dropped edge counts with its two penalties alone: reduced 9 with penalties 2 and 3
        // gives 4.
        return reduced - (pi[joint] + pi[dropped]);
    }
    return reduced - costliestOnPath(u, v);
}

std::int32_t PathMaxima::jointPartnerOf(std::int32_t joint) const {
    return tree.jointPartner((joint & 1) == 0 ? 0 : 1);
}

double PathMaxima::costliestOnPath(std::int32_t u, std::int32_t v) const {
    double most = -std::numeric_limits<double>::infinity();
    if (depth[static_cast<std::size_t>(u)] < depth[static_cast<std::size_t>(v)]) {
        std::swap(u, v);
    }
    // The bits of the depth difference pick the jumps: 5 takes level 0, then level 2, which is 1 +
    // 4 steps.
    std::int32_t climb = depth[static_cast<std::size_t>(u)] - depth[static_cast<std::size_t>(v)];
    for (std::int32_t level = 0; climb > 0; level++, climb >>= 1) {
        if ((climb & 1) != 0) {
            most = maximum(most, costliest[at(level, u)]);
            u = ancestor[at(level, u)];
        }
    }
    if (u == v) {
        return most;
    }
    // Jumping only while the ancestors differ keeps both nodes below their lowest common ancestor.
    // They end as its children, so the last step adds their own parent edges.
    for (std::int32_t level = levels - 1; level >= 0; level--) {
        if (ancestor[at(level, u)] != ancestor[at(level, v)]) {
            most = maximum(most, maximum(costliest[at(level, u)], costliest[at(level, v)]));
            u = ancestor[at(level, u)];
            v = ancestor[at(level, v)];
        }
    }
    return maximum(most, maximum(costliest[at(0, u)], costliest[at(0, v)]));
}

} // namespace kestro::search
