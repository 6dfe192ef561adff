/*
 * Validates the requested ends once, at construction, and later rearranges paths to respect them.
 * A free end is stored as noNode, which no node of a path equals, so the same comparisons serve
 * fixed and free ends.
 */
#include "fixed_ends.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace kestro::search {

namespace {

std::int32_t checkedNode(const std::optional<std::int32_t>& node, const char* name,
                         std::int32_t nodeCount) {
    if (!node) {
        return FixedEnds::noNode;
    }
    if (*node < 0 || *node >= nodeCount) {
        throw std::invalid_argument(std::string(name) + " must be a node of 0 ... " +
                                    std::to_string(nodeCount - 1) + ", got " +
                                    std::to_string(*node));
    }
    return *node;
}

} // namespace

FixedEnds::FixedEnds(const PathEnds& ends, std::int32_t nodeCount)
    : firstNode(checkedNode(ends.first, "first", nodeCount)),
      lastNode(checkedNode(ends.last, "last", nodeCount)) {
    // A path of one node may name it as both ends, since it starts and ends there.
    if (firstNode != noNode && firstNode == lastNode && nodeCount > 1) {
        throw std::invalid_argument("first and last must be different nodes, both are " +
                                    std::to_string(firstNode));
    }
}

bool FixedEnds::moveToEnds(std::int32_t* path, std::int32_t nodeCount) const {
    const bool firstPlaced = firstNode == noNode || path[0] == firstNode;
    const bool lastPlaced = lastNode == noNode || path[nodeCount - 1] == lastNode;
    if (nodeCount < 2 || (firstPlaced && lastPlaced)) {
        return false;
    }
    std::int32_t* end = std::remove_if(path, path + nodeCount, [this](std::int32_t node) {
        return node == firstNode || node == lastNode;
    });
    const std::int32_t offset = firstNode != noNode ? 1 : 0;
    // Shifting right onto overlapping places needs the copy to run from the back. With first 2 and
    // last 0, the path 3 0 2 1 is reduced to 3 1, shifted to places 1 and 2, and completed as 2 3
    // 1 0.
    std::copy_backward(path, end, end + offset);
    if (firstNode != noNode) {
        path[0] = firstNode;
    }
    if (lastNode != noNode) {
        path[nodeCount - 1] = lastNode;
    }
    return true;
}

} // namespace kestro::search
