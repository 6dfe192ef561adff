#pragma once

#include "remaining_sums.h"

#include <cstddef>
#include <cstdint>

namespace kestro {

// The rank in a compact list of remaining nodes of the first node of the largest choice value
// above zero, or 0 (the lowest remaining node) when none is above zero. A strictly larger value
// wins, so a NaN never wins, -0.0 never beats +0.0 and an equal value keeps the earlier node.
//
// The list is scanned block by block with its entries loaded two at a time (nodePairAt); a
// block only keeps the running maximum (value > best ? value : best, one instruction). The
// block in which the maximum last rose holds its first occurrence, which a final scan of that
// block finds.
inline std::size_t greedyRank(const double* row, const std::int32_t* nodes, std::size_t count) {
    double best = 0.0;
    std::size_t riseStart = 0;
    std::size_t j = 0;
    for (; j + sumBlock <= count; j += sumBlock) {
        const std::int32_t* blockNodes = nodes + j;
        const double before = best;
        double max = before;
        for (std::size_t k = 0; k < sumBlock; k += 2) {
            const NodePair pair = nodePairAt(blockNodes + k);
            const double first = row[pair.first];
            const double second = row[pair.second];
            max = first > max ? first : max;
            max = second > max ? second : max;
        }
        best = max;
        riseStart = max > before ? j : riseStart;
    }
    const double before = best;
    for (std::size_t k = j; k < count; ++k) {
        const double value = row[nodes[k]];
        best = value > best ? value : best;
    }
    riseStart = best > before ? j : riseStart;
    if (!(best > 0.0)) {
        return 0;
    }
    std::size_t k = riseStart;
    while (!(row[nodes[k]] == best)) {
        ++k;
    }
    return k;
}

} // namespace kestro
