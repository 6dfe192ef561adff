#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kestro {

// For each of Width ants, the rank in its compact list of remaining nodes of the first node of
// the largest choice value above zero, or 0 (the lowest remaining node) when none is above zero.
// A strictly larger value wins, so a NaN never wins, -0.0 never beats +0.0 and an equal value
// keeps the earlier node. The ants are scanned side by side so that their rows are fetched at
// once; a new maximum is rare, so the branch is well predicted. All ants of a pass have the same
// number of nodes left.
template <std::size_t Width>
std::array<std::size_t, Width> greedyRanks(const std::array<const double*, Width>& rows,
                                           const std::array<const std::int32_t*, Width>& nodes,
                                           std::size_t count) {
    std::array<double, Width> best{};
    std::array<std::size_t, Width> ranks{};
    for (std::size_t j = 0; j < count; ++j) {
        for (std::size_t a = 0; a < Width; ++a) {
            const double value = rows[a][nodes[a][j]];
            if (value > best[a]) {
                best[a] = value;
                ranks[a] = j;
            }
        }
    }
    return ranks;
}

} // namespace kestro
