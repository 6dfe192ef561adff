/*
 * Decides whether the caller's matrix can be read in place and otherwise fills one transposed
 * copy. The constructor takes the answer of the symmetry test as given and does not check it
 * again.
 */
#include "colony_matrix.h"

#include "matrix_pairs.h"

#include <cstddef>
#include <cstring>

namespace kestro::search {

namespace {

std::uint64_t bitsOf(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

ColonyMatrix::ColonyMatrix(const double* distances, std::int32_t nodeCount, bool transposeIdentical)
    : distances(distances) {
    // An empty transposed is what makes cells() return the borrowed matrix.
    if (transposeIdentical) {
        return;
    }
    const std::size_t n = static_cast<std::size_t>(nodeCount);
    transposed.resize(n * n);
    MatrixPairs::forEachPair(nodeCount, [&](std::size_t i, std::size_t j) {
        transposed[i * n + j] = distances[j * n + i];
        transposed[j * n + i] = distances[i * n + j];
    });
    for (std::size_t i = 0; i < n; i++) {
        transposed[i * n + i] = distances[i * n + i];
    }
}

bool ColonyMatrix::isTransposeIdentical(const double* distances, std::int32_t nodeCount) {
    const std::size_t n = static_cast<std::size_t>(nodeCount);
    return MatrixPairs::allPairs(nodeCount, [&](std::size_t i, std::size_t j) {
        // Comparing bits keeps -0.0 apart from +0.0 and lets a NaN match one with the same bits;
        // == would do neither.
        return bitsOf(distances[i * n + j]) == bitsOf(distances[j * n + i]);
    });
}

double ColonyMatrix::copyBytes(std::int32_t nodeCount) {
    const double n = nodeCount;
    return 8.0 * n * n;
}

} // namespace kestro::search
