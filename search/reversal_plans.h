#pragma once

#include <cstdint>
#include <vector>

namespace kestro::search {

// How to reorder k segments of a tour by 2-opt moves: for every order of segments 1 ... k-1 after
// segment 0, each read forwards or backwards, the shortest sequence of reversals of runs of
// consecutive segments that turns the tour's own order (0, 1, ..., k-1, all forwards) into it.
// Found once, by breadth-first search, for k up to mostSegments.
//
// An order is written as k - 1 signed numbers: +s (or -s) for segment s read forwards (or
// backwards), segment 0 coming first, forwards, left out.
class ReversalPlans {
  public:
    // The most segments a plan reorders.
    static constexpr std::int32_t mostSegments = 5;

    // The reversals that bring segments 1 ... k-1 into order (signed, as above), as pairs of
    // places 1 ... k-1: reverse the run from the first place to the last, each time in the order
    // reached by the reversals before.
    static const std::vector<std::int32_t>& plan(const std::int32_t* order, std::int32_t k);
};

} // namespace kestro::search
