#pragma once

#include "remaining_sums.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace kestro {

// For each of Width ants, the rank in its compact list of remaining nodes of the first node of
// the largest choice value above zero, or 0 (the lowest remaining node) when none is above zero.
// A strictly larger value wins, so a NaN never wins, -0.0 never beats +0.0 and an equal value
// keeps the earlier node. All ants of a pass have the same number of nodes left.
//
// The ants are scanned block by block, each ant's block in one go with its entries loaded two
// at a time (nodePairAt); a block only keeps the running maximum (value > best ? value : best, one
// instruction). The block in which the maximum last rose holds its first occurrence, which a
// final scan of that block finds.
template <std::size_t Width>
std::array<std::size_t, Width> greedyRanks(const std::array<const double*, Width>& rows,
                                           const std::array<const std::int32_t*, Width>& nodes,
                                           std::size_t count) {
    std::array<double, Width> best{};
    std::array<std::size_t, Width> riseStart{};
    std::size_t j = 0;
    for (; j + sumBlock <= count; j += sumBlock) {
        for (std::size_t a = 0; a < Width; ++a) {
            const double* row = rows[a];
            const std::int32_t* blockNodes = nodes[a] + j;
            const double before = best[a];
            double max = before;
            for (std::size_t k = 0; k < sumBlock; k += 2) {
                const NodePair pair = nodePairAt(blockNodes + k);
                const double first = row[pair.first];
                const double second = row[pair.second];
                max = first > max ? first : max;
                max = second > max ? second : max;
            }
            best[a] = max;
            riseStart[a] = max > before ? j : riseStart[a];
        }
    }
    for (std::size_t a = 0; a < Width; ++a) {
        const double before = best[a];
        for (std::size_t k = j; k < count; ++k) {
            const double value = rows[a][nodes[a][k]];
            best[a] = value > best[a] ? value : best[a];
        }
        riseStart[a] = best[a] > before ? j : riseStart[a];
    }
    std::array<std::size_t, Width> ranks{};
    for (std::size_t a = 0; a < Width; ++a) {
        if (best[a] > 0.0) {
            std::size_t k = riseStart[a];
            while (!(rows[a][nodes[a][k]] == best[a])) {
                ++k;
            }
            ranks[a] = k;
        }
    }
    return ranks;
}

} // namespace kestro
