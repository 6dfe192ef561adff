#pragma once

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

// Running sums of the choice values of the nodes still to be placed, in ascending node order:
// the total over nodes[0] ... nodes[j], added left to right from +0.0 exactly as a full-row
// roulette adds them, is stored in blockTotals[j / sumBlock] for the last j of each block, the
// last, partial block included. One load fetches two list entries.
inline void accumulateRemaining(const double* row, const std::int32_t* nodes, double* blockTotals,
                                std::size_t count) {
    double total = 0.0;
    std::size_t block = 0;
    std::size_t j = 0;
    for (; j + sumBlock <= count; j += sumBlock, ++block) {
        for (std::size_t k = 0; k < sumBlock; k += 2) {
            const NodePair pair = nodePairAt(nodes + j + k);
            total = total + row[pair.first];
            total = total + row[pair.second];
        }
        blockTotals[block] = total;
    }
    if (j == count) {
        return;
    }
    for (; j < count; ++j) {
        total = total + row[nodes[j]];
    }
    blockTotals[block] = total;
}

} // namespace kestro
