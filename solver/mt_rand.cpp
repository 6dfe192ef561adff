#include "mt_rand.h"

namespace kestro {

namespace {
constexpr std::int32_t middleDistance = 397;
constexpr std::uint32_t twistConstant = 0x9908b0dfu;
constexpr std::uint32_t upperMask = 0x80000000u;
constexpr std::uint32_t lowerMask = 0x7fffffffu;
} // namespace

void MTRand::seed(std::uint32_t value) {
    state[0] = value;
    for (std::uint32_t i = 1; i < static_cast<std::uint32_t>(wordCount); ++i) {
        state[i] = 1812433253u * (state[i - 1] ^ (state[i - 1] >> 30)) + i;
    }
    regenerate();
}

// The twist of word k reads words k + 1 and k + 397 modulo 624; the loop is split where those
// indices wrap, so that no modulo is taken per word. The order of the updates is unchanged.
void MTRand::regenerate() {
    const auto twist = [](std::uint32_t current, std::uint32_t next, std::uint32_t far) {
        const std::uint32_t y = (current & upperMask) | (next & lowerMask);
        return far ^ (y >> 1) ^ ((y & 1u) ? twistConstant : 0u);
    };
    std::int32_t k = 0;
    for (; k < wordCount - middleDistance; ++k) {
        state[k] = twist(state[k], state[k + 1], state[k + middleDistance]);
    }
    for (; k < wordCount - 1; ++k) {
        state[k] = twist(state[k], state[k + 1], state[k + middleDistance - wordCount]);
    }
    state[k] = twist(state[k], state[0], state[k + middleDistance - wordCount]);
    blockPending = true;
}

void MTRand::refill() {
    if (!blockPending) {
        regenerate();
    }
    for (std::int32_t k = 0; k < wordCount; ++k) {
        std::uint32_t y = state[k];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9d2c5680u;
        y ^= (y << 15) & 0xefc60000u;
        y ^= y >> 18;
        outputs[k] = y;
    }
    blockPending = false;
    remaining = wordCount;
    nextOutput = outputs.data();
}

} // namespace kestro
