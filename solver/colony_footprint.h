#pragma once

#include <cstdint>

namespace kestro {

// About how many bytes a colony of n nodes and m ants allocates: its three n x n matrices and a
// few n-entry arrays per ant. Computed in double, so that no count can overflow it.
inline double colonyFootprintBytes(std::int32_t nodeCount, std::int32_t antCount) {
    const double n = nodeCount;
    const double m = antCount;
    return 3.0 * 8.0 * n * n + m * (24.0 * n + 256.0);
}

} // namespace kestro
