#pragma once

#include <cstdint>

namespace kestro {

// About how many bytes a colony of n nodes and m ants allocates: its two n x n double matrices,
// the float copy of the choice matrix with its block summaries (a quarter byte per cell) and a
// few n-entry arrays per ant. Computed in double, so that no count can overflow it.
inline double colonyFootprintBytes(std::int32_t nodeCount, std::int32_t antCount) {
    const double n = nodeCount;
    const double m = antCount;
    return (2.0 * 8.0 + 4.0 + 0.25) * n * n + m * (25.0 * n + 256.0);
}

} // namespace kestro
