#pragma once

#include "neighbour_graph.h"
#include "search_graph.h"

#include <cstdint>

namespace kestro::search {

class SparseOneTree;

// The Held–Karp ascent: subgradient optimisation of node penalties pi that make the minimum
// 1-tree as heavy as they can, and so nearer to a tour. Each step moves every penalty by the step
// size times its node's degree in the tree less 2, blended with the step before. The step size
// doubles while the tree grows heavier at first, and afterwards halves whenever the heaviest tree
// so far has stood for a given number of steps; the ascent ends when the step size is
// negligible, the tree is a tour, or after the steps it is given.
//
// The trees are those of a NeighbourGraph, so that each step is cheap; the penalties depend on
// the matrix alone.
class HeldKarpAscent {
  public:
    // Ascends from the penalties pi (graph.size() entries) and leaves in it those of the heaviest
    // tree found, after at most maximumSteps steps; patience is the number of steps without a
    // heavier tree before the step size halves.
    static void ascend(const SearchGraph& searchGraph, const NeighbourGraph& graph, double* pi,
                       std::int32_t maximumSteps, std::int32_t patience);

  private:
    // The first step size, as a share of the mean cost of the first tree's edges.
    static constexpr double firstStepShare = 1e-3;
    // Below this share of that mean cost, a step size is negligible.
    static constexpr double lastStepShare = 1e-6;
};

} // namespace kestro::search
