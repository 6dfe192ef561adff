#pragma once

#include "search_monitor.h"
#include "search_outcome.h"
#include "search_space.h"

#include <cstdint>

namespace kestro::search {

// The search of one path that never hands back a longer one: what improvePath and every start of
// a solve run.
class PathImprover {
  public:
    // Searches from path (n nodes, a permutation) with kicks kicks seeded by seed and writes the
    // path found back, unless the one handed in ranks before it; the outcome's length is that of
    // the path left. With fixed ends in the space, path is first made to start and end there.
    static SearchOutcome improve(const SearchSpace& space, std::int32_t* path, std::int64_t kicks,
                                 std::uint64_t seed, SearchMonitor& monitor);

    // Throws std::invalid_argument, naming the first node out of range or seen twice, unless path
    // holds each node 0 ... n - 1 once.
    static void checkPermutation(const std::int32_t* path, std::int32_t nodeCount);
};

} // namespace kestro::search
