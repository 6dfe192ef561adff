// Paths with a fixed first node, a fixed last node or both, through the public header: the
// optimum of small matrices, the bound, determinism and the refusals.
#include <kestro/path_solver.h>

#include "distance_matrix.h"
#include "small_matrices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestro {
namespace {

using Path = std::vector<std::int32_t>;

double measure(const search::SmallMatrix& m, const Path& path) {
    return m.matrix().measure(path.data());
}

// The shortest path with the given ends, by trying every permutation.
double shortestWithEnds(const search::SmallMatrix& m, const PathEnds& ends) {
    // next_permutation walks the orders upwards and returns false after the last one, so the path
    // has to start as 0 ... n - 1; from a later order the earlier ones would never be tried.
    Path path(static_cast<std::size_t>(m.n));
    std::iota(path.begin(), path.end(), 0);
    // Stays infinite if no order has the wanted ends, as with the same node at both ends of a
    // longer path.
    double best = std::numeric_limits<double>::infinity();
    do {
        // An end that is not set lets every node through. With 9 nodes the loop makes 362880
        // orders, but with both ends fixed it measures only 7! = 5040 of them.
        if ((!ends.first || path.front() == *ends.first) &&
            (!ends.last || path.back() == *ends.last)) {
            best = std::min(best, measure(m, path));
        }
    } while (std::next_permutation(path.begin(), path.end()));
    return best;
}

// Four starts give several threads something to share out, and lowerBound must stay on because the
// optimum test dereferences the result's bound without asking whether it is there.
SolveSettings withEnds(const PathEnds& ends, std::int32_t threads) {
    SolveSettings settings;
    settings.colony.setIterationCount(10);
    settings.colony.setAntCount(5);
    settings.starts = 4;
    settings.threads = threads;
    settings.improve = true;
    settings.kicks = 50;
    settings.lowerBound = true;
    settings.ends = ends;
    return settings;
}

std::string describe(const PathEnds& ends) {
    return "first=" + (ends.first ? std::to_string(*ends.first) : std::string("free")) +
           " last=" + (ends.last ? std::to_string(*ends.last) : std::string("free"));
}

// On whole-number matrices up to 9 nodes, symmetric or not, 4 starts of 50 kicks find the
// shortest path with a fixed first node, a fixed last node and both, and the bound for those
// ends is never above it.
TEST(FixedEnds, SolveReachesTheOptimumWithTheEndsAndTheBoundStaysBelowIt) {
    // Raised inside the randomMatrix call below, so the ends are drawn from the seed after the
    // matrix's own, and each matrix of the loop gets a new one.
    std::uint64_t seed = 1;
    for (std::int32_t n = 2; n <= 9; n++) {
        for (const bool symmetric : {true, false}) {
            const search::SmallMatrix m = search::randomMatrix(n, seed++, 1, 100, symmetric);
            const std::int32_t first = static_cast<std::int32_t>(seed % n);
            // The step from first is 1 ... n - 1 and so never comes round to first again. For n =
            // 5, seed 9: first = 4 and last = (4 + 1 + 9 % 4) % 5 = 1. Starting at n = 2 keeps the
            // divisor n - 1 above zero.
            const std::int32_t last = (first + 1 + static_cast<std::int32_t>(seed % (n - 1))) % n;
            for (const PathEnds& ends : {PathEnds{first, std::nullopt},
                                         PathEnds{std::nullopt, last}, PathEnds{first, last}}) {
                SCOPED_TRACE("n=" + std::to_string(n) +
                             (symmetric ? " symmetric " : " asymmetric ") + describe(ends));
                const double optimum = shortestWithEnds(m, ends);
                const SolveResult result = solve(m.cells.data(), n, 7, withEnds(ends, 2));
                ASSERT_EQ(result.path.size(), static_cast<std::size_t>(n));
                if (ends.first) {
                    EXPECT_EQ(result.path.front(), *ends.first);
                }
                if (ends.last) {
                    EXPECT_EQ(result.path.back(), *ends.last);
                }
                EXPECT_EQ(result.length, measure(m, result.path));
                // Exact equality is fair here: sums of so few small whole numbers have no rounding
                // in a double, whichever order they are added in.
                EXPECT_EQ(result.length, optimum);
                EXPECT_LE(*result.lowerBound, optimum);
                // The free function and the solver must agree to the last bit when given the same
                // ends, so a change to how one of them passes the ends on shows here.
                EXPECT_EQ(lowerBound(m.cells.data(), n, ends), *result.lowerBound);
            }
        }
    }
}

// With fixed ends as without, the thread count changes nothing, and improvePath moves the fixed
// nodes of any path to the ends before it searches.
TEST(FixedEnds, ResultsDoNotDependOnTheThreadsAndImprovePathKeepsTheEnds) {
    for (const bool symmetric : {true, false}) {
        // Sixty nodes are far too many to try every order, so this test compares runs with each
        // other and with the bound instead of with an optimum.
        const search::SmallMatrix m = search::randomMatrix(60, 3, 1, 1000, symmetric);
        const PathEnds ends{12, 40};
        const SolveResult one = solve(m.cells.data(), m.n, 5, withEnds(ends, 1));
        // The same seed and the same four starts as above; only the number of threads differs, so
        // a difference in path or length can come only from how the starts are shared out or their
        // results combined.
        const SolveResult four = solve(m.cells.data(), m.n, 5, withEnds(ends, 4));
        EXPECT_EQ(one.path, four.path);
        EXPECT_EQ(one.length, four.length);

        Path path(static_cast<std::size_t>(m.n));
        // In the ascending path nodes 12 and 40 stand in the middle, at indices 12 and 40, so the
        // checks of front and back below pass only if improvePath moved them.
        std::iota(path.begin(), path.end(), 0);
        Path again = path;
        const ImproveOutcome outcome = improvePath(m.cells.data(), m.n, path.data(), 400, 9, ends);
        // improvePath rewrites the path it is given, hence the second copy: equal input, kicks and
        // seed must give an equal path.
        improvePath(m.cells.data(), m.n, again.data(), 400, 9, ends);
        EXPECT_EQ(path, again);
        EXPECT_EQ(path.front(), 12);
        EXPECT_EQ(path.back(), 40);
        // The reported length has to be that of the path written back, not of the one handed in.
        EXPECT_EQ(outcome.length, measure(m, path));
        EXPECT_GE(outcome.length, lowerBound(m.cells.data(), m.n, ends));
    }
}

// All three entry points that take ends must refuse the same input with the same text, so each row
// of the table is tried on solve, improvePath and lowerBound.
TEST(FixedEnds, RefusalsSayWhy) {
    const search::SmallMatrix m = search::randomMatrix(5, 1, 1, 9, true);
    const struct {
        PathEnds ends;
        std::string message;
    } refused[] = {
        {{-1, std::nullopt}, "first must be a node of 0 ... 4, got -1"},
        {{5, std::nullopt}, "first must be a node of 0 ... 4, got 5"},
        {{std::nullopt, 5}, "last must be a node of 0 ... 4, got 5"},
        {{2, 2}, "first and last must be different nodes, both are 2"},
    };
    for (const auto& refusal : refused) {
        const PathEnds& ends = refusal.ends;
        const std::string& message = refusal.message;
        SCOPED_TRACE(describe(ends));
        // A valid path of the five nodes, so that the ends are the only thing left to refuse.
        Path path{0, 1, 2, 3, 4};
        // A call that returns is reported and the loop goes on to the next one. An exception of
        // another type is not caught here, so GoogleTest ends the test with it as a failure.
        const auto expectRefusal = [&](const auto& call) {
            try {
                call();
                ADD_FAILURE() << "not refused";
            } catch (const std::invalid_argument& e) {
                // The right side is a std::string, so this compares the texts and not two
                // pointers.
                EXPECT_EQ(e.what(), message);
            }
        };
        expectRefusal([&] { solve(m.cells.data(), m.n, 1, withEnds(ends, 1)); });
        // With zero kicks there is nothing to search, yet the ends must still be checked.
        expectRefusal([&] { improvePath(m.cells.data(), m.n, path.data(), 0, 1, ends); });
        expectRefusal([&] { lowerBound(m.cells.data(), m.n, ends); });
    }
    // In a path of one node that node is both first and last, so equal ends are accepted here
    // although 2 and 2 are refused for five nodes.
    const double one = 0.0;
    Path alone{0};
    EXPECT_EQ(improvePath(&one, 1, alone.data(), 5, 1, PathEnds{0, 0}).length, 0.0);
    EXPECT_EQ(solve(&one, 1, 1, withEnds(PathEnds{0, 0}, 1)).path, Path{0});
}

} // namespace
} // namespace kestro
