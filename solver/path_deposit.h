#pragma once

#include "matrix_index.h"

#include <cstdint>

namespace kestro {

// Adds amount to both cells of every edge of an n-node path, then to the diagonal cells of its
// first and last node (the same cell twice when n is 1).
inline void depositOnPath(double* matrix, const std::int32_t* path, std::int32_t n, double amount) {
    for (std::int32_t k = 1; k < n; ++k) {
        matrix[cellIndex(path[k - 1], path[k], n)] += amount;
        matrix[cellIndex(path[k], path[k - 1], n)] += amount;
    }
    matrix[cellIndex(path[0], path[0], n)] += amount;
    matrix[cellIndex(path[n - 1], path[n - 1], n)] += amount;
}

} // namespace kestro
