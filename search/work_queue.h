#pragma once

#include <cstdint>
#include <vector>

namespace kestro::search {

// The nodes whose surroundings may still improve, first in first out, each at most once: a node
// out of the queue has its don't-look bit set.
class WorkQueue {
  public:
    explicit WorkQueue(std::int32_t nodeCount)
        : ring(static_cast<std::size_t>(nodeCount)), queued(static_cast<std::size_t>(nodeCount)) {}

    bool isEmpty() const { return count == 0; }

    void add(std::int32_t node) {
        if (queued[node]) {
            return;
        }
        queued[node] = true;
        const std::size_t tail = head + count;
        ring[tail < ring.size() ? tail : tail - ring.size()] = node;
        count++;
    }

    std::int32_t poll() {
        const std::int32_t node = ring[head];
        head = head + 1 < ring.size() ? head + 1 : 0;
        count--;
        queued[node] = false;
        return node;
    }

  private:
    std::vector<std::int32_t> ring;
    std::vector<char> queued;
    std::size_t head = 0;
    std::size_t count = 0;
};

} // namespace kestro::search
