// The set-up of a search before its first move: the search space (graph, ascent and candidates)
// and the lower bound, on n random integer points of a 10000 x 10000 square with their rounded
// Euclidean distances, symmetric as drawn or made asymmetric by one cell.
#include "lower_bound.h"
#include "search_space.h"
#include "split_mix64.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

std::vector<double> integerPointsMatrix(std::int32_t n, bool asymmetric) {
    kestro::search::SplitMix64 random(20270102u);
    std::vector<double> x;
    std::vector<double> y;
    for (std::int32_t k = 0; k < n; k++) {
        x.push_back(random.nextInt(10001));
        y.push_back(random.nextInt(10001));
    }
    std::vector<double> distances;
    distances.reserve(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; i++) {
        for (std::int32_t j = 0; j < n; j++) {
            const double dx = x[i] - x[j];
            const double dy = y[i] - y[j];
            distances.push_back(std::nearbyint(std::sqrt(dx * dx + dy * dy)));
        }
    }
    if (asymmetric) {
        distances[1] += 1.0;
    }
    return distances;
}

void searchSpace(benchmark::State& state) {
    const auto n = static_cast<std::int32_t>(state.range(0));
    const std::vector<double> distances = integerPointsMatrix(n, state.range(1) != 0);
    for (auto _ : state) {
        const kestro::search::SearchSpace space(
            kestro::search::DistanceMatrix(distances.data(), n));
        benchmark::DoNotOptimize(space.candidates().count(0));
    }
}

void lowerBound(benchmark::State& state) {
    const auto n = static_cast<std::int32_t>(state.range(0));
    const std::vector<double> distances = integerPointsMatrix(n, state.range(1) != 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(kestro::search::LowerBound::of(distances.data(), n));
    }
}

} // namespace

BENCHMARK(searchSpace)
    ->ArgNames({"n", "asymmetric"})
    ->ArgsProduct({{1000, 3000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(lowerBound)
    ->ArgNames({"n", "asymmetric"})
    ->ArgsProduct({{1000, 3000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
