#pragma once

#include "random.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kestro::testing {

// Inverts one step y ^= (y shifted) & mask of the MT19937 tempering by fixed-point iteration.
inline std::uint32_t undoLeft(std::uint32_t y, int shift, std::uint32_t mask) {
    std::uint32_t x = y;
    for (int i = 0; i < 32; ++i) {
        x = y ^ ((x << shift) & mask);
    }
    return x;
}

inline std::uint32_t undoRight(std::uint32_t y, int shift) {
    std::uint32_t x = y;
    for (int i = 0; i < 32; ++i) {
        x = y ^ (x >> shift);
    }
    return x;
}

inline std::uint32_t untemper(std::uint32_t output) {
    std::uint32_t y = undoRight(output, 18);
    y = undoLeft(y, 15, 0xefc60000u);
    y = undoLeft(y, 7, 0x9d2c5680u);
    return undoRight(y, 11);
}

// The generator output whose real draw is exactly r (r must be a multiple of 2^-32 in [0, 1)).
inline std::uint32_t outputForReal(double r) {
    return static_cast<std::uint32_t>(r * 4294967296.0);
}

// A generator whose first draws are the given outputs, followed by the stream of seed 0.
inline std::unique_ptr<Random> scriptedRandom(const std::vector<std::uint32_t>& outputs) {
    auto generator = std::make_unique<MTRand>();
    generator->seed(0u);
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        generator->state[i] = untemper(outputs[i]);
    }
    return std::make_unique<Random>(std::move(generator));
}

inline std::unique_ptr<Random> scriptedReals(const std::vector<double>& reals) {
    std::vector<std::uint32_t> outputs;
    for (double r : reals) {
        outputs.push_back(outputForReal(r));
    }
    return scriptedRandom(outputs);
}

} // namespace kestro::testing
