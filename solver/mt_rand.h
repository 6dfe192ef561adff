#pragma once

#include <array>
#include <cstdint>

namespace kestro {

// The MT19937 state. nextWord always points at state[624 - remaining], so the record is
// neither copied nor moved.
struct MTRand {
    static constexpr std::int32_t wordCount = 624;

    std::array<std::uint32_t, wordCount> state{};
    std::uint32_t* nextWord = state.data();
    std::int32_t remaining = 0;

    MTRand() = default;
    MTRand(const MTRand&) = delete;
    MTRand& operator=(const MTRand&) = delete;

    // init_genrand of the reference, followed at once by the first block.
    void seed(std::uint32_t value);
    // Twists all 624 words in place and rewinds to the first one.
    void regenerate();
    // genrand_int32 of the reference.
    std::uint32_t next() {
        if (remaining == 0) {
            regenerate();
        }
        --remaining;
        std::uint32_t y = *nextWord++;
        y ^= y >> 11;
        y ^= (y << 7) & 0x9d2c5680u;
        y ^= (y << 15) & 0xefc60000u;
        y ^= y >> 18;
        return y;
    }
};

} // namespace kestro
