#pragma once

#include <algorithm>
#include <cstdint>

namespace kestro::search {

// Walks the pairs i < j of an n x n row-major matrix tile by tile: walking a whole row would
// touch a new cache line of the mirror cell (j, i) at every step, several times slower at large
// n. Serves every pass that reads a cell beside its mirror image.
class MatrixPairs {
  public:
    // Whether test(i, j) holds for every pair i < j; stops at the first that fails.
    template <typename Test>
    static bool allPairs(std::int32_t n, Test test) {
        for (std::int32_t rows = 0; rows < n; rows += tile) {
            const std::int32_t rowEnd = std::min(rows + tile, n);
            for (std::int32_t columns = rows; columns < n; columns += tile) {
                const std::int32_t columnEnd = std::min(columns + tile, n);
                for (std::int32_t i = rows; i < rowEnd; i++) {
                    for (std::int32_t j = std::max(columns, i + 1); j < columnEnd; j++) {
                        if (!test(i, j)) {
                            return false;
                        }
                    }
                }
            }
        }
        return true;
    }

    // Calls action(i, j) on every pair i < j.
    template <typename Action>
    static void forEachPair(std::int32_t n, Action action) {
        allPairs(n, [&](std::int32_t i, std::int32_t j) {
            action(i, j);
            return true;
        });
    }

  private:
    // Side of the square tiles, so that a tile and its mirror both stay in cache.
    static constexpr std::int32_t tile = 64;
};

} // namespace kestro::search
