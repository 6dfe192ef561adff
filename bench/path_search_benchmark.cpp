// Kicks per second of the path search on the benchmarks' Euclidean matrix, from a shuffled start,
// and a fingerprint of each result (length bits, FNV-1a hash of the path) to set beside the JVM
// engine's. Arguments: [n kicks seed [asym]]; without them it runs 1000 and 3000 nodes.
#include "euclidean_matrix.h"

#include "distance_matrix.h"
#include "path_search.h"
#include "search_monitor.h"
#include "search_space.h"
#include "split_mix64.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The asymmetric variant adds a whole offset of 0 ... 16 to every step off the diagonal.
std::vector<double> matrixOf(std::int32_t n, bool asymmetric) {
    std::vector<double> cells = kestro::euclideanMatrix(n);
    // With asymmetric false the condition fails at once, so the Euclidean cells are returned
    // unchanged.
    for (std::int32_t i = 0; asymmetric && i < n; i++) {
        for (std::int32_t j = 0; j < n; j++) {
            // The offset depends on direction: cell (1, 2) gains (7 + 26) % 17 = 16, cell (2, 1)
            // gains (14 + 13) % 17 = 10. The diagonal stays 0.
            cells[static_cast<std::size_t>(i) * n + j] += i != j ? (i * 7 + j * 13) % 17 : 0;
        }
    }
    return cells;
}

std::vector<std::int32_t> shuffledPath(std::int32_t n) {
    std::vector<std::int32_t> path(static_cast<std::size_t>(n));
    std::iota(path.begin(), path.end(), 0);
    // This seed is fixed and separate from the search's, so runs of equal n begin from the same
    // path whatever seed they search with.
    kestro::search::SplitMix64 random(7);
    // Fisher–Yates from the back: place k swaps with one of 0 ... k and is final afterwards.
    // Changing the loop's direction or its draws changes the start path, and with it the
    // fingerprints.
    for (std::int32_t k = n - 1; k > 0; k--) {
        std::swap(path[k], path[random.nextInt(k + 1)]);
    }
    return path;
}

std::uint64_t fnv1a(const std::vector<std::int32_t>& path) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const std::int32_t node : path) {
        for (int b = 0; b < 4; b++) {
            // Shifting feeds the low byte first on any byte order, which keeps hashes comparable
            // between machines: node 258 goes in as 2, 1, 0, 0.
            hash ^= (static_cast<std::uint32_t>(node) >> (8 * b)) & 0xff;
            hash *= 0x100000001b3ULL;
        }
    }
    return hash;
}

struct Run {
    kestro::search::SearchOutcome outcome;
    std::vector<std::int32_t> path;
    double spaceSeconds;
    double searchSeconds;
};

Run run(std::int32_t n, std::int64_t kicks, std::uint64_t seed, bool asymmetric) {
    const std::vector<double> cells = matrixOf(n, asymmetric);
    const std::vector<std::int32_t> start = shuffledPath(n);
    const Clock::time_point spaceStart = Clock::now();
    const kestro::search::SearchSpace space(kestro::search::DistanceMatrix(cells.data(), n));
    const double spaceSeconds = secondsSince(spaceStart);
    std::vector<std::int32_t> best(static_cast<std::size_t>(n));
    kestro::search::SearchMonitor monitor;
    const Clock::time_point searchStart = Clock::now();
    const kestro::search::SearchOutcome outcome =
        kestro::search::PathSearch::improve(space, start.data(), best.data(), kicks, seed, monitor);
    // Braced initializers run left to right, so the clock is read after best has been copied;
    // building the matrix and the start path falls in neither time.
    return {outcome, best, spaceSeconds, secondsSince(searchStart)};
}

void printRun(std::int32_t n, const Run& result) {
    std::uint64_t bits = 0;
    // The raw bits show a difference in the last place that the six printed decimals would hide.
    std::memcpy(&bits, &result.outcome.length, sizeof bits);
    std::printf("n=%d kicks=%lld length=%llx (%.6f) hash=%016llx space=%.3fs search=%.3fs\n", n,
                static_cast<long long>(result.outcome.kicksDone),
                static_cast<unsigned long long>(bits), result.outcome.length,
                static_cast<unsigned long long>(fnv1a(result.path)), result.spaceSeconds,
                result.searchSeconds);
}

} // namespace

int main(int argc, char** argv) {
    // With fewer than three arguments, those given are ignored and the default sizes run.
    if (argc >= 4) {
        const std::int32_t n = std::atoi(argv[1]);
        const bool asymmetric = argc >= 5 && std::string(argv[4]) == "asym";
        printRun(n, run(n, std::atoll(argv[2]), std::strtoull(argv[3], nullptr, 10), asymmetric));
        return 0;
    }
    for (const std::int32_t n : {1000, 3000}) {
        const std::int64_t kicks = 10 * static_cast<std::int64_t>(n);
        // Zero kicks time the first descent alone. The kicked run repeats it from the same start
        // and seed, so subtracting leaves the kicks' time: 0.5 s against 2.5 s for 10000 kicks
        // gives 5000 kicks/s.
        const Run descent = run(n, 0, 1, false);
        const Run kicked = run(n, kicks, 1, false);
        printRun(n, kicked);
        std::printf("n=%d: %.0f kicks/s after a descent of %.3fs\n", n,
                    static_cast<double>(kicks) / (kicked.searchSeconds - descent.searchSeconds),
                    descent.searchSeconds);
    }
    return 0;
}
