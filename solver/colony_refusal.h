#pragma once

#include <kestro/colony_parameters.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace kestro {

// What a colony run is refused for, in the words Java callers know from findBestTour; the JNI
// entry and the search engine's colonies refuse alike.

// For one node the fresh path [0] is already complete; more nodes need an ant and an iteration.
// Returns true when the counts cannot give a path, with the reason written into message (size
// bytes, the caller's own: nothing is allocated, so this is safe in a handler of bad_alloc).
inline bool describeCountsRefusal(const ColonyParameters& parameters, std::int32_t nodeCount,
                                  char* message, std::size_t size) {
    if (parameters.getAntCount() < 0) {
        std::snprintf(message, size, "antCount must not be negative, got %d",
                      parameters.getAntCount());
        return true;
    }
    if (nodeCount > 1 && parameters.getIterationCount() < 1) {
        std::snprintf(message, size,
                      "iterationCount must be at least 1 when tour.length > 1, got %d",
                      parameters.getIterationCount());
        return true;
    }
    if (nodeCount > 1 && parameters.getAntCount() < 1) {
        std::snprintf(message, size, "antCount must be at least 1 when tour.length > 1, got %d",
                      parameters.getAntCount());
        return true;
    }
    return false;
}

// Why a run whose ants found no path shorter than DBL_MAX gives no path.
constexpr const char* noFinitePathFound =
    "no finite path was found: every path length measured was NaN, infinite or Double.MAX_VALUE";

} // namespace kestro
