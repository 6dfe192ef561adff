#pragma once

#include <cstdint>
#include <cstring>

namespace kestro {

// Branch-free tests on the bits of a double, made of integer additions and masks so that loops
// over whole matrices vectorize. Each returns the sign bit of a 64-bit word when the test holds
// and 0 otherwise, so results combine with |.
namespace float_bits {

constexpr std::uint64_t signBit = 0x8000000000000000ull;

inline std::uint64_t bitsOf(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The value is NaN: its magnitude bits lie above those of infinity.
inline std::uint64_t nan(double value) {
    return ((bitsOf(value) & ~signBit) + 0x000fffffffffffffull) & signBit;
}

// The value is infinite or NaN: its magnitude bits are at least those of infinity.
inline std::uint64_t nonFinite(double value) {
    return ((bitsOf(value) & ~signBit) + 0x0010000000000000ull) & signBit;
}

// The value is below zero: sign set and magnitude not zero, so -0.0 does not count (NaNs with
// the sign set do).
inline std::uint64_t negative(double value) {
    const std::uint64_t bits = bitsOf(value);
    return bits & ((bits & ~signBit) + ~signBit) & signBit;
}

inline std::uint64_t nonFiniteOrNegative(double value) {
    return nonFinite(value) | negative(value);
}

} // namespace float_bits
} // namespace kestro
