#include "path_search.h"

#include "candidate_set.h"
#include "double_bridge_kick.h"
#include "lin_kernighan.h"
#include "ordered_math.h"
#include "search_graph.h"
#include "search_space.h"
#include "split_mix64.h"
#include "tour_search.h"

#include <algorithm>

namespace kestro::search {

namespace {

// The kicks of a search counted against its budget, and reported to its monitor.
class KickBudget {
  public:
    KickBudget(std::int64_t kicks, SearchMonitor& monitor) : kicks(kicks), monitor(monitor) {}

    // Whether another kick may be made: the budget has one left and no stop has come.
    bool mayKick() const { return done < kicks && !monitor.stopRequested(); }

    void kicked(double bestLength) {
        done++;
        monitor.kicksDone(done, bestLength);
    }

    std::int64_t kicksDone() const { return done; }

    SearchOutcome outcome(double length) const { return {length, done, done < kicks}; }

  private:
    std::int64_t kicks;
    SearchMonitor& monitor;
    std::int64_t done = 0;
};

// The shortest path found so far, in the caller's array, with its length measured left to right.
class BestPath {
  public:
    BestPath(const DistanceMatrix& matrix, std::int32_t* path)
        : matrix(matrix), path(path), offered(static_cast<std::size_t>(matrix.nodeCount())) {}

    // Takes the tour's path, which a kick of certain gain has made shorter.
    void take(const TourSearch& tour) {
        tour.writePath(path);
        pathLength = matrix.measure(path);
    }

    // Takes the tour's path when it measures shorter.
    void offer(const TourSearch& tour) {
        tour.writePath(offered.data());
        const double length = matrix.measure(offered.data());
        if (length < pathLength) {
            std::copy(offered.begin(), offered.end(), path);
            pathLength = length;
        }
    }

    // Puts back the path the search was handed when the path found measures longer: moves of
    // certain gain can still lengthen a left-to-right sum that overflows on the way.
    void keepNoLongerThan(const std::int32_t* handed) {
        const double handedLength = matrix.measure(handed);
        if (ranksBefore(handedLength, pathLength)) {
            std::copy(handed, handed + offered.size(), path);
            pathLength = handedLength;
        }
    }

    const std::int32_t* nodes() const { return path; }
    double length() const { return pathLength; }

