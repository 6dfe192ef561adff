#pragma once

#include "search_monitor.h"
#include "search_outcome.h"

#include <cstdint>

namespace kestro::search {

class CandidateSet;
class SearchSpace;

// The iterated search on one path: a Lin–Kernighan descent from the path, with its clusters put
// in order (TourSearch::reorderSegments), then kicks, each a segment-local double bridge followed
// by the search around the edges it changed, kept when the result is shorter and undone
// otherwise. The search after each of the first n kicks (one a node) makes moves of at most
// TourSearch::cheapMove edges, later kicks the largest.
//
// Once kicks stop shortening the path (n in a row, at least leastStall), more of them buy
// nothing: the path sits in a basin that one kick at a time does not leave. The search then runs
// trials instead: the best path changed in many places at once, searched again with kicks of its
// own until those stall, and merged with the best path by a search that joins every node only to
// its neighbours in the two (see PathRecombination); the merged path replaces the best one when
// shorter.
class PathSearch {
  public:
    // Kicks in a row without a shorter path after which the iterated search turns to trials: one
    // a node, and at least leastStall.
    static constexpr std::int64_t leastStall = 100;
    // The kicks that perturb the best path for a trial: one for every nodesPerPerturbingKick
    // nodes, and at least one.
    static constexpr std::int32_t nodesPerPerturbingKick = 100;
    // Kicks in a row without a shorter trial path after which the trial is merged: one for every
    // nodesPerTrialStall nodes, and at least leastTrialStall.
    static constexpr std::int32_t nodesPerTrialStall = 4;
    static constexpr std::int64_t leastTrialStall = 50;
    // The kicks on the merged path after its descent: one for every nodesPerMergeKick nodes, and
    // at least leastMergeKicks.
    static constexpr std::int32_t nodesPerMergeKick = 20;
    static constexpr std::int64_t leastMergeKicks = 20;

    // Searches from path (n nodes, each once; not changed) and writes the best path found into
    // best (n nodes; may not alias path), or path itself where the one found measures longer (a
    // NaN length ranking after every other). The monitor is polled before every kick and hears of
    // every kick done; the first descent always runs to its end. Nothing depends on the number
    // of kicks still to come, so a search stopped after k kicks leaves the path that a search of
    // k kicks leaves.
    static SearchOutcome improve(const SearchSpace& space, const std::int32_t* path,
                                 std::int32_t* best, std::int64_t kicks, std::uint64_t seed,
                                 SearchMonitor& monitor);

    // The search from path as improve's, but joining nodes to the given candidates, and with
    // neither the reordering of clusters nor trials: the recombination's, from a start's path.
    static SearchOutcome search(const SearchSpace& space, const CandidateSet& candidates,
                                const std::int32_t* path, std::int32_t* best, std::int64_t kicks,
                                std::uint64_t seed, SearchMonitor& monitor);
};

} // namespace kestro::search
