#pragma once

#include <kestro/path_solver.h>

#include <cstdint>

namespace kestro::search {

// The nodes of the matrix that a path must start and end at, noNode for a free end.
class FixedEnds {
  public:
    static constexpr std::int32_t noNode = -1;

    FixedEnds() = default;

    // The ends of a path of nodeCount nodes; throws std::invalid_argument for a node out of range
    // or for the same node at both ends of more than one node.
    FixedEnds(const PathEnds& ends, std::int32_t nodeCount);

    std::int32_t first() const { return firstNode; }
    std::int32_t last() const { return lastNode; }
    bool any() const { return firstNode != noNode || lastNode != noNode; }

    // Moves the fixed nodes of path (n nodes, a permutation) to its ends, keeping the others in
    // order; returns whether it changed the path.
    bool moveToEnds(std::int32_t* path, std::int32_t nodeCount) const;

  private:
    std::int32_t firstNode = noNode;
    std::int32_t lastNode = noNode;
};

} // namespace kestro::search
