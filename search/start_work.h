#pragma once

#include "colony_matrix.h"
#include "distance_matrix.h"
#include "search_monitor.h"
#include "shared_search_space.h"

#include <kestro/colony_parameters.h>
#include <kestro/path_solver.h>

#include <cstdint>
#include <vector>

namespace kestro::search {

// A path and its length, the sum of its steps left to right.
struct FoundPath {
    std::vector<std::int32_t> path;
    double length = 0.0;
};

// What one colony returned: its best path and the seed that continues its generator.
struct ColonyPath {
    FoundPath found;
    std::uint32_t nextSeed = 0;
};

// The work of one solve: for every start its colony and then the improvement of the colony's
// path, which a monitor may stop between kicks; after the starts, the recombination of the best
// starts' paths. The improvements share one search space of the matrix, made by the first start
// that needs it.
class StartWork {
  public:
    // colony holds the node count; matrix is what the colonies read, distances what the search
    // reads (row = from). kicks counts only when improving. Every start's path is made to have
    // the given ends.
    StartWork(const ColonyParameters& colony, const ColonyMatrix& matrix,
              const DistanceMatrix& distances, bool improving, std::int64_t kicks,
              const FixedEnds& ends);

    bool improving() const { return improvingPaths; }
    // The kicks each start is given after its first local search.
    std::int64_t kicksPerStart() const { return improvingPaths ? kicks : 0; }

    // Throws std::invalid_argument when the colony finds no path of finite length.
    ColonyPath colony(std::uint32_t seed) const;

    // The start's outcome from its colony's path: improved under the monitor, or the colony's
    // path with its fixed nodes moved to the ends when the solve does not improve, or when the
    // monitor asks to stop before the local search begins. The first local search is not polled, so
    // that every improved start replays exactly.
    StartOutcome improve(std::int32_t start, std::uint32_t seed, ColonyPath colony,
                         SearchMonitor& monitor);

    // The paths of the kept starts (best first) recombined, from the best one's, with as many
    // kicks as each start had but at most n, seeded by seed; the best start's path when that is
    // no shorter, when the starts do not improve their paths, or when only one was kept.
    FoundPath recombined(const std::vector<StartOutcome>& kept, std::uint64_t seed,
                         SearchMonitor& monitor);

  private:
    ColonyParameters parameters;
    const ColonyMatrix& matrix;
    std::int32_t nodeCount;
    bool improvingPaths;
    std::int64_t kicks;
    DistanceMatrix distances;
    FixedEnds ends;
    SharedSearchSpace space;
};

} // namespace kestro::search
