/*
 * Sets up the generator that Random solely owns and draws from.
 */
#include "random.h"

#include <utility>

namespace kestro {

Random::Random(std::uint32_t seed) : generator(std::make_unique<MTRand>()) {
    generator->seed(seed);
}

// Requires a non-null pointer: draws dereference it.
Random::Random(std::unique_ptr<MTRand> seededGenerator) : generator(std::move(seededGenerator)) {}

} // namespace kestro
