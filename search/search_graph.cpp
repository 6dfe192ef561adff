#include "search_graph.h"

#include "two_level_list.h"

#include <algorithm>

namespace kestro::search {

namespace {

// Limits the costs to the magnitude the trees see; returns whether one below the limit was
// raised to it.
bool limitCosts(double* costs, std::int32_t count) {
    bool raised = false;
    for (std::int32_t k = 0; k < count; k++) {
        const double c = costs[k];
        if (!(c >= -SearchGraph::costLimit && c <= SearchGraph::costLimit)) {
            raised |= c < 0;
            costs[k] = c < 0 ? -SearchGraph::costLimit : SearchGraph::costLimit;
        }
    }
    return raised;
}

} // namespace

std::array<std::int32_t, 4> SearchGraph::jointEdges(const double* pi) const {
    std::int32_t first = -1;
    std::int32_t second = -1;
    for (std::int32_t v = 0; v < nodes; v++) {
        if (isJoint(v)) {
            continue;
        }
        if (doubled) {
            if ((v & 1) == 1) {
                first = first < 0 || pi[v] < pi[first] ? v : first;
            } else {
                second = second < 0 || pi[v] < pi[second] ? v : second;
            }
        } else if (first < 0 || pi[v] < pi[first]) {
            second = first;
            first = v;
        } else if (second < 0 || pi[v] < pi[second]) {
            second = v;
        }
    }
    if (doubled) {
        return {2 * pathNodes, first, 2 * pathNodes + 1, second};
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
            row[u] = 0.0;
            raised = limitCosts(row, pathNodes);
            row[pathNodes] = 0.0;
        }
        row[u] = forbiddenCost;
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
    for (std::int32_t w = 0; w < pathNodes; w++) {
        row[2 * w + other] = scratch[w];
        row[2 * w + 1 - other] = forbiddenCost;
    }
    row[2 * pathNodes + other] = 0.0;
    row[2 * pathNodes + 1 - other] = forbiddenCost;
    row[u] = forbiddenCost;
    row[u ^ 1] = fixedCost;
    return raised;
}

double SearchGraph::treeCost(std::int32_t u, std::int32_t v) const {
    if (isFixed(u, v)) {
        return fixedCost;
    }
    const double c = cost(u, v);
    return c >= -costLimit && c <= costLimit ? c : c < 0 ? -costLimit : costLimit;
}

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
    const bool forward = !doubled || tour.next(start - 1) == start;
    std::int32_t node = start;
    for (std::int32_t k = 0; k < pathNodes; k++) {
        node = forward ? tour.next(node) : tour.previous(node);
        if (doubled) {
            node = forward ? tour.next(node) : tour.previous(node);
        }
        path[k] = doubled ? node >> 1 : node;
    }
}

} // namespace kestro::search
