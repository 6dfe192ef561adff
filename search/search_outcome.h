#pragma once

#include <cstdint>

namespace kestro::search {

// How a local search ended.
struct SearchOutcome {
    // The length of the path it left, measured left to right.
    double length;
    // The kicks it made; the same seed with this many kicks replays the path.
    std::int64_t kicksDone;
    // Whether its monitor stopped it before the kicks it was given were done.
    bool stopped;
};

} // namespace kestro::search
