/*
 * Grows a spanning tree one node at a time and turns it into a lower bound on tours. A build
 * resets the keys, parents and done flags, then for each joining node fills its row, shows it to
 * the visitor and relaxes the open nodes through it, which also picks the next node. The bound
 * reads the parents and unpenalised costs the last build left, so it must follow a build and be
 * given the same penalties.
 */
#include "dense_one_tree.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace kestro::search {

DenseOneTree::DenseOneTree(const SearchGraph& graph)
    : graph(graph), size(graph.size()), parents(static_cast<std::size_t>(size)),
      parentCost(static_cast<std::size_t>(size)), row(static_cast<std::size_t>(size)),
      scratch(static_cast<std::size_t>(size)), key(static_cast<std::size_t>(size)),
      done(static_cast<std::size_t>(size)) {}

void DenseOneTree::startBuild() {
    std::fill(key.begin(), key.end(), std::numeric_limits<double>::infinity());
    std::fill(parents.begin(), parents.end(), -1);
    for (std::int32_t v = 0; v < size; v++) {
        // Counting the joint as done from the start keeps it from getting a parent or being
        // picked; its edges enter only in lowerBound.
        done[static_cast<std::size_t>(v)] = graph.isJoint(v);
    }
    raisedCost = false;
}

// Relaxes the keys of the nodes outside the tree through the row of u, which has just joined it,
// and returns the next node to join.
std::int32_t DenseOneTree::relax(std::int32_t u, const double* pi) {
    const double piU = pi[u];
    std::int32_t nextNode = -1;
    double nextKey = std::numeric_limits<double>::infinity();
    for (std::int32_t v = 0; v < size; v++) {
        const std::size_t at = static_cast<std::size_t>(v);
        if (done[at]) {
            continue;
        }
        const double c = row[at];
        const double reduced = c + piU + pi[v];
        if (reduced < key[at]) {
            key[at] = reduced;
            parents[at] = u;
            parentCost[at] = c;
        }
        // The test for nextNode < 0 takes the first open node even when its key is still infinite;
        // without it, relax would return -1 with nodes left to join.
        if (nextNode < 0 || key[at] < nextKey) {
            nextKey = key[at];
            nextNode = v;
        }
    }
    return nextNode;
}

double DenseOneTree::lowerBound(const double* pi) const {
    if (raisedCost) {
        return -std::numeric_limits<double>::infinity();
    }
    double weight = 0.0;
    double magnitude = 0.0;
    for (std::int32_t v = 1; v < size; v++) {
        const std::int32_t p = parents[static_cast<std::size_t>(v)];
        if (p < 0) {
            continue;
        }
        const double c = parentCost[static_cast<std::size_t>(v)];
        const bool fixed = c == SearchGraph::fixedCost;
        weight += fixed ? pi[p] + pi[v] : c + pi[p] + pi[v];
        magnitude += (fixed ? 0.0 : std::fabs(c)) + std::fabs(pi[p]) + std::fabs(pi[v]);
    }
    const std::array<std::int32_t, 4> joint = graph.jointEdges(pi);
    // For a doubled graph, joint edges {a, b, c, d} become three pairs: a-b, c-d and a-c. These
    // add penalties only, no cost.
    const std::array<std::int32_t, 6> doubledEnds{joint[0], joint[1], joint[2],
                                                  joint[3], joint[0], joint[2]};
    const std::int32_t* ends = graph.isDoubled() ? doubledEnds.data() : joint.data();
    const std::size_t endCount = graph.isDoubled() ? doubledEnds.size() : joint.size();
    for (std::size_t k = 0; k < endCount; k += 2) {
        weight += pi[ends[k]] + pi[ends[k + 1]];
        magnitude += std::fabs(pi[ends[k]]) + std::fabs(pi[ends[k + 1]]);
    }
    double penalties = 0.0;
    for (std::int32_t v = 0; v < size; v++) {
        penalties += pi[v];
        magnitude += 2 * std::fabs(pi[v]);
    }
    const double bound = weight - 2 * penalties;
    // The margin grows with the number of terms and their summed magnitudes: size 100 and
    // magnitude 1e6 lower the bound by 108 * 1e6 * 2^-50, about 9.6e-8.
    return bound - 0x1p-50 * (size + 8) * magnitude;
}

} // namespace kestro::search
