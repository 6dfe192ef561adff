/*
 * Checks the lower bound on path lengths against the true optimum of matrices small enough to
 * solve exactly. boundCases supplies one shared set of matrices, and the tests ask of it that the
 * bound is finite and never above the optimum, close to it when all steps are positive, and whole
 * when the matrix is. Two further tests use hand-made matrices, where the optimum or the limit
 * being probed can be worked out on paper.
 */
#include "lower_bound.h"

#include "small_matrices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace kestro::search {
namespace {

double boundOf(const SmallMatrix& m) {
    return LowerBound::of(m.cells.data(), m.n);
}

struct BoundCase {
    std::string name;
    SmallMatrix matrix;
};

std::vector<BoundCase> boundCases() {
    std::vector<BoundCase> cases;
    for (std::int32_t n = 2; n <= 9; n++) {
        // Sizes are 31 seeds apart and a size uses seven in a row, so no two cases share one: n =
        // 2 takes 62 ... 68 and n = 3 starts at 93.
        const std::uint64_t seed = static_cast<std::uint64_t>(n) * 31;
        const std::string size = std::to_string(n);
        cases.push_back({"euclidean" + size, euclideanMatrix(n, seed, 100, true)});
        cases.push_back({"euclideanReal" + size, euclideanMatrix(n, seed + 1, 10, false)});
        cases.push_back({"asymmetric" + size, randomMatrix(n, seed + 2, 1, 50, false)});
        cases.push_back({"ties" + size, randomMatrix(n, seed + 3, 0, 2, true)});
        cases.push_back({"asymmetricTies" + size, randomMatrix(n, seed + 4, 0, 2, false)});
        cases.push_back({"negative" + size, randomMatrix(n, seed + 5, -20, 20, true)});
        cases.push_back({"asymmetricNegative" + size, randomMatrix(n, seed + 6, -20, 20, false)});
    }
    return cases;
}

TEST(LowerBound, NeverAboveTheShortestPath) {
    for (const BoundCase& c : boundCases()) {
        SCOPED_TRACE(c.name);
        const double bound = boundOf(c.matrix);
        // Minus infinity would pass the comparison below for any matrix, so a bound that gave up
        // has to be caught here.
        EXPECT_TRUE(std::isfinite(bound));
        EXPECT_LE(bound, shortestPathLength(c.matrix));
    }
}

bool stepsArePositive(const SmallMatrix& m) {
    for (std::int32_t i = 0; i < m.n; i++) {
        for (std::int32_t j = 0; j < m.n; j++) {
            // Written as a negated comparison so that a NaN counts as not positive too. The
            // diagonal is left out since no path uses it.
            if (i != j && !(m.cells[static_cast<std::size_t>(i) * m.n + j] > 0.0)) {
                return false;
            }
        }
    }
    return true;
}

// Without the ascent a 1-tree can lie far below the optimum; its penalties bring the bound within
// a tenth of it here.
TEST(LowerBound, AscentBringsTheBoundNearTheOptimumOfPositiveMatrices) {
    for (const BoundCase& c : boundCases()) {
        // The factor 0.9 makes sense only for a positive optimum. With an optimum of -10 it would
        // ask for a bound of at least -9, which is above the optimum and so no bound at all.
        if (stepsArePositive(c.matrix)) {
            SCOPED_TRACE(c.name);
            EXPECT_GE(boundOf(c.matrix), 0.9 * shortestPathLength(c.matrix));
        }
    }
}

TEST(LowerBound, WholeNumberMatricesGiveWholeBounds) {
    for (const BoundCase& c : boundCases()) {
        SCOPED_TRACE(c.name);
        // The matrix itself says whether its sums are exact; the others are passed over, since
        // their optimum need not be whole. Where it is whole, a bound of 41.2 may be raised to 42
        // and still hold.
        if (c.matrix.matrix().sumsWholeNumbersExactly()) {
            const double bound = boundOf(c.matrix);
            EXPECT_EQ(bound, std::ceil(bound));
        }
    }
}

// Points on a line: the shortest path is a minimum spanning tree, so the bound reaches the
// optimum but for its rounding margin, which rounding up removes on whole numbers and keeps
// otherwise.
TEST(LowerBound, ReachesTheOptimumOfPointsOnALineOnlyWhenRoundedUp) {
    // Listed in ascending order, so the optimum visits them as they stand: 3 + 1 + 5 + 1 + 7 = 17,
    // the distance between the outermost points.
    const std::vector<double> places{0, 3, 4, 9, 10, 17};
    // At 1.0 the distances are whole and the bound may be rounded up to 17; at 0.1 they are
    // fractions and the margin has to remain.
    for (const double scale : {1.0, 0.1}) {
        SCOPED_TRACE(scale);
        const std::int32_t n = static_cast<std::int32_t>(places.size());
        SmallMatrix m{n, std::vector<double>(places.size() * places.size())};
        for (std::int32_t i = 0; i < n; i++) {
            for (std::int32_t j = 0; j < n; j++) {
                m.cells[static_cast<std::size_t>(i) * n + j] =
                    std::fabs(places[i] - places[j]) * scale;
            }
        }
        const double optimum = shortestPathLength(m);
        const double bound = boundOf(m);
        if (scale == 1.0) {
            EXPECT_EQ(bound, optimum);
        } else {
            // Strictly below, so the margin must be there, and the next line keeps it under 1e-9.
            EXPECT_LT(bound, optimum);
            EXPECT_GT(bound, optimum - 1e-9);
        }
    }
}

TEST(LowerBound, EdgeMatrices) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const std::vector<double> one{5.0};
    // A path of one node has no steps, so its bound is 0 and the 5.0 on the diagonal must not
    // count.
    EXPECT_EQ(LowerBound::of(one.data(), 1), 0.0);
    // A step of -2^901 lies past the limit and gives minus infinity, which is still a true lower
    // bound. The next matrix has -2^900 in the same cell, which is just accepted.
    const std::vector<double> belowLimit{0, 1, 2, -0x1p901, 0, 3, 4, 5, 0};
    EXPECT_EQ(LowerBound::of(belowLimit.data(), 3), -inf);
    const std::vector<double> atLimit{0, 1, 2, -0x1p900, 0, 3, 4, 5, 0};
    EXPECT_GT(LowerBound::of(atLimit.data(), 3), -inf);
    // An infinite step no path needs leaves the bound finite and below the path 0 2 1.
    const std::vector<double> infinite{0, inf, 2, inf, 0, inf, 4, 5, 0};
    const double bound = LowerBound::of(infinite.data(), 3);
    EXPECT_TRUE(std::isfinite(bound));
    EXPECT_LE(bound, 7.0);
}

} // namespace
} // namespace kestro::search
