/*
 * Hands out one lazily built SearchSpace, std::call_once holding back concurrent first callers.
 */
#include "shared_search_space.h"

namespace kestro::search {

const SearchSpace& SharedSearchSpace::get() {
    std::call_once(made, [this] { space = std::make_unique<SearchSpace>(matrix, ends); });
    return *space;
}

} // namespace kestro::search
