/*
 * Turns an open-path problem into one on closed tours and back. Paths enter as tours through the
 * joint and leave by being cut there, while the trees read edge costs a row or a pair at a time.
 * Fixed and forbidden edges are infinite costs laid over the limited real ones, so limiting has to
 * come before marking. Both ends of the path meet at the joint, so its edges carry the rules for
 * fixed ends.
 */
#include "search_graph.h"

#include "two_level_list.h"

#include <algorithm>
#include <limits>

namespace kestro::search {

namespace {

// Limits the costs to the magnitude the trees see; returns whether one below the limit was
// raised to it.
bool limitCosts(double* costs, std::int32_t count) {
    bool raised = false;
    for (std::int32_t k = 0; k < count; k++) {
        const double c = costs[k];
        // The negated test also catches NaN, which fails both comparisons and, not being below 0,
        // becomes +costLimit. Only a cost below -costLimit sets raised.
        if (!(c >= -SearchGraph::costLimit && c <= SearchGraph::costLimit)) {
            raised |= c < 0;
            costs[k] = c < 0 ? -SearchGraph::costLimit : SearchGraph::costLimit;
        }
    }
    return raised;
}

bool sameEdge(std::int32_t a, std::int32_t b, std::int32_t u, std::int32_t v) {
    return (a == u && b == v) || (a == v && b == u);
}

} // namespace

// With 4 path nodes the joint is node 4 of 5, or nodes 8 and 9 of 10 when doubled. Without fixed
// ends endsFrom exceeds every node, so the inline isFixed skips the call to isFixedEnd.
SearchGraph::SearchGraph(const DistanceMatrix& matrix, bool symmetric, const FixedEnds& ends)
    : matrix(matrix), pathNodes(matrix.nodeCount()), doubled(!symmetric),
      nodes(doubled ? 2 * (pathNodes + 1) : pathNodes + 1), ends(ends),
      endsFrom(!ends.any() ? std::numeric_limits<std::int32_t>::max()
               : doubled   ? 2 * pathNodes
                           : pathNodes) {}

std::int32_t SearchGraph::firstPartner() const {
    const std::int32_t first = ends.first();
    return first == FixedEnds::noNode || !doubled ? first : 2 * first;
}

std::int32_t SearchGraph::lastPartner() const {
    const std::int32_t last = ends.last();
    return last == FixedEnds::noNode || !doubled ? last : 2 * last + 1;
}

bool SearchGraph::isFixedEnd(std::int32_t u, std::int32_t v) const {
    const std::int32_t first = firstPartner();
    const std::int32_t last = lastPartner();
    return (first != FixedEnds::noNode && sameEdge(u, v, firstJoint(), first)) ||
           (last != FixedEnds::noNode && sameEdge(u, v, lastJoint(), last));
}

// An undoubled joint has two free edges, so other nodes are shut out only when both ends are
// fixed. A doubled joint's exit and entry have one free edge each, used up by the fixed first and
// last node respectively.
bool SearchGraph::isForbiddenAtJoint(std::int32_t j, std::int32_t v) const {
    if (isJoint(v) || isFixed(j, v)) {
        return false;
    }
    const bool firstFixed = ends.first() != FixedEnds::noNode;
    const bool lastFixed = ends.last() != FixedEnds::noNode;
    if (!doubled) {
        return firstFixed && lastFixed;
    }
    return j == firstJoint() ? firstFixed : lastFixed;
}

void SearchGraph::markJointEdges(std::int32_t u, double* row) const {
    const auto mark = [&](std::int32_t j, std::int32_t v) {
        // The row belongs to u, so the cell is that of the other endpoint: v when u is the
        // joint's, else j. Cells that are neither fixed nor forbidden keep the cost already there,
        // so the row must be filled first.
        double& cell = row[isJoint(u) ? v : j];
        if (isFixed(j, v)) {
            cell = fixedCost;
        } else if (isForbiddenAtJoint(j, v)) {
            cell = forbiddenCost;
        }
    };
    if (isJoint(u)) {
        for (std::int32_t v = 0; v < nodes; v++) {
            mark(u, v);
        }
        return;
    }
    mark(lastJoint(), u);
    if (doubled) {
        mark(firstJoint(), u);
    }
}

std::array<std::int32_t, 4> SearchGraph::jointEdges(const double* pi) const {
    std::int32_t first = -1;
    std::int32_t second = -1;
    for (std::int32_t v = 0; v < nodes; v++) {
        const std::int32_t pathNode = doubled ? v >> 1 : v;
        // Fixed ends are left out as free partners, so that one node is not chosen for both ends
        // of the path.
        if (pathNode == pathNodes || pathNode == ends.first() || pathNode == ends.last()) {
            continue;
        }
        if (doubled) {
            if ((v & 1) == 1) {
                first = first < 0 || pi[v] < pi[first] ? v : first;
            } else {
                second = second < 0 || pi[v] < pi[second] ? v : second;
            }
        } else if (first < 0 || pi[v] < pi[first]) {
            // The former least becomes the runner-up. Penalties 3, 1, 2, 1 for nodes 0 ... 3 end
            // with first = 1 and second = 3; the strict comparison keeps node 1 ahead of node 3.
            second = first;
            first = v;
        } else if (second < 0 || pi[v] < pi[second]) {
            second = v;
        }
    }
    const std::int32_t fixedFirst = firstPartner();
    const std::int32_t fixedLast = lastPartner();
    if (doubled) {
        return {lastJoint(), fixedLast != FixedEnds::noNode ? fixedLast : first, firstJoint(),
                fixedFirst != FixedEnds::noNode ? fixedFirst : second};
    }
    if (fixedFirst != FixedEnds::noNode && fixedLast != FixedEnds::noNode) {
        return {pathNodes, fixedFirst, pathNodes, fixedLast};
    }
    if (ends.any()) {
        // Just one end is fixed here, and the maximum picks it, which relies on noNode being less
        // than any node number.
        return {pathNodes, std::max(fixedFirst, fixedLast), pathNodes, first};
    }
    return {pathNodes, first, pathNodes, second};
}

bool SearchGraph::fillTreeRow(std::int32_t u, double* row, double* scratch) const {
    bool raised = false;
    if (!doubled) {
        if (u == pathNodes) {
            std::fill(row, row + pathNodes, 0.0);
        } else {
            matrix.copyStepsFrom(u, row);
            // Clears the matrix's diagonal before limiting, so that a value there cannot set
            // raised; the cell becomes forbiddenCost afterwards.
            row[u] = 0.0;
            raised = limitCosts(row, pathNodes);
            row[pathNodes] = 0.0;
        }
        row[u] = forbiddenCost;
        if (ends.any()) {
            markJointEdges(u, row);
        }
        return raised;
    }
    const std::int32_t v = u >> 1;
    const bool exit = (u & 1) == 1;
    if (v == pathNodes) {
        std::fill(scratch, scratch + pathNodes, 0.0);
    } else {
        if (exit) {
            matrix.copyStepsFrom(v, scratch);
        } else {
            matrix.copyStepsTo(v, scratch);
        }
        scratch[v] = 0.0;
        raised = limitCosts(scratch, pathNodes);
    }
    const std::int32_t other = exit ? 0 : 1;
    // Only nodes of the other kind can be joined to u. For u = 5, the exit of node 2, other is 0:
    // row[2w] gets the step from 2 to w, and row[2w + 1] is forbidden.
    for (std::int32_t w = 0; w < pathNodes; w++) {
        row[2 * w + other] = scratch[w];
        row[2 * w + 1 - other] = forbiddenCost;
    }
    row[2 * pathNodes + other] = 0.0;
    row[2 * pathNodes + 1 - other] = forbiddenCost;
    row[u] = forbiddenCost;
    // Replaces the 0 that the code above gave to u's own twin, so it must come after it.
    row[u ^ 1] = fixedCost;
    if (ends.any()) {
        markJointEdges(u, row);
    }
    return raised;
}

// Gives one cell of fillTreeRow without building the row. It does not detect u == v or, when
// doubled, two entries or two exits, so callers must not ask for those.
double SearchGraph::treeCost(std::int32_t u, std::int32_t v) const {
    if (isFixed(u, v)) {
        return fixedCost;
    }
    if (std::max(u, v) >= endsFrom && isForbiddenAtJoint(isJoint(u) ? u : v, isJoint(u) ? v : u)) {
        return forbiddenCost;
    }
    const double c = cost(u, v);
    return c >= -costLimit && c <= costLimit ? c : c < 0 ? -costLimit : costLimit;
}

// Doubled, the path (1, 0) becomes 4, 5, 2, 3, 0, 1: each entry stands just before its exit, the
// direction that writePath looks for.
std::vector<std::int32_t> SearchGraph::tourOf(const std::int32_t* path) const {
    std::vector<std::int32_t> tour(static_cast<std::size_t>(nodes));
    if (!doubled) {
        tour[0] = pathNodes;
        std::copy(path, path + pathNodes, tour.begin() + 1);
        return tour;
    }
    tour[0] = 2 * pathNodes;
    tour[1] = 2 * pathNodes + 1;
    for (std::int32_t k = 0; k < pathNodes; k++) {
        tour[2 + 2 * k] = 2 * path[k];
        tour[3 + 2 * k] = 2 * path[k] + 1;
    }
    return tour;
}

void SearchGraph::writePath(const TwoLevelList& tour, std::int32_t* path) const {
    const std::int32_t start = pathStart();
    // The search may leave the tour turned around. Doubled, the path runs the way that leads from
    // the joint's entry to its exit; otherwise a fixed end decides, and with free ends either way
    // has the same length.
    const bool forward = doubled                             ? tour.next(start - 1) == start
                         : ends.first() != FixedEnds::noNode ? tour.next(start) == ends.first()
                         : ends.last() != FixedEnds::noNode  ? tour.previous(start) == ends.last()
                                                             : true;
    std::int32_t node = start;
    for (std::int32_t k = 0; k < pathNodes; k++) {
        node = forward ? tour.next(node) : tour.previous(node);
        if (doubled) {
            // The first step reached the node's entry and this one reaches its exit, so each pass
            // moves on by one path node.
            node = forward ? tour.next(node) : tour.previous(node);
        }
        path[k] = doubled ? node >> 1 : node;
    }
}

} // namespace kestro::search
