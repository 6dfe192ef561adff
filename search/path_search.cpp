#include "path_search.h"

#include "candidate_set.h"
#include "double_bridge_kick.h"
#include "lin_kernighan.h"
#include "move_journal.h"
#include "search_graph.h"
#include "search_space.h"
#include "segment_reordering.h"
#include "split_mix64.h"
#include "two_level_list.h"

#include <algorithm>

namespace kestro::search {

SearchOutcome PathSearch::improve(const SearchSpace& space, const std::int32_t* path,
                                  std::int32_t* best, std::int64_t kicks, std::uint64_t seed,
                                  SearchMonitor& monitor) {
    const DistanceMatrix& matrix = space.matrix();
    if (matrix.nodeCount() < 2) {
        std::copy(path, path + matrix.nodeCount(), best);
        return {matrix.measure(best), 0, false};
    }
    return search(space, space.candidates(), space.graph().tourOf(path), best, kicks, seed,
                  monitor);
}

SearchOutcome PathSearch::search(const SearchSpace& space, const CandidateSet& candidates,
                                 const std::vector<std::int32_t>& tourOrder, std::int32_t* best,
                                 std::int64_t kicks, std::uint64_t seed, SearchMonitor& monitor) {
    const DistanceMatrix& matrix = space.matrix();
    const SearchGraph& graph = space.graph();
    TwoLevelList tour(tourOrder);
    MoveJournal journal(tour);
    LinKernighan search(graph, candidates, tour, journal);
    for (const std::int32_t edges : {cheapMove, LinKernighan::mostEdges}) {
        search.useMoves(edges);
        search.queueAll(graph.pathStart());
        search.optimise();
    }
    SegmentReordering(graph, candidates).alternate(tour, journal, search);
    journal.clear();
    graph.writePath(tour, best);
    double bestLength = matrix.measure(best);
    if (kicks == 0 || !DoubleBridgeKick::fits(graph)) {
        return {bestLength, 0, false};
    }
    DoubleBridgeKick kick(graph, tour, journal);
    SplitMix64 random(seed);
    std::int64_t done = 0;
    const std::int64_t cheapKicks = matrix.nodeCount();
    while (done < kicks && !monitor.stopRequested()) {
        search.useMoves(done < cheapKicks ? cheapMove : LinKernighan::mostEdges);
        search.resetGains();
        for (const std::int32_t node : kick.kick(random)) {
            search.queue(node);
        }
        search.optimise();
        const double gain = kick.gain() + search.gainSum();
        const double scale = kick.scale() + search.scaleSum();
        if (LinKernighan::isTaken(gain, scale,
                                  kick.hadInfiniteTerm() || search.gainsHadInfiniteTerm())) {
            journal.clear();
            graph.writePath(tour, best);
            bestLength = matrix.measure(best);
        } else {
            journal.undoTo(0);
        }
        done++;
        monitor.kicksDone(done, bestLength);
    }
    return {bestLength, done, done < kicks};
}

} // namespace kestro::search
