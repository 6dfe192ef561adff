// One iteration of the fast solver and of the straightforward reference, on a random Euclidean
// matrix with m = 20 and the default settings, and the peak memory of a whole solve.
#include <kestro/ant_colony.h>

#include "euclidean_matrix.h"
#include "oracle/ant_colony.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

// Bytes allocated through operator new and not yet freed, and their peak since the last reset.
std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};

void* countedAllocation(std::size_t size) {
    void* block = std::malloc(size + sizeof(std::max_align_t));
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    *static_cast<std::size_t*>(block) = size;
    const std::size_t live = liveBytes += size;
    std::size_t peak = peakBytes.load();
    while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {
    }
    return static_cast<char*>(block) + sizeof(std::max_align_t);
}

void countedRelease(void* pointer) {
    if (pointer == nullptr) {
        return;
    }
    void* block = static_cast<char*>(pointer) - sizeof(std::max_align_t);
    liveBytes -= *static_cast<std::size_t*>(block);
    std::free(block);
}

// Over-aligned blocks keep their size in a header of one alignment unit.
void* countedAlignedAllocation(std::size_t size, std::align_val_t alignment) {
    const auto unit = static_cast<std::size_t>(alignment);
    void* block = std::aligned_alloc(unit, (size + 2 * unit - 1) / unit * unit);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    *static_cast<std::size_t*>(block) = size;
    const std::size_t live = liveBytes += size;
    std::size_t peak = peakBytes.load();
    while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {
    }
    return static_cast<char*>(block) + unit;
}

void countedAlignedRelease(void* pointer, std::align_val_t alignment) {
    if (pointer == nullptr) {
        return;
    }
    void* block = static_cast<char*>(pointer) - static_cast<std::size_t>(alignment);
    liveBytes -= *static_cast<std::size_t*>(block);
    std::free(block);
}

} // namespace