  private:
    const DistanceMatrix& matrix;
    std::int32_t* path;
    std::vector<std::int32_t> offered;
    double pathLength = 0.0;
};

// The moves of at most this many edges follow kick number `done` of the iterated search.
std::int32_t movesAfterKick(std::int64_t done, std::int32_t nodeCount) {
    return done < nodeCount ? TourSearch::cheapMove : LinKernighan::mostEdges;
}

// Kicks the tour, keeping the kicks that shorten it, until `stall` kicks in a row have not or
// the budget ends; offers every shorter tour to best.
void kickUntilStalled(TourSearch& tour, BestPath& best, std::int64_t stall, SplitMix64& random,
                      KickBudget& budget) {
    for (std::int64_t since = 0; since < stall && budget.mayKick();) {
        if (tour.kick(random, LinKernighan::mostEdges)) {
            since = 0;
            best.offer(tour);
        } else {
            since++;
        }
        budget.kicked(best.length());
    }
}

// Merges the trial's path with the best path, from the best one, and kicks the merged path; a
// shorter one replaces the best.
void merge(const SearchSpace& space, const std::vector<std::int32_t>& bestTour,
           const TourSearch& trial, BestPath& best, SplitMix64& random, KickBudget& budget) {
    const SearchGraph& graph = space.graph();
    const std::int32_t n = space.matrix().nodeCount();
    const CandidateSet united = CandidateSet::ofTours(graph, {bestTour, trial.tourOrder()});
    TourSearch merged(graph, united, graph.tourOf(best.nodes()));
    merged.descend();
    best.offer(merged);
    const std::int64_t kicks =
        std::max<std::int64_t>(PathSearch::leastMergeKicks, n / PathSearch::nodesPerMergeKick);
    for (std::int64_t k = 0; k < kicks && budget.mayKick(); k++) {
        if (merged.kick(random, LinKernighan::mostEdges)) {
            best.offer(merged);
        }
        budget.kicked(best.length());
    }
}

// One trial: the best path perturbed in many places, kicked until its kicks stall, and merged
// with the best path. The perturbation counts as a kick.
void runTrial(const SearchSpace& space, BestPath& best, SplitMix64& random, KickBudget& budget) {
    const SearchGraph& graph = space.graph();
    const std::int32_t n = space.matrix().nodeCount();
    const std::vector<std::int32_t> bestTour = graph.tourOf(best.nodes());
    TourSearch trial(graph, space.candidates(), bestTour);
    trial.perturb(random, std::max(1, n / PathSearch::nodesPerPerturbingKick));
    best.offer(trial);
    budget.kicked(best.length());
    kickUntilStalled(
        trial, best,
        std::max<std::int64_t>(PathSearch::leastTrialStall, n / PathSearch::nodesPerTrialStall),
        random, budget);
    if (budget.mayKick()) {
        merge(space, bestTour, trial, best, random, budget);
    }
}

// The iterated search from path over the given candidates. A start's own search (ownPath) puts
// the clusters in order after its descent and turns to trials once its kicks stall; the
// recombination's does neither, as its path is a start's, and its candidates are the starts'
// edges.
SearchOutcome searchFrom(const SearchSpace& space, const CandidateSet& candidates,
                         const std::int32_t* path, std::int32_t* best, std::int64_t kicks,
                         std::uint64_t seed, SearchMonitor& monitor, bool ownPath) {
    const SearchGraph& graph = space.graph();
    const std::int32_t n = space.matrix().nodeCount();
    TourSearch current(graph, candidates, graph.tourOf(path));
    current.descend();
    if (ownPath) {
        current.reorderSegments();
    }
    BestPath shortest(space.matrix(), best);
    shortest.take(current);
    if (kicks == 0 || !DoubleBridgeKick::fits(graph)) {
        shortest.keepNoLongerThan(path);
        return {shortest.length(), 0, false};
    }
    SplitMix64 random(seed);
    KickBudget budget(kicks, monitor);
    const std::int64_t stall = ownPath ? std::max<std::int64_t>(PathSearch::leastStall, n) : kicks;
    for (std::int64_t since = 0; since < stall && budget.mayKick();) {
        if (current.kick(random, movesAfterKick(budget.kicksDone(), n))) {
            since = 0;
            shortest.take(current);
        } else {
            since++;
        }
        budget.kicked(shortest.length());
    }
    while (ownPath && budget.mayKick()) {
        runTrial(space, shortest, random, budget);
    }
    shortest.keepNoLongerThan(path);
    return budget.outcome(shortest.length());
}

} // namespace

SearchOutcome PathSearch::improve(const SearchSpace& space, const std::int32_t* path,
                                  std::int32_t* best, std::int64_t kicks, std::uint64_t seed,
                                  SearchMonitor& monitor) {
    const DistanceMatrix& matrix = space.matrix();
    const std::int32_t n = matrix.nodeCount();
    if (n < 2) {
        std::copy(path, path + n, best);
        return {matrix.measure(best), 0, false};
    }
    return searchFrom(space, space.candidates(), path, best, kicks, seed, monitor, true);
}

SearchOutcome PathSearch::search(const SearchSpace& space, const CandidateSet& candidates,
                                 const std::int32_t* path, std::int32_t* best, std::int64_t kicks,
                                 std::uint64_t seed, SearchMonitor& monitor) {
    return searchFrom(space, candidates, path, best, kicks, seed, monitor, false);
}

} // namespace kestro::search
