#pragma once

#include <array>
#include <cstdint>

namespace kestro {

// The MT19937 state and the tempered outputs of its current block. A block is tempered all at
// once, at its first draw, in a loop the compiler runs in vector lanes, so that a draw only
// reads the next output; the outputs are those of genrand_int32, in the same order. The first
// block is twisted by seed() but tempered only at the first draw, so that a caller may still set
// its words. nextOutput always points at outputs[624 - remaining], so the record is neither
// copied nor moved.
struct MTRand {
    static constexpr std::int32_t wordCount = 624;
    std::array<std::uint32_t, wordCount> state{};
    std::array<std::uint32_t, wordCount> outputs{};
    const std::uint32_t* nextOutput = outputs.data();
    std::int32_t remaining = 0;
    // Whether state holds a twisted block that no draw has tempered yet.
    bool blockPending = false;

    MTRand() = default;
    MTRand(const MTRand&) = delete;
    MTRand& operator=(const MTRand&) = delete;

    // init_genrand of the reference, followed at once by the first block.
    void seed(std::uint32_t value);
    // Twists all 624 words in place.
    void regenerate();
    // genrand_int32 of the reference.
    std::uint32_t next() {
        if (remaining == 0) {
            refill();
        }
        --remaining;
        return *nextOutput++;
    }

  private:
    // The next block (the pending one, or a new twist), tempered, from its first output.
    void refill();
};

} // namespace kestro
