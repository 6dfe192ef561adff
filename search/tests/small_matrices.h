#pragma once

#include "distance_matrix.h"
#include "split_mix64.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

namespace kestro::search {

// Small n x n matrices for the tests of the graph, the bound and the candidates.
struct SmallMatrix {
    std::int32_t n;
    std::vector<double> cells;

    DistanceMatrix matrix() const { return DistanceMatrix(cells.data(), n); }
};

// Whole numbers in lowest ... highest off the diagonal, zeros on it; mirrored when symmetric.
inline SmallMatrix randomMatrix(std::int32_t n, std::uint64_t seed, std::int32_t lowest,
                                std::int32_t highest, bool symmetric) {
    SplitMix64 random(seed);
    SmallMatrix m{n, std::vector<double>(static_cast<std::size_t>(n) * n, 0.0)};
    for (std::int32_t i = 0; i < n; i++) {
        for (std::int32_t j = symmetric ? i + 1 : 0; j < n; j++) {
            if (i != j) {
                const double c = lowest + random.nextInt(highest - lowest + 1);
                m.cells[static_cast<std::size_t>(i) * n + j] = c;
                if (symmetric) {
                    m.cells[static_cast<std::size_t>(j) * n + i] = c;
                }
            }
        }
    }
    return m;
}

// Distances between random points of a side x side square, rounded to whole numbers when asked.
inline SmallMatrix euclideanMatrix(std::int32_t n, std::uint64_t seed, std::int32_t side,
                                   bool rounded) {
    SplitMix64 random(seed);
    std::vector<double> x(static_cast<std::size_t>(n));
    std::vector<double> y(static_cast<std::size_t>(n));
    for (std::int32_t k = 0; k < n; k++) {
        x[k] = random.nextInt(side + 1);
        y[k] = random.nextInt(side + 1);
    }
    SmallMatrix m{n, std::vector<double>(static_cast<std::size_t>(n) * n)};
    for (std::int32_t i = 0; i < n; i++) {
        for (std::int32_t j = 0; j < n; j++) {
            const double d =
                std::sqrt((x[i] - x[j]) * (x[i] - x[j]) + (y[i] - y[j]) * (y[i] - y[j]));
            m.cells[static_cast<std::size_t>(i) * n + j] = rounded ? std::nearbyint(d) : d;
        }
    }
    return m;
}

// The length of the shortest open path, by trying every order of the nodes.
inline double shortestPathLength(const SmallMatrix& m) {
    std::vector<std::int32_t> path(static_cast<std::size_t>(m.n));
    std::iota(path.begin(), path.end(), 0);
    const DistanceMatrix matrix = m.matrix();
    double best = matrix.measure(path.data());
    while (std::next_permutation(path.begin(), path.end())) {
        best = std::min(best, matrix.measure(path.data()));
    }
    return best;
}

} // namespace kestro::search
