#pragma once

#include "candidate_set.h"
#include "double_bridge_kick.h"
#include "lin_kernighan.h"
#include "move_journal.h"
#include "split_mix64.h"
#include "two_level_list.h"

#include <cstdint>
#include <vector>

namespace kestro::search {

class SearchGraph;

// One tour of the graph with the Lin–Kernighan search on it and the kicks that perturb it.
//
// Moves of at most cheapMove edges cost a fifth of the largest and gain about as much while the
// tour is far from their local optima: the descent makes them first and the largest from there,
// which halves its time from a poor tour.
class TourSearch {
  public:
    static constexpr std::int32_t cheapMove = 3;

    // The tour tourOrder of the graph, whose nodes the search joins to the given candidates;
    // both must outlive this.
    TourSearch(const SearchGraph& graph, const CandidateSet& candidates,
               const std::vector<std::int32_t>& tourOrder);

    TourSearch(const TourSearch&) = delete;
    TourSearch& operator=(const TourSearch&) = delete;

    // Searches from every node until no move of at most cheapMove edges, and then none of the
    // largest, shortens the tour.
    void descend();

    // Repairs a wrong order of the tour's clusters, which the descent leaves (see
    // SegmentReordering).
    void reorderSegments();

    // Kicks the tour and searches around the kick with moves of at most `edges` edges; keeps the
    // result when it is shorter for certain and returns whether it did, undoes it otherwise.
    bool kick(SplitMix64& random, std::int32_t edges);

    // Makes `count` kicks and keeps them, whatever they cost, then searches around all of them
    // with the largest moves: a tour that differs from this one in `count` small places.
    void perturb(SplitMix64& random, std::int32_t count);

    // Writes the open path of n nodes that the tour is.
    void writePath(std::int32_t* path) const;

    // The graph's tour, from the joint.
    std::vector<std::int32_t> tourOrder() const;

  private:
    const SearchGraph& graph;
    const CandidateSet& candidates;
    TwoLevelList tour;
    MoveJournal journal;
    LinKernighan search;
    DoubleBridgeKick kicks;
};

} // namespace kestro::search
