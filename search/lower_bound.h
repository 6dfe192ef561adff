#pragma once

#include "fixed_ends.h"

#include <cstdint>

namespace kestro::search {

// A lower bound on the length of every open path through a matrix, from minimum 1-trees of the
// whole graph. A Held–Karp ascent slower than the one of the candidate sets, and so nearer to the
// best penalties, runs in rounds, each on a sparse graph chosen anew by the penalties reached;
// each round begins with a 1-tree of the whole graph, whose weight less twice the penalties' sum
// (and a bound on its rounding error) is a lower bound, and the best of these is the bound.
class LowerBound {
  public:
    // The rounds of the ascent.
    static constexpr std::int32_t rounds = 4;
    // The steps of each round, at most.
    static constexpr std::int32_t steps = 200;
    // Steps without a heavier tree before the step size halves.
    static constexpr std::int32_t patience = 20;

    // The bound for every open path with the given ends through the n x n matrix distances
    // (row-major, read only, n at least 1) whose steps are all numbers; when every cell is a whole
    // number small enough for any path's sum to be exact, it is rounded up to a whole number. Each
    // round reads the whole matrix, O(n^2) (four times that for an asymmetric matrix). Negative
    // infinity for a matrix with a step below -2^900.
    static double of(const double* distances, std::int32_t nodeCount, const FixedEnds& ends = {});
};

} // namespace kestro::search
