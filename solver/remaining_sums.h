#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kestro {

// The running sums of a weighted move are kept only at the end of every block of this many
// nodes; a roulette finds its block among them and adds the few values of that block again.
constexpr std::size_t sumBlock = 8;

inline std::size_t sumBlockCount(std::size_t count) {
    return (count + sumBlock - 1) / sumBlock;
}

// Running sums of the choice values of the nodes still to be placed, in ascending node order,
// for Width ants at once: each ant's additions form one dependent chain, and interleaving the
// chains lets them overlap. The total over nodes[a][0] ... nodes[a][j], added left to right from
// +0.0 exactly as a full-row roulette adds them, is stored in blockTotals[a][j / sumBlock] for
// the last j of each block, the last, partial block included.
template <std::size_t Width>
void accumulateRemaining(const std::array<const double*, Width>& rows,
                         const std::array<const std::int32_t*, Width>& nodes,
                         const std::array<double*, Width>& blockTotals, std::size_t count) {
    std::array<double, Width> totals{};
    std::size_t block = 0;
    std::size_t j = 0;
    for (; j + sumBlock <= count; j += sumBlock, ++block) {
        for (std::size_t k = j; k < j + sumBlock; ++k) {
            for (std::size_t a = 0; a < Width; ++a) {
                totals[a] = totals[a] + rows[a][nodes[a][k]];
            }
        }
        for (std::size_t a = 0; a < Width; ++a) {
            blockTotals[a][block] = totals[a];
        }
    }
    if (j == count) {
        return;
    }
    for (; j < count; ++j) {
        for (std::size_t a = 0; a < Width; ++a) {
            totals[a] = totals[a] + rows[a][nodes[a][j]];
        }
    }
    for (std::size_t a = 0; a < Width; ++a) {
        blockTotals[a][block] = totals[a];
    }
}

} // namespace kestro
