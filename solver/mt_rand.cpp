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

void MTRand::regenerate() {
    for (std::int32_t k = 0; k < wordCount; ++k) {
        const std::uint32_t y = (state[k] & upperMask) | (state[(k + 1) % wordCount] & lowerMask);
        state[k] =
            state[(k + middleDistance) % wordCount] ^ (y >> 1) ^ ((y & 1u) ? twistConstant : 0u);
    }
    remaining = wordCount;
    nextWord = state.data();
}

} // namespace kestro
