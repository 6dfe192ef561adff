#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kestro {

// The running sums of a weighted move are kept only at the end of every block of this many
// nodes; a roulette finds its block among them and adds the few values of that block again.
constexpr std::size_t sumBlock = 8;

inline std::size_t sumBlockCount(std::size_t count) {
    return (count + sumBlock - 1) / sumBlock;
}

// Two consecutive entries of a compact list, taken with one 64-bit load: the scans over the
// lists are bound by their loads, and an entry loaded on its own costs as much as its value.
struct NodePair {
    std::uint32_t first;
    std::uint32_t second;
};

inline NodePair nodePairAt(const std::int32_t* entries) {
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
                  "the first entry must be the low half of the 64-bit word");
    std::uint64_t both;
    std::memcpy(&both, entries, sizeof both);
    return NodePair{static_cast<std::uint32_t>(both), static_cast<std::uint32_t>(both >> 32)};
}

// Running sums of the choice values of the nodes still to be placed, in ascending node order,
// for Width ants at once: each ant's additions form one dependent chain, and the ants take turns
// block by block, so that the processor overlaps their chains while each block needs only its
// own ant's row and list in registers; one load fetches two list entries. The total over
// nodes[a][0] ... nodes[a][j], added left to right from +0.0 exactly as a full-row roulette adds
// them, is stored in blockTotals[a][j / sumBlock] for the last j of each block, the last, partial
// block included.
template <std::size_t Width>
void accumulateRemaining(const std::array<const double*, Width>& rows,
                         const std::array<const std::int32_t*, Width>& nodes,
                         const std::array<double*, Width>& blockTotals, std::size_t count) {
    std::array<double, Width> totals{};
    std::size_t block = 0;
    std::size_t j = 0;
    for (; j + sumBlock <= count; j += sumBlock, ++block) {
        for (std::size_t a = 0; a < Width; ++a) {
            const double* row = rows[a];
            const std::int32_t* blockNodes = nodes[a] + j;
            double total = totals[a];
            for (std::size_t k = 0; k < sumBlock; k += 2) {
                const NodePair pair = nodePairAt(blockNodes + k);
                total = total + row[pair.first];
                total = total + row[pair.second];
            }
            totals[a] = total;
            blockTotals[a][block] = total;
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
