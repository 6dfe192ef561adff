/*
 * Runs the path search into a buffer of its own and copies the result over the caller's path, and
 * checks separately that a path is a permutation.
 */
#include "path_improver.h"

#include "path_search.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestro::search {

SearchOutcome PathImprover::improve(const SearchSpace& space, std::int32_t* path,
                                    std::int64_t kicks, std::uint64_t seed,
                                    SearchMonitor& monitor) {
    const std::int32_t n = space.matrix().nodeCount();
    space.ends().moveToEnds(path, n);
    // The search reads path again at its end, to put it back if the result measures longer, so it
    // must not write its best path into the same array.
    std::vector<std::int32_t> found(static_cast<std::size_t>(n));
    const SearchOutcome outcome =
        PathSearch::improve(space, path, found.data(), kicks, seed, monitor);
    std::copy(found.begin(), found.end(), path);
    return outcome;
}

void PathImprover::checkPermutation(const std::int32_t* path, std::int32_t nodeCount) {
    const std::string expected =
        "tour must hold each node 0 ... " + std::to_string(nodeCount - 1) + " once, got ";
    // Holds each node's position plus 1, so that 0 means not seen: for 0, 2, 2 the last step finds
    // 2 and reports tour[1] and tour[2]. With nodeCount entries in range and none repeated, no
    // node can be missing.
    std::vector<std::int32_t> seenAt(static_cast<std::size_t>(nodeCount));
    for (std::int32_t k = 0; k < nodeCount; k++) {
        const std::int32_t node = path[k];
        if (node < 0 || node >= nodeCount) {
            throw std::invalid_argument(expected + std::to_string(node) + " at tour[" +
                                        std::to_string(k) + "]");
        }
        std::int32_t& seen = seenAt[static_cast<std::size_t>(node)];
        if (seen != 0) {
            throw std::invalid_argument(expected + std::to_string(node) + " at tour[" +
                                        std::to_string(seen - 1) + "] and tour[" +
                                        std::to_string(k) + "]");
        }
        seen = k + 1;
    }
}

} // namespace kestro::search
