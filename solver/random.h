#pragma once

#include "mt_rand.h"

#include <cstdint>
#include <memory>

namespace kestro {

// The solver's one random stream: MT19937, with integer and real draws on the same stream.
class Random {
  public:
    explicit Random(std::uint32_t seed);
    // Adopts an already seeded generator; lets tests script the stream.
    explicit Random(std::unique_ptr<MTRand> seededGenerator);
    Random(const Random&) = delete;
    Random& operator=(const Random&) = delete;

    std::uint32_t nextInt() { return generator->next(); }
    // genrand_real2: the next output times 2^-32, exact, in [0, 1).
    double nextReal() { return static_cast<double>(generator->next()) * (1.0 / 4294967296.0); }

  private:
    std::unique_ptr<MTRand> generator;
};

} // namespace kestro
