#pragma once

#include <cstdint>

namespace kestro::search {

// The SplitMix64 generator, written out here so that a seed gives the same kicks everywhere.
class SplitMix64 {
  public:
    explicit SplitMix64(std::uint64_t seed) : state(seed) {}

    std::uint64_t nextLong() {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

    // A value in 0 ... bound - 1 for a positive bound: the high 32 bits scaled down.
    std::int32_t nextInt(std::int32_t bound) {
        return static_cast<std::int32_t>(((nextLong() >> 32) * static_cast<std::uint64_t>(bound)) >>
                                         32);
    }

  private:
    std::uint64_t state;
};

} // namespace kestro::search
