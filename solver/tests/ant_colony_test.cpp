/*
 * Checks the matrices a colony builds from its parameters and distances, how it measures a path,
 * and what the elite deposit adds to the trails. Each test fills a ColonyParameters, passes its
 * address with a row-major distance matrix and a seed, and reads the results back as full
 * matrices. No ant builds a path here, so the seed has no bearing on the expected values.
 * Comparisons are exact, so the order of floating-point operations matters wherever a result is
 * rounded.
 */
#include <kestro/ant_colony.h>

#include "random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

namespace kestro {
namespace {

using Nodes = std::vector<std::int32_t>;
using Matrix = std::vector<double>;

const double nan = std::numeric_limits<double>::quiet_NaN();

ColonyParameters parametersFor(std::int32_t n) {
    ColonyParameters p;
    p.setNodeCount(n);
    return p;
}

TEST(AntColonyTest, RefusesNoNodesAndNegativeAntCount) {
    const Matrix distances(4, 1.0);
    ColonyParameters none = parametersFor(0);
    EXPECT_THROW(AntColony(&none, distances.data(), 1), std::invalid_argument);
    ColonyParameters negative = parametersFor(-3);
    EXPECT_THROW(AntColony(&negative, distances.data(), 1), std::invalid_argument);
    ColonyParameters noAnts = parametersFor(2);
    noAnts.setAntCount(-1);
    EXPECT_THROW(AntColony(&noAnts, distances.data(), 1), std::invalid_argument);
    noAnts.setAntCount(0);
    EXPECT_NO_THROW(AntColony(&noAnts, distances.data(), 1));
}

TEST(AntColonyTest, TrailsStartAtInitialPheromone) {
    ColonyParameters p = parametersFor(3);
    p.setInitialPheromone(0.25);
    const Matrix distances(9, 1.0);
    const AntColony colony(&p, distances.data(), 1);
    EXPECT_EQ(colony.getPheromone(), Matrix(9, 0.25));
}

// With beta 1 the distances 2, 4 and 1 above the diagonal give 0.5, 0.25 and 1, mirrored below it;
// the diagonal is 0 whatever its distance.
TEST(AntColonyTest, HeuristicIsInverseDistanceToBetaFromTheUpperTriangle) {
    ColonyParameters p = parametersFor(3);
    p.setBeta(1.0);
    // The lower triangle and diagonal are ignored: they differ from the upper one on purpose.
    const Matrix distances{7, 2, 4, 9, 7, 1, 9, 9, 7};
    const AntColony colony(&p, distances.data(), 1);
    EXPECT_EQ(colony.getHeuristic(), (Matrix{0, 0.5, 0.25, 0.5, 0, 1, 0.25, 1, 0}));
}

// Zero, negative and NaN distances from node 0 all give 1e8 to the default beta of 5, in both
// mirrored cells, where a plain inverse would give infinity, a negative value or NaN.
TEST(AntColonyTest, NonPositiveOrNaNDistanceGetsTheFixedHeuristic) {
    const ColonyParameters p = parametersFor(4);
    const Matrix distances{0, 0.0, -2.0, nan, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const AntColony colony(&p, distances.data(), 1);
    const double fixed = std::pow(100000000.0, 5.0);
    EXPECT_EQ(fixed, 1e40);
    for (std::size_t j = 1; j < 4; ++j) {
        EXPECT_EQ(colony.getHeuristic()[j], fixed) << j;
        EXPECT_EQ(colony.getHeuristic()[j * 4], fixed) << j;
    }
}

// A step from a to b costs distances[b * n + a]: with three nodes, 0 to 1 reads row 1, column 0
// (2) and 1 to 2 reads row 2, column 1 (4). The way back from 2 to 0 would add 100 and is left
// out.
TEST(AntColonyTest, MeasuresAnOpenPathFromRowOfNodeReachedColumnOfNodeLeft) {
    const ColonyParameters two = parametersFor(2);
    const Matrix asymmetric{0, 2, 8, 0};
    const AntColony pair(&two, asymmetric.data(), 1);
    EXPECT_EQ(pair.measurePath({0, 1}), 8.0);
    EXPECT_EQ(pair.measurePath({1, 0}), 2.0);
    EXPECT_EQ(pair.getHeuristic()[1], std::pow(0.5, 5.0));
    EXPECT_EQ(pair.getHeuristic()[2], std::pow(0.5, 5.0));

    const ColonyParameters three = parametersFor(3);
    const Matrix distances{0, 1, 100, 2, 0, 3, 200, 4, 0};
    const AntColony triple(&three, distances.data(), 1);
    EXPECT_EQ(triple.measurePath({0, 1, 2}), 2.0 + 4.0);
    // Only the first n entries are measured, so trailing ones change nothing.
    EXPECT_EQ(triple.measurePath({0, 1, 2, 0, 0}), 6.0);

    const ColonyParameters one = parametersFor(1);
    const Matrix single{5.0};
    const AntColony alone(&one, single.data(), 1);
    EXPECT_EQ(alone.measurePath({0}), 0.0);
}

// Choice information for trails of 0.5 and heuristic 2 (distance 0.5, beta 1).
Matrix choiceInfoFor(double alpha) {
    ColonyParameters p = parametersFor(2);
    p.setBeta(1.0);
    p.setInitialPheromone(0.5);
    p.setAlpha(alpha);
    const Matrix distances{0, 0.5, 0.5, 0};
    AntColony colony(&p, distances.data(), 1);
    colony.computeChoiceInfo();
    return colony.getChoiceInfo();
}

// Alpha 1.9 truncates to 1 and gives 0.5 on the diagonal and 0.5 * 2 = 1 off it; -1.5 truncates to
// -1 and gives 2 and 4. The diagonal holds the trail power alone, although its heuristic is 0. NaN
// acts as exponent 0.
TEST(AntColonyTest, ChoiceInfoUsesTheTrailToAlphaTruncatedLikeJava) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double alpha;
        double diagonal;
    } cases[] = {
        {1.0, 0.5},
        {1.9, 0.5},
        {0.5, 1.0},
        {-1.0, 2.0},
        {-1.5, 2.0},
        {2.0, 0.25},
        {nan, 1.0},
        // Saturated exponents: 0.5^2147483647 underflows to 0, 0.5^-2147483648 is infinite.
        {1e10, 0.0},
        {inf, 0.0},
        {-1e10, inf},
    };
    for (const auto& c : cases) {
        const Matrix choice = choiceInfoFor(c.alpha);
        EXPECT_EQ(choice, (Matrix{c.diagonal, c.diagonal * 2.0, c.diagonal * 2.0, c.diagonal}))
            << c.alpha;
    }
}

TEST(AntColonyTest, SingleNodeColony) {
    ColonyParameters p = parametersFor(1);
    p.setInitialPheromone(0.5);
    p.setAlpha(-1.0);
    const Matrix distances{3.0};
    AntColony colony(&p, distances.data(), 1);
    colony.computeChoiceInfo();
    EXPECT_EQ(colony.getHeuristic(), Matrix{0.0});
    EXPECT_EQ(colony.getChoiceInfo(), Matrix{2.0});
}

// A colony over three nodes with unit trails, for the deposit tests.
class EliteDepositTest : public ::testing::Test {
  protected:
    void SetUp() override {
        parameters = parametersFor(3);
        // Trails start at zero, so the matrix read back is the deposit itself.
        parameters.setInitialPheromone(0.0);
        parameters.setAntCount(0);
    }

