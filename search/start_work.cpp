/*
 * Carries a start from seed to finished path, and merges the kept starts at the end. colony()
 * yields a path and the next seed, improve() takes that over, fixes its ends and runs the local
 * search on it, and recombined() works on the outcomes. The search space is asked for only where a
 * search really runs, so a solve that does not improve never builds it.
 */
#include "start_work.h"

#include "colony_refusal.h"
#include "ordered_math.h"
#include "path_improver.h"
#include "path_recombination.h"

#include <kestro/ant_colony.h>
#include <kestro/tour_info.h>

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <utility>

namespace kestro::search {

StartWork::StartWork(const ColonyParameters& colony, const ColonyMatrix& matrix,
                     const DistanceMatrix& distances, bool improving, std::int64_t kicks,
                     const FixedEnds& ends)
    : parameters(colony), matrix(matrix), nodeCount(distances.nodeCount()),
      improvingPaths(improving), kicks(kicks), distances(distances), ends(ends),
      space(distances, ends) {}

ColonyPath StartWork::colony(std::uint32_t seed) const {
    // The seed keeps its bits but may turn negative: 4294967295 is passed as -1.
    AntColony colony(&parameters, matrix.cells(), static_cast<std::int32_t>(seed));
    const TourInfo best = colony.run();
    std::vector<std::int32_t> nodes = best.getNodes();
    // A path that does not hold every node means that the colony found none of finite length.
    if (nodes.size() != static_cast<std::size_t>(nodeCount)) {
        throw std::invalid_argument(noFinitePathFound);
    }
    return {{std::move(nodes), best.getLength()}, colony.nextSeed()};
}

StartOutcome StartWork::improve(std::int32_t start, std::uint32_t seed, ColonyPath colony,
                                SearchMonitor& monitor) {
    StartOutcome outcome;
    outcome.start = start;
    outcome.seed = seed;
    outcome.colonyLength = colony.found.length;
    outcome.length = colony.found.length;
    outcome.nextSeed = colony.nextSeed;
    outcome.path = std::move(colony.found.path);
    // Moving nodes changes the steps, so the colony's own length no longer fits the path and both
    // lengths are measured again.
    if (ends.moveToEnds(outcome.path.data(), nodeCount)) {
        outcome.colonyLength = distances.measure(outcome.path.data());
        outcome.length = outcome.colonyLength;
    }
    if (!improvingPaths) {
        return outcome;
    }
    // Checked before space.get(), so a stopped start does not wait for the search space to be
    // made.
    if (monitor.stopRequested()) {
        outcome.stopped = true;
        return outcome;
    }
    // The search works on outcome.path in place; only its length and counts come back in the
    // result.
    const SearchOutcome search =
        PathImprover::improve(space.get(), outcome.path.data(), kicks, seed, monitor);
    outcome.length = search.length;
    outcome.improved = true;
    outcome.kicksDone = search.kicksDone;
    outcome.stopped = search.stopped;
    return outcome;
}

FoundPath StartWork::recombined(const std::vector<StartOutcome>& kept, std::uint64_t seed,
                                SearchMonitor& monitor) {
    // kept must not be empty, since front() is read before its size is checked.
    const StartOutcome& best = kept.front();
    if (!improvingPaths || kept.size() < 2) {
        return {best.path, best.length};
    }
    std::vector<std::vector<std::int32_t>> paths;
    paths.reserve(kept.size());
    for (const StartOutcome& start : kept) {
        paths.push_back(start.path);
    }
    std::vector<std::int32_t> path(static_cast<std::size_t>(nodeCount));
    const SearchOutcome outcome =
        PathRecombination::recombine(space.get(), paths, 0, path.data(),
                                     std::min<std::int64_t>(kicks, nodeCount), seed, monitor);
    // Only a strictly better result replaces the best start's path; a tie keeps it.
    if (ranksBefore(outcome.length, best.length)) {
        return {std::move(path), outcome.length};
    }
    return {best.path, best.length};
}

} // namespace kestro::search
