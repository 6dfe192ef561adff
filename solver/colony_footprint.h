#pragma once

#include <cstdint>

namespace kestro {

// About how many bytes a colony of n nodes and m ants allocates: its trail and heuristic
// matrices stored once each (4 bytes a cell of the n x n matrix, the tiles on the diagonal and
// the padding of the last ones adding about 1000 bytes a node between them), the float copy of
// the choice matrix with its line summaries (a quarter byte a cell), and per ant a few n-entry
// arrays and its share of the pending trail update. Computed in double, so that no count can
// overflow it.
inline double colonyFootprintBytes(std::int32_t nodeCount, std::int32_t antCount) {
    const double n = nodeCount;
    const double m = antCount;
    return (4.0 + 4.0 + 4.0 + 0.25) * n * n + 1100.0 * n + (m + 1.0) * (33.0 * n + 256.0);
}

} // namespace kestro
