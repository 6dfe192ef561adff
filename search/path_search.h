#pragma once

#include "search_monitor.h"
#include "search_outcome.h"

#include <cstdint>
#include <vector>

namespace kestro::search {

class CandidateSet;
class SearchSpace;

// The iterated search on one path: a Lin–Kernighan descent from the path, then kicks, each a
// segment-local double bridge followed by the search around the edges it changed, kept when the
// result is shorter and undone otherwise.
//
// Moves of at most cheapMove edges cost a fifth of the largest and gain about as much while the
// path is far from their local optima: the descent makes them first and the largest from there,
// which halves its time from a poor path, and the search after each of the first n kicks (one a
// node) makes them too; later kicks search the largest moves.
class PathSearch {
  public:
    // The most edges a move after one of the first n kicks exchanges.
    static constexpr std::int32_t cheapMove = 3;

    // Searches from path (n nodes, each once; not changed) and writes the best path found into
    // best (n nodes; may not alias path). The monitor is polled before every kick and hears of
    // every kick done; the first descent always runs to its end. Nothing depends on the number
    // of kicks still to come, so a search stopped after k kicks leaves the path that a search of
    // k kicks leaves.
    static SearchOutcome improve(const SearchSpace& space, const std::int32_t* path,
                                 std::int32_t* best, std::int64_t kicks, std::uint64_t seed,
                                 SearchMonitor& monitor);

    // The search from the graph's tour tourOrder, joining nodes to the given candidates.
    static SearchOutcome search(const SearchSpace& space, const CandidateSet& candidates,
                                const std::vector<std::int32_t>& tourOrder, std::int32_t* best,
                                std::int64_t kicks, std::uint64_t seed, SearchMonitor& monitor);
};

} // namespace kestro::search
