/*
 * Turns every path into a tour, unites the tours' edges into one candidate set and searches from
 * the base path over it.
 */
#include "path_recombination.h"

#include "candidate_set.h"
#include "path_search.h"
#include "search_graph.h"
#include "search_space.h"

namespace kestro::search {

SearchOutcome PathRecombination::recombine(const SearchSpace& space,
                                           const std::vector<std::vector<std::int32_t>>& paths,
                                           std::size_t base, std::int32_t* best, std::int64_t kicks,
                                           std::uint64_t seed, SearchMonitor& monitor) {
    // A path this short has no edge to recombine; improve just copies and measures it.
    if (paths[base].size() < 2) {
        return PathSearch::improve(space, paths[base].data(), best, 0, seed, monitor);
    }
    const SearchGraph& graph = space.graph();
    std::vector<std::vector<std::int32_t>> tours;
    tours.reserve(paths.size());
    for (const std::vector<std::int32_t>& path : paths) {
        tours.push_back(graph.tourOf(path.data()));
    }
    const CandidateSet united = CandidateSet::ofTours(graph, tours);
    // The search can still put the base path back at its end, so best must not be that path's own
    // array.
    return PathSearch::search(space, united, paths[base].data(), best, kicks, seed, monitor);
}

} // namespace kestro::search
