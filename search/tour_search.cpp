/*
 * Runs kicks and Lin–Kernighan search on one tour, with both writing their changes to a shared
 * journal. Clearing the journal makes the changes final and undoing to 0 takes them back: descend
 * and perturb always keep theirs, while kick decides by the summed gain.
 */
#include "tour_search.h"

#include "search_graph.h"
#include "segment_reordering.h"

namespace kestro::search {

// The initialisers rely on the declaration order in the class: journal takes the tour, and search
// and kicks take both.
TourSearch::TourSearch(const SearchGraph& graph, const CandidateSet& candidates,
                       const std::vector<std::int32_t>& tourOrder)
    : graph(graph), candidates(candidates), tour(tourOrder), journal(tour),
      search(graph, candidates, tour, journal), kicks(graph, tour, journal) {}

void TourSearch::descend() {
    for (const std::int32_t edges : {cheapMove, LinKernighan::mostEdges}) {
        search.useMoves(edges);
        search.queueAll(graph.pathStart());
        search.optimise();
    }
    journal.clear();
}

void TourSearch::reorderSegments() {
    SegmentReordering(graph, candidates).alternate(tour, journal, search);
}

bool TourSearch::kick(SplitMix64& random, std::int32_t edges) {
    search.useMoves(edges);
    search.resetGains();
    for (const std::int32_t node : kicks.kick(random)) {
        search.queue(node);
    }
    search.optimise();
    // Judges the kick and the repair together: a kick that costs 5 followed by moves that gain 7
    // nets 2.
    const double gain = kicks.gain() + search.gainSum();
    const double scale = kicks.scale() + search.scaleSum();
    if (LinKernighan::isTaken(gain, scale,
                              kicks.hadInfiniteTerm() || search.gainsHadInfiniteTerm())) {
        journal.clear();
        return true;
    }
    // Takes back the search's moves and the kick itself, as both are in the journal.
    journal.undoTo(0);
    return false;
}

void TourSearch::perturb(SplitMix64& random, std::int32_t count) {
    search.useMoves(LinKernighan::mostEdges);
    for (std::int32_t k = 0; k < count; k++) {
        for (const std::int32_t node : kicks.kick(random)) {
            search.queue(node);
        }
    }
    search.optimise();
    journal.clear();
}

std::vector<std::int32_t> TourSearch::tourOrder() const {
    return tour.orderFrom(graph.pathStart());
}

void TourSearch::writePath(std::int32_t* path) const {
    graph.writePath(tour, path);
}

} // namespace kestro::search