    Matrix depositElite(double length, double weight) {
        parameters.setEliteWeight(weight);
        AntColony colony(&parameters, distances.data(), 1);
        TourInfo best;
        best.setNodes({2, 0, 1});
        best.setLength(length);
        colony.setBestTour(best);
        colony.depositElite();
        return colony.getPheromone();
    }

    ColonyParameters parameters;
    const Matrix distances = Matrix(9, 1.0);
};

// The amount is 10 / 5 * 2 = 4. Path 2, 0, 1 gets it on both cells of the edges 2-0 and 0-1 and on
// the diagonal cells of its ends, 2 and 1; the path is not closed, so 1-2 stays 0.
TEST_F(EliteDepositTest, LaysWeightedDepositOnTheBestPath) {
    const double d = 4.0;
    EXPECT_EQ(depositElite(5.0, 2.0), (Matrix{0, d, d, d, d, 0, d, 0, d}));
}

TEST_F(EliteDepositTest, AmountIsConstantOverLengthThenTimesWeight) {
    const double delta = (10.0 / 3.0) * 0.1;
    // The two orders of operations must round differently here, or the test could not tell them
    // apart.
    ASSERT_NE(delta, 0.1 * 10.0 / 3.0);
    EXPECT_EQ(depositElite(3.0, 0.1)[1], delta);
}

// NaN counts as non-positive, and length 0 lays nothing rather than an infinite amount.
TEST_F(EliteDepositTest, NothingForNonPositiveWeightOrLength) {
    for (double weight : {0.0, -1.0, nan}) {
        EXPECT_EQ(depositElite(5.0, weight), Matrix(9, 0.0)) << weight;
    }
    EXPECT_EQ(depositElite(0.0, 2.0), Matrix(9, 0.0));
}

TEST_F(EliteDepositTest, NothingWhileNoCompletePathIsKnown) {
    AntColony colony(&parameters, distances.data(), 1);
    colony.depositElite();
    EXPECT_EQ(colony.getPheromone(), Matrix(9, 0.0));
}

} // namespace
} // namespace kestro
