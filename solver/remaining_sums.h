#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kestro {

// Running sums of the choice values of the nodes still to be placed, in ascending node order,
// for Width ants at once: each ant's additions form one dependent chain, and interleaving the
// chains lets them overlap. sums[a][j] = rows[a][nodes[a][0]] + ... + rows[a][nodes[a][j]],
// added left to right from +0.0 exactly as a full-row roulette adds them.
template <std::size_t Width>
void accumulateRemaining(const std::array<const double*, Width>& rows,
                         const std::array<const std::int32_t*, Width>& nodes,
                         const std::array<double*, Width>& sums, std::size_t count) {
    std::array<double, Width> totals{};
    for (std::size_t j = 0; j < count; ++j) {
        for (std::size_t a = 0; a < Width; ++a) {
            totals[a] = totals[a] + rows[a][nodes[a][j]];
            sums[a][j] = totals[a];
        }
    }
}

} // namespace kestro
