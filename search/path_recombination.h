#pragma once

#include "search_monitor.h"
#include "search_outcome.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestro::search {

class SearchSpace;

// Recombines the paths of several starts: the search runs again from the best of them, but joins
// every node only to its neighbours in one of the paths. In that small graph it finds quickly
// where another path's stretch is shorter and splices it in, and its kicks try many such splices;
// the result is never longer than the best path, and shorter wherever the starts' paths, taken
// together, hold a better one.
class PathRecombination {
  public:
    // Recombines paths (n nodes each, each node once; not changed) from the one at index base and
    // writes the path found into best; kicks after the first descent, polling the monitor as
    // PathSearch does.
    static SearchOutcome recombine(const SearchSpace& space,
                                   const std::vector<std::vector<std::int32_t>>& paths,
                                   std::size_t base, std::int32_t* best, std::int64_t kicks,
                                   std::uint64_t seed, SearchMonitor& monitor);
};

} // namespace kestro::search
