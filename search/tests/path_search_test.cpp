#include "distance_matrix.h"
#include "path_recombination.h"
#include "path_search.h"
#include "search_monitor.h"
#include "search_space.h"
#include "split_mix64.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

namespace kestro::search {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double huge = 1.7e308;

using Path = std::vector<std::int32_t>;

struct Matrix {
    std::int32_t n;
    std::vector<double> cells;

    double measure(const Path& path) const {
        return DistanceMatrix(cells.data(), n).measure(path.data());
    }
};

struct Result {
    Path path;
    SearchOutcome outcome;
};

Result improve(const Matrix& matrix, const Path& start, std::int64_t kicks, std::uint64_t seed,
               SearchMonitor monitor = {}, const FixedEnds& ends = {}) {
    const SearchSpace space(DistanceMatrix(matrix.cells.data(), matrix.n), ends);
    Result result{Path(start.size()), {}};
    result.outcome =
        PathSearch::improve(space, start.data(), result.path.data(), kicks, seed, monitor);
    return result;
}

Path identity(std::int32_t n) {
    Path path(static_cast<std::size_t>(n));
    std::iota(path.begin(), path.end(), 0);
    return path;
}

Path shuffled(std::int32_t n, SplitMix64& random) {
    Path path = identity(n);
    for (std::int32_t k = n - 1; k > 0; k--) {
        std::swap(path[k], path[random.nextInt(k + 1)]);
    }
    return path;
}

// An n x n matrix whose off-diagonal cells are drawn from values, the same both ways round when
// symmetric.
Matrix drawn(std::int32_t n, const std::vector<double>& values, bool symmetric,
             SplitMix64& random) {
    Matrix matrix{n, std::vector<double>(static_cast<std::size_t>(n) * n, 0.0)};
    const auto pick = [&] {
        return values[random.nextInt(static_cast<std::int32_t>(values.size()))];
    };
    for (std::int32_t i = 0; i < n; i++) {
        for (std::int32_t j = symmetric ? i + 1 : 0; j < n; j++) {
            if (i != j) {
                matrix.cells[i * n + j] = pick();
                if (symmetric) {
                    matrix.cells[j * n + i] = matrix.cells[i * n + j];
                }
            }
        }
    }
    return matrix;
}

std::vector<double> wholeNumbers(std::int32_t from, std::int32_t to) {
    std::vector<double> values;
    for (std::int32_t v = from; v <= to; v++) {
        values.push_back(v);
    }
    return values;
}

bool isPermutation(Path path) {
    std::sort(path.begin(), path.end());
    return path == identity(static_cast<std::int32_t>(path.size()));
}

// Whether length a is longer than b, a NaN length ranking after every other.
bool isLonger(double a, double b) {
    return a > b || (std::isnan(a) && !std::isnan(b));
}

bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

struct HostileCase {
    std::string name;
    Matrix matrix;
    Path start;
    std::int64_t kicks;
    std::uint64_t seed;
    FixedEnds ends{};
};

std::vector<HostileCase> hostileCases() {
    std::vector<HostileCase> cases;
    const Matrix overflowing{3, {0, 1e308, 1e308, -1e308, 0, -1e308, 1e308, 1e308, 0}};
    const Matrix overflowingMore{3, {0, huge, huge, -huge, 0, -huge, huge, huge, 0}};
    Matrix oneCheapStep{4, std::vector<double>(16, huge)};
    oneCheapStep.cells[2 * 4 + 3] = 3;
    oneCheapStep.cells[3 * 4 + 2] = 1;
    cases.push_back({"one cheap step among huge ones", oneCheapStep, {2, 0, 1, 3}, 30, 192});
    Path start = identity(3);
    do {
        for (const std::int64_t kicks : {0, 20}) {
            cases.push_back({"1e308 both signs", overflowing, start, kicks, 1});
            cases.push_back({"1.7e308 both signs", overflowingMore, start, kicks, 1});
        }
    } while (std::next_permutation(start.begin(), start.end()));
    SplitMix64 random(12345);
    const std::vector<std::pair<std::string, std::vector<double>>> values{
        {"ties", {1.0}},
        {"negatives", wholeNumbers(-9, 9)},
        {"+inf", {1, 2, 3, 5, 8, inf}},
        {"-inf", {1, 2, 3, 5, 8, -inf}},
        {"both infinities", {1, 2, 3, -inf, inf}},
        {"NaN", {1, 2, 3, 5, nan}},
        {"near DBL_MAX", {huge, -huge, 1e308, -1e308, 3, 0}},
        {"+-1.7e308 and 3", {huge, -huge, 3}},
    };
    for (const auto& [name, cellValues] : values) {
        for (const std::int32_t n : {5, 7, 12}) {
            for (const bool symmetric : {true, false}) {
                for (const std::int64_t kicks : {0, 40, 400}) {
                    cases.push_back({name + (symmetric ? ", symmetric" : ", asymmetric"),
                                     drawn(n, cellValues, symmetric, random), shuffled(n, random),
                                     kicks, random.nextLong()});
                }
            }
        }
    }
    for (std::int32_t k = 0; k < 40; k++) {
        for (const std::int64_t kicks : {0, 30}) {
            cases.push_back({"7 nodes of +-1.7e308 and 3",
                             drawn(7, {huge, -huge, 3}, false, random), shuffled(7, random), kicks,
                             random.nextLong()});
        }
    }
    for (const auto& [name, cellValues] : values) {
        for (const bool symmetric : {true, false}) {
            HostileCase hostile{name + ", fixed ends", drawn(9, cellValues, symmetric, random),
                                shuffled(9, random),   400,
                                random.nextLong(),     FixedEnds({4, 7}, 9)};
            hostile.ends.moveToEnds(hostile.start.data(), 9);
            cases.push_back(hostile);
        }
    }
    return cases;
}

// Matrices on which sums of costs overflow, or costs are infinite or NaN: every search must end,
// with a permutation of the nodes never longer than the path it was handed, whose length is the
// one reported, and that keeps the fixed ends of the last cases.
TEST(PathSearchTest, EndsNeverLongerOnHostileMatrices) {
    for (const HostileCase& hostile : hostileCases()) {
        SCOPED_TRACE(hostile.name + ", n=" + std::to_string(hostile.matrix.n) +
                     ", kicks=" + std::to_string(hostile.kicks));
        const Result result =
            improve(hostile.matrix, hostile.start, hostile.kicks, hostile.seed, {}, hostile.ends);
        ASSERT_TRUE(isPermutation(result.path));
        if (hostile.ends.any()) {
            EXPECT_EQ(result.path.front(), hostile.ends.first());
            EXPECT_EQ(result.path.back(), hostile.ends.last());
        }
        EXPECT_FALSE(isLonger(result.outcome.length, hostile.matrix.measure(hostile.start)));
        EXPECT_TRUE(sameBits(result.outcome.length, hostile.matrix.measure(result.path)));
        EXPECT_EQ(result.outcome.kicksDone, hostile.kicks);
        EXPECT_FALSE(result.outcome.stopped);
    }
}

double shortestLength(const Matrix& matrix) {
    Path path = identity(matrix.n);
    double best = inf;
    do {
        best = std::min(best, matrix.measure(path));
    } while (std::next_permutation(path.begin(), path.end()));
    return best;
}

// On small matrices of whole numbers, where every length is exact, the kicks and the trials
// after them find a shortest path, symmetric or not, from a random start.
TEST(PathSearchTest, KicksReachTheOptimumOfSmallMatrices) {
    SplitMix64 random(99);
    for (const std::int32_t n : {3, 4, 5, 6, 7, 8, 9}) {
        for (const bool symmetric : {true, false}) {
            for (std::int32_t k = 0; k < 5; k++) {
                const Matrix matrix = drawn(n, wholeNumbers(1, 100), symmetric, random);
                const Result result = improve(matrix, shuffled(n, random), 300, random.nextLong());
                EXPECT_EQ(result.outcome.length, shortestLength(matrix))
                    << "n=" << n << (symmetric ? " symmetric" : " asymmetric") << " matrix " << k;
            }
        }
    }
}

Matrix euclidean(std::int32_t n, SplitMix64& random) {
    std::vector<double> x(n);
    std::vector<double> y(n);
    for (std::int32_t k = 0; k < n; k++) {
        x[k] = random.nextInt(1000);
        y[k] = random.nextInt(1000);
    }
    Matrix matrix{n, std::vector<double>(static_cast<std::size_t>(n) * n)};
    for (std::int32_t i = 0; i < n; i++) {
        for (std::int32_t j = 0; j < n; j++) {
            const double dx = x[i] - x[j];
            const double dy = y[i] - y[j];
            matrix.cells[i * n + j] = std::nearbyint(std::sqrt(dx * dx + dy * dy));
        }
    }
    return matrix;
}

// The same matrix, path, seed and kicks give the same path and length bits; a run of as many
// kicks as another made replays it; a search stopped before its first kick leaves the path of
// the descent alone.
TEST(PathSearchTest, SameArgumentsGiveTheSameSearch) {
    SplitMix64 random(2024);
    Matrix asymmetric = euclidean(150, random);
    for (std::size_t k = 0; k < asymmetric.cells.size(); k += 7) {
        asymmetric.cells[k] += 13;
    }
    for (const Matrix& matrix : {euclidean(200, random), asymmetric}) {
        const Path start = shuffled(matrix.n, random);
        const Result first = improve(matrix, start, 500, 77);
        const Result again = improve(matrix, start, 500, 77);
        EXPECT_EQ(first.path, again.path);
        EXPECT_TRUE(sameBits(first.outcome.length, again.outcome.length));
        EXPECT_LT(first.outcome.length, improve(matrix, start, 0, 77).outcome.length);

        const std::atomic<bool> stop{true};
        const Result stopped =
            improve(matrix, start, 500, 77, SearchMonitor(&stop, nullptr, nullptr));
        EXPECT_TRUE(stopped.outcome.stopped);
        EXPECT_EQ(stopped.outcome.kicksDone, 0);
        EXPECT_EQ(stopped.path, improve(matrix, start, 0, 77).path);
    }
}

// A search of more kicks goes on from the search of fewer, through the trials that follow the
// kicks' stall, so its path is never longer; and its length is its path's.
TEST(PathSearchTest, MoreKicksNeverGiveALongerPath) {
    SplitMix64 random(31);
    const Matrix matrix = euclidean(100, random);
    const Path start = shuffled(matrix.n, random);
    double previous = improve(matrix, start, 0, 8).outcome.length;
    for (std::int64_t kicks = 50; kicks <= 1000; kicks += 50) {
        const Result result = improve(matrix, start, kicks, 8);
        ASSERT_LE(result.outcome.length, previous) << kicks << " kicks";
        ASSERT_TRUE(sameBits(result.outcome.length, matrix.measure(result.path)));
        previous = result.outcome.length;
    }
}

// Recombining the descents from several starts never gives a path longer than the one it starts
// from, and the kicks after it neither.
TEST(PathRecombinationTest, NeverLongerThanItsBase) {
    SplitMix64 random(5);
    for (const Matrix& matrix :
         {euclidean(120, random), drawn(60, wholeNumbers(1, 50), false, random)}) {
        const SearchSpace space(DistanceMatrix(matrix.cells.data(), matrix.n));
        std::vector<Path> paths;
        for (std::int32_t k = 0; k < 4; k++) {
            paths.push_back(improve(matrix, shuffled(matrix.n, random), 0, 1).path);
        }
        for (const std::int64_t kicks : {0, 100}) {
            SearchMonitor monitor;
            Path best(static_cast<std::size_t>(matrix.n));
            const SearchOutcome outcome =
                PathRecombination::recombine(space, paths, 2, best.data(), kicks, 3, monitor);
            ASSERT_TRUE(isPermutation(best));
            EXPECT_LE(outcome.length, matrix.measure(paths[2]));
            EXPECT_EQ(outcome.kicksDone, kicks);
        }
    }
}

} // namespace
} // namespace kestro::search
