#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace kestro {

// The benchmarks' matrix: n points drawn uniformly from [0, 1000)^2 by SplitMix64 from a fixed
// seed, and their Euclidean distances, row-major. The JVM benchmark builds the same matrix.
inline std::vector<double> euclideanMatrix(std::int32_t n) {
    std::uint64_t state = 20240601u;
    auto coordinate = [&state]() {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        z ^= z >> 31;
        return static_cast<double>(z >> 11) * 0x1p-53 * 1000.0;
    };
    std::vector<double> x;
    std::vector<double> y;
    for (std::int32_t i = 0; i < n; ++i) {
        x.push_back(coordinate());
        y.push_back(coordinate());
    }
    std::vector<double> distances;
    distances.reserve(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
        for (std::int32_t j = 0; j < n; ++j) {
            const double dx = x[i] - x[j];
            const double dy = y[i] - y[j];
            distances.push_back(std::sqrt(dx * dx + dy * dy));
        }
    }
    return distances;
}

} // namespace kestro