void* operator new(std::size_t size) {
    return countedAllocation(size);
}
void* operator new[](std::size_t size) {
    return countedAllocation(size);
}
void operator delete(void* pointer) noexcept {
    countedRelease(pointer);
}
void operator delete[](void* pointer) noexcept {
    countedRelease(pointer);
}
void operator delete(void* pointer, std::size_t) noexcept {
    countedRelease(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept {
    countedRelease(pointer);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return countedAlignedAllocation(size, alignment);
}
void operator delete(void* pointer, std::align_val_t alignment) noexcept {
    countedAlignedRelease(pointer, alignment);
}
void operator delete(void* pointer, std::size_t, std::align_val_t alignment) noexcept {
    countedAlignedRelease(pointer, alignment);
}

namespace kestro {
namespace {

constexpr std::int32_t antCount = 20;
constexpr std::int32_t seed = 12345;

ColonyParameters benchmarkParameters(std::int32_t n, std::int32_t iterations) {
    ColonyParameters parameters;
    parameters.setNodeCount(n);
    parameters.setAntCount(antCount);
    parameters.setIterationCount(iterations);
    return parameters;
}

// Iterations are timed in runs of this many, each run continuing the trails of the one before.
constexpr std::int32_t iterationsPerRun = 10;

// A colony whose run() performs iterationsPerRun further iterations on each call (so the times
// of FastIteration and OracleIteration are those of iterationsPerRun iterations).
template <typename Colony> class OneIteration {
  public:
    explicit OneIteration(std::int32_t n)
        : distances(euclideanMatrix(n)), parameters(benchmarkParameters(n, iterationsPerRun)),
          colony(&parameters, distances.data(), seed) {}
    void run() { benchmark::DoNotOptimize(colony.run()); }

  private:
    std::vector<double> distances;
    ColonyParameters parameters;
    Colony colony;
};

template <typename Colony> void iteration(benchmark::State& state) {
    OneIteration<Colony> solver(static_cast<std::int32_t>(state.range(0)));
    for (auto _ : state) {
        solver.run();
    }
}

template <typename Colony> double timedIteration(OneIteration<Colony>& solver) {
    const auto start = std::chrono::steady_clock::now();
    solver.run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A line on standard error as soon as one measurement of a case ends: the table follows only
// when all repetitions of the case have ended, minutes later for the largest cases.
void reportTimes(const char* name, std::int64_t n, const char* unit, double fastMilliseconds,
                 double referenceMilliseconds) {
    std::fprintf(stderr, "%s/%lld: library %.3f ms, reference %.3f ms %s, ratio %.2f\n", name,
                 static_cast<long long>(n), fastMilliseconds, referenceMilliseconds, unit,
                 referenceMilliseconds / fastMilliseconds);
    std::fflush(stderr);
}

// Both solvers in turn on the same matrix, each timed on its own; reports their times per
// iteration and their ratio.
void speedUp(benchmark::State& state) {
    const auto n = static_cast<std::int32_t>(state.range(0));
    OneIteration<AntColony> fast(n);
    OneIteration<oracle::AntColony> reference(n);
    double fastSeconds = 0.0;
    double referenceSeconds = 0.0;
    for (auto _ : state) {
        const double fastTime = timedIteration(fast);
        const double referenceTime = timedIteration(reference);
        fastSeconds += fastTime;
        referenceSeconds += referenceTime;
        state.SetIterationTime(fastTime + referenceTime);
    }
    const double iterations = static_cast<double>(state.iterations()) * iterationsPerRun;
    state.counters["fast_ms"] = 1e3 * fastSeconds / iterations;
    state.counters["oracle_ms"] = 1e3 * referenceSeconds / iterations;
    state.counters["ratio"] = referenceSeconds / fastSeconds;
    reportTimes("SpeedUp", state.range(0), "per iteration", 1e3 * fastSeconds / iterations,
                1e3 * referenceSeconds / iterations);
}

// One whole call of each solver on the same matrix, set-up included, with the iteration count of
// the JVM benchmark: 100 iterations up to 1000 nodes, 20 above.
template <typename Colony> double timedCall(std::int32_t n, const std::vector<double>& distances) {
    const ColonyParameters parameters = benchmarkParameters(n, n > 1000 ? 20 : 100);
    const auto start = std::chrono::steady_clock::now();
    Colony colony(&parameters, distances.data(), seed);
    benchmark::DoNotOptimize(colony.run());
    benchmark::DoNotOptimize(colony.nextSeed());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void wholeCallSpeedUp(benchmark::State& state) {
    const auto n = static_cast<std::int32_t>(state.range(0));
    const std::vector<double> distances = euclideanMatrix(n);
    double fastSeconds = 0.0;
    double referenceSeconds = 0.0;
    for (auto _ : state) {
        const double fastTime = timedCall<AntColony>(n, distances);
        const double referenceTime = timedCall<oracle::AntColony>(n, distances);
        fastSeconds += fastTime;
        referenceSeconds += referenceTime;
        state.SetIterationTime(fastTime + referenceTime);
    }
    const double calls = static_cast<double>(state.iterations());
    state.counters["fast_ms"] = 1e3 * fastSeconds / calls;
    state.counters["oracle_ms"] = 1e3 * referenceSeconds / calls;
    state.counters["ratio"] = referenceSeconds / fastSeconds;
    reportTimes("WholeCallSpeedUp", state.range(0), "per call", 1e3 * fastSeconds / calls,
                1e3 * referenceSeconds / calls);
}

// Peak of the bytes the solve allocates (colony, trails, ants, results) while the caller's
// matrix already exists, as a count of n x n double matrices.
template <typename Colony> void solvePeakMemory(benchmark::State& state) {
    const auto n = static_cast<std::int32_t>(state.range(0));
    const std::vector<double> distances = euclideanMatrix(n);
    const ColonyParameters parameters = benchmarkParameters(n, 2);
    std::size_t peak = 0;
    for (auto _ : state) {
        const std::size_t before = liveBytes.load();
        peakBytes = before;
        {
            Colony colony(&parameters, distances.data(), seed);
            benchmark::DoNotOptimize(colony.run());
            benchmark::DoNotOptimize(colony.nextSeed());
        }
        peak = peakBytes.load() - before;
    }
    const double matrixBytes = 8.0 * static_cast<double>(n) * static_cast<double>(n);
    state.counters["peak_MiB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
    state.counters["matrices"] = static_cast<double>(peak) / matrixBytes;
}

void sizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(iteration<AntColony>)->Name("FastIteration")->Apply(sizes);
BENCHMARK(iteration<oracle::AntColony>)->Name("OracleIteration")->Apply(sizes);
// A fixed number of runs of ten iterations per measurement, so that every call of speedUp is a
// measurement: 100 runs at 100 nodes, 3 at 1000, 1 at 3000.
BENCHMARK(speedUp)->Name("SpeedUp")->Arg(100)->Iterations(100)->UseManualTime()->Unit(
    benchmark::kMillisecond);
BENCHMARK(speedUp)->Name("SpeedUp")->Arg(1000)->Iterations(3)->UseManualTime()->Unit(
    benchmark::kMillisecond);
BENCHMARK(speedUp)->Name("SpeedUp")->Arg(3000)->Iterations(1)->UseManualTime()->Unit(
    benchmark::kMillisecond);
BENCHMARK(wholeCallSpeedUp)->Name("WholeCallSpeedUp")->Apply(sizes)->UseManualTime()->Iterations(3);
BENCHMARK(solvePeakMemory<AntColony>)->Name("FastSolvePeakMemory")->Apply(sizes)->Iterations(1);
BENCHMARK(solvePeakMemory<oracle::AntColony>)
    ->Name("OracleSolvePeakMemory")
    ->Apply(sizes)
    ->Iterations(1);

} // namespace
} // namespace kestro

BENCHMARK_MAIN();
