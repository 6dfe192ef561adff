/*
 * Raises the weight of the minimum 1-tree by moving node penalties step by step. Each round
 * changes pi from the last two degree vectors, rebuilds the tree, records pi if the tree is the
 * heaviest so far, and then adapts the step size. The caller's array serves as the working copy,
 * so the best penalties are written back at the end.
 */
#include "held_karp_ascent.h"

#include "sparse_one_tree.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kestro::search {

namespace {

// Each node's degree less 2; false when the tree is a tour, which no step improves.
bool readDirection(const SparseOneTree& tree, std::vector<std::int32_t>& direction) {
    bool moves = false;
    for (std::size_t v = 0; v < direction.size(); v++) {
        direction[v] = tree.degree(static_cast<std::int32_t>(v)) - 2;
        moves |= direction[v] != 0;
    }
    return moves;
}

double meanTreeCost(const SparseOneTree& tree) {
    double sum = 0.0;
    std::int32_t count = 0;
    for (std::int32_t k = 1; k < tree.treeSize(); k++) {
        const double c = tree.parentCost(tree.orderAt(k));
        // Fixed edges stay out of both sum and count, so they do not distort the mean that scales
        // the steps.
        if (c != SearchGraph::fixedCost) {
            sum += std::fabs(c);
            count++;
        }
    }
    return count == 0 ? 0.0 : sum / count;
}

} // namespace

void HeldKarpAscent::ascend(const SearchGraph& searchGraph, const NeighbourGraph& graph, double* pi,
                            std::int32_t maximumSteps, std::int32_t patience) {
    const std::size_t size = static_cast<std::size_t>(graph.size());
    std::vector<double> best(pi, pi + size);
    std::vector<std::int32_t> direction(size);
    SparseOneTree tree(searchGraph, graph);
    tree.build(pi);
    double bestWeight = tree.weight();
    const double mean = meanTreeCost(tree);
    double step = firstStepShare * mean;
    // Written as a negation so that a NaN mean also returns here, with pi unchanged.
    if (!readDirection(tree, direction) || !(step > 0)) {
        return;
    }
    std::vector<std::int32_t> lastDirection = direction;
    bool growing = true;
    std::int32_t unchanged = 0;
    // From its first size the step survives nine halvings, to about 1.95e-6 of the mean; a tenth
    // gives 9.8e-7 and ends the loop.
    for (std::int32_t steps = 0; steps < maximumSteps && step >= lastStepShare * mean; steps++) {
        for (std::size_t v = 0; v < size; v++) {
            if (direction[v] != 0 || lastDirection[v] != 0) {
                // A leaf now (-1) that had degree 3 before (1) moves by -0.7 + 0.3 = -0.4 of a
                // step, which damps swings.
                pi[v] += step * (0.7 * direction[v] + 0.3 * lastDirection[v]);
            }
        }
        lastDirection = direction;
        tree.build(pi);
        const bool heavier = tree.weight() > bestWeight;
        if (heavier) {
            bestWeight = tree.weight();
            std::copy(pi, pi + size, best.begin());
            unchanged = 0;
        } else {
            unchanged++;
        }
        if (!readDirection(tree, direction)) {
            break;
        }
        if (growing) {
            // The first tree that is not heavier ends the doubling for good, and it already counts
            // as one step towards patience.
            growing = heavier;
            step = heavier ? 2 * step : step / 2;
        } else if (unchanged >= patience) {
            step /= 2;
            unchanged = 0;
        }
    }
    std::copy(best.begin(), best.end(), pi);
}

} // namespace kestro::search
