/*
 * Sums, copies and tests the step costs held in a row-major array.
 */
#include "distance_matrix.h"

#include "matrix_pairs.h"
#include "ordered_math.h"

#include <cmath>
#include <cstring>

namespace kestro::search {

double DistanceMatrix::measure(const std::int32_t* path) const {
    double sum = 0.0;
    for (std::int32_t k = 1; k < n; k++) {
        sum = sum + step(path[k - 1], path[k]);
    }
    return sum;
}

void DistanceMatrix::copyStepsFrom(std::int32_t from, double* row) const {
    std::memcpy(row, cells + static_cast<std::size_t>(from) * static_cast<std::size_t>(n),
                static_cast<std::size_t>(n) * sizeof(double));
}

void DistanceMatrix::copyStepsTo(std::int32_t to, double* row) const {
    // The cells of a column lie n apart in memory, so they are gathered one by one, where a row is
    // copied as one block.
    for (std::int32_t from = 0; from < n; from++) {
        row[from] = step(from, to);
    }
}

bool DistanceMatrix::sumsWholeNumbersExactly() const {
    // Fewer than n terms of at most 2^53 / n keep every partial sum within 2^53, where doubles
    // hold whole numbers exactly; n = 1024 gives 2^43.
    const double limit = 0x1p53 / n;
    const std::size_t cellCount = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    for (std::size_t k = 0; k < cellCount; k++) {
        const double c = cells[k];
        // The remainder is 0 just on the diagonal: for n = 3 at k = 0, 4 and 8. A NaN fails both
        // comparisons, so the negation rejects it.
        if (k % (static_cast<std::size_t>(n) + 1) != 0 &&
            !(c == std::nearbyint(c) && std::fabs(c) <= limit)) {
            return false;
        }
    }
    return true;
}

bool DistanceMatrix::isSymmetric() const {
    return MatrixPairs::allPairs(n, [&](std::int32_t i, std::int32_t j) {
        const double a = step(i, j);
        const double b = step(j, i);
        // Equal bits are equal in the total order; only NaNs can differ in bits and not.
        return std::memcmp(&a, &b, sizeof a) == 0 || compareTotal(a, b) == 0;
    });
}

} // namespace kestro::search
