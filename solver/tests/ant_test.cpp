/*
 * Drives one ant over a scripted random stream, so that a test knows which draw decides which
 * step. A start takes a rate draw, if random moves are enabled, then one draw for the node. A move
 * takes a greedy draw first; only when that is not below 0.3 do the rate draw, if enabled, and a
 * draw for the node follow. Weighted starts use the diagonal of the choice matrix, moves the row
 * of the current node. The calls go in the order reset, placeAtStart, then moveToNext for each
 * further node.
 */
#include "ant.h"
#include "scripted_random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace kestro {
namespace {

using Nodes = std::vector<std::int32_t>;
using Matrix = std::vector<double>;

// Raw output placed behind the scripted draws: finding it next shows that neither fewer nor more
// were taken.
constexpr std::uint32_t marker = 0xdeadbeefu;
const double nan = std::numeric_limits<double>::quiet_NaN();

// An ant over a scripted stream: the given reals, then a marker that shows how many were used.
class ScriptedAnt {
  public:
    ScriptedAnt(std::int32_t n, double rate, const std::vector<double>& reals) {
        parameters.setNodeCount(n);
        parameters.setRandomMoveRate(rate);
        std::vector<std::uint32_t> outputs;
        for (double r : reals) {
            outputs.push_back(testing::outputForReal(r));
        }
        outputs.push_back(marker);
        random = testing::scriptedRandom(outputs);
        ant = std::make_unique<Ant>(&parameters, random.get());
        ant->reset();
    }

    // Takes a draw itself, so it belongs after the last step of the ant.
    bool usedAllDraws() { return random->nextInt() == marker; }

    // The parameters and the stream are declared before the ant, which gets raw pointers to them,
    // so they are destroyed after it.
    ColonyParameters parameters;
    std::unique_ptr<Random> random;
    std::unique_ptr<Ant> ant;
};

// A choice matrix of n x n zeros with the given diagonal and one given row.
Matrix choiceMatrix(std::int32_t n, const std::vector<double>& diagonal, std::int32_t row,
                    const std::vector<double>& rowValues) {
    Matrix m(static_cast<std::size_t>(n * n), 0.0);
    for (std::int32_t i = 0; i < n; ++i) {
        m[static_cast<std::size_t>(i * n + i)] = diagonal[static_cast<std::size_t>(i)];
    }
    // Written after the diagonal, so rowValues[row] replaces diagonal[row] as the start weight of
    // that node.
    for (std::int32_t j = 0; j < n; ++j) {
        m[static_cast<std::size_t>(row * n + j)] = rowValues[static_cast<std::size_t>(j)];
    }
    return m;
}

// Rates 0, -0 and NaN skip the rate draw. A negative rate takes it, but no draw is below it, so
// the choice stays weighted. With rate 0.005 a start takes 2 draws, a greedy move 1 and a weighted
// move 3.
TEST(AntTest, DrawsPerCallFollowTheRateTestAndTheGreedyDraw) {
    const struct {
        const char* name;
        double rate;
        std::vector<double> reals; // start draws, then the move's draws
        std::size_t startDraws;
    } cases[] = {
        {"rate 0, greedy move", 0.0, {0.5, 0.1}, 1},
        {"rate -0, weighted move", -0.0, {0.5, 0.5, 0.5}, 1},
        {"rate NaN, weighted move", nan, {0.5, 0.5, 0.5}, 1},
        {"rate on, greedy move", 0.005, {0.5, 0.5, 0.1}, 2},
        {"rate on, weighted move", 0.005, {0.5, 0.5, 0.5, 0.5, 0.5}, 2},
        {"rate 1, uniform move", 1.0, {0.5, 0.5, 0.5, 0.5, 0.5}, 2},
        {"rate negative, weighted move", -0.25, {0.5, 0.5, 0.5, 0.5, 0.5}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Matrix choice(9, 1.0);
        // Runs the start alone on its own share of the draws, so that a miscount there cannot be
        // evened out by the move.
        ScriptedAnt start(3, c.rate,
                          std::vector<double>(c.reals.begin(), c.reals.begin() + c.startDraws));
        start.ant->placeAtStart(choice.data());
        EXPECT_TRUE(start.usedAllDraws());

        ScriptedAnt move(3, c.rate, c.reals);
        move.ant->placeAtStart(choice.data());
        move.ant->moveToNext(choice.data());
        EXPECT_TRUE(move.usedAllDraws());
    }
}

// Scaled by 2^32, 0.3 lies at 1288490188.8, between the two outputs. A float 0.3 would lie about
// 51 higher and make both moves greedy. The greedy case leaves the third output unread.
TEST(AntTest, GreedyThresholdIsTheDoubleNearestToPointThree) {
    // From node 0, greedy goes to node 2 (largest value) and a weighted spin at r = 0 to node 1.
    const Matrix choice = choiceMatrix(3, {1.0, 0.0, 0.0}, 0, {0.0, 1.0, 3.0});
    const struct {
        std::uint32_t r0;
        std::int32_t next;
    } cases[] = {{1288490188u, 2}, {1288490189u, 1}};
    for (const auto& c : cases) {
        ColonyParameters parameters;
        parameters.setNodeCount(3);
        parameters.setRandomMoveRate(0.0);
        const std::unique_ptr<Random> random = testing::scriptedRandom({0u, c.r0, 0u});
        Ant ant(&parameters, random.get());
        ant.reset();
        ant.placeAtStart(choice.data());
        ant.moveToNext(choice.data());
        EXPECT_EQ(ant.getPath()[1], c.next) << c.r0;
    }
}

// The last draw is 1 - 2^-32: times 4 it stays just below 4, so the largest index is 3.
TEST(AntTest, UniformStartTakesFloorOfDrawTimesNodeCount) {
    const Matrix choice(16, 1.0);
    const struct {
        double r;
        std::int32_t start;
    } cases[] = {{0.25, 1}, {0.5, 2}, {0.0, 0}, {0.99999999976716935634613037109375, 3}};
    for (const auto& c : cases) {
        // Rate 1: the rate draw (0.5) is always below it, so the start is uniform.
        ScriptedAnt s(4, 1.0, {0.5, c.r});
        s.ant->placeAtStart(choice.data());
        EXPECT_EQ(s.ant->getPath()[0], c.start) << c.r;
        EXPECT_TRUE(s.usedAllDraws());
    }
}

// Total and threshold are both 0, and no running total exceeds 0.
TEST(AntTest, WeightedStartFallsBackToNodeZeroWhenNoDiagonalWeight) {
    const Matrix choice(9, 0.0);
    ScriptedAnt s(3, 0.0, {0.7});
    s.ant->placeAtStart(choice.data());
    EXPECT_EQ(s.ant->getPath()[0], 0);
}

// The rank is floor(0.5 * 3) = 1, counted from 0 in ascending node order. Places of the path not
// yet filled read 0.
TEST(AntTest, UniformMovePicksUnvisitedNodeByRank) {
    // Start at 0, greedy to 3, then uniform over the unvisited [1, 2, 4] with r = 0.5: node 2.
    const Matrix choice = choiceMatrix(5, {1.0, 0, 0, 0, 0}, 0, {0, 1, 1, 5, 1});
    ScriptedAnt s(5, 1.0, {0.5, 0.0, 0.0, 0.5, 0.0, 0.5});
    s.ant->placeAtStart(choice.data());
    s.ant->moveToNext(choice.data());
    s.ant->moveToNext(choice.data());
    EXPECT_EQ(s.ant->getPath(), (Nodes{0, 3, 2, 0, 0}));
    EXPECT_TRUE(s.usedAllDraws());
}

TEST(AntTest, WeightedMoveNeedsRunningTotalStrictlyAboveThreshold) {
    // From node 4 the weights are [0.5, 0, 0.3, 0.2, 0]; r = 0.5 gives threshold 0.5, which the
    // first total only equals: node 2 is chosen, not node 0 and not the zero-weight node 1.
    const Matrix choice = choiceMatrix(5, {0, 0, 0, 0, 1}, 4, {0.5, 0.0, 0.3, 0.2, 9.0});
    // The 9 makes node 4 the start but, once that is visited, stays out of the total of 1; counted
    // in, it would raise the threshold to 5.
    ScriptedAnt s(5, 0.0, {0.3, 0.5, 0.5});
    s.ant->placeAtStart(choice.data());
    s.ant->moveToNext(choice.data());
    EXPECT_EQ(s.ant->getPath()[0], 4);
    EXPECT_EQ(s.ant->getPath()[1], 2);
    EXPECT_TRUE(s.usedAllDraws());
}

// Starting from node 1, nodes 1 and 2 share the value 0.9, but 1 is already placed, so 2 is taken.
TEST(AntTest, GreedyTakesFirstLargestUnvisitedValue) {
    const std::vector<double> row{0.5, 0.9, 0.9, 0.2, 0.0};
    const struct {
        std::int32_t start;
        std::int32_t next;
    } cases[] = {{4, 1}, {1, 2}};
    for (const auto& c : cases) {
        std::vector<double> diagonal(5, 0.0);
        diagonal[static_cast<std::size_t>(c.start)] = 1.0;
        Matrix choice = choiceMatrix(5, diagonal, c.start, row);
        ScriptedAnt s(5, 0.0, {0.5, 0.0});
        s.ant->placeAtStart(choice.data());
        s.ant->moveToNext(choice.data());
        EXPECT_EQ(s.ant->getPath()[1], c.next) << c.start;
        EXPECT_TRUE(s.usedAllDraws());
    }
}

// Weights -1 and -2 at r = 0.5 give threshold -1.5, which the first total, -1, exceeds. In the
// other cases no total or value qualifies, and the lowest-numbered unvisited node is taken.
TEST(AntTest, MoveNeverRevisitsAPlacedNode) {
    // Start at node 0 in every case; the row of node 0 decides the move.
    const struct {
        const char* name;
        std::vector<double> row;
        std::vector<double> moveDraws;
        std::int32_t next;
    } cases[] = {
        // Negative weights make the threshold negative; the placed node 0 still never qualifies.
        {"negative weights", {1.0, -1.0, -2.0}, {0.5, 0.5}, 1},
        {"all remaining weights zero", {1.0, 0.0, 0.0}, {0.5, 0.5}, 1},
        {"NaN weight", {1.0, nan, 1.0}, {0.5, 0.5}, 1},
        {"greedy with no positive value", {1.0, 0.0, -3.0}, {0.1}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Matrix choice = choiceMatrix(3, {1.0, 0.0, 0.0}, 0, c.row);
        std::vector<double> reals{0.0};
        reals.insert(reals.end(), c.moveDraws.begin(), c.moveDraws.end());
        ScriptedAnt s(3, 0.0, reals);
        s.ant->placeAtStart(choice.data());
        s.ant->moveToNext(choice.data());
        EXPECT_EQ(s.ant->getPath()[1], c.next);
        EXPECT_TRUE(s.usedAllDraws());
    }
}

// The amount 10 / 4 = 2.5 goes on both cells of the edges 2-0 and 0-1 and on the diagonal cells of
// the ends, 2 and 1. A length that is not above zero, NaN included, lays nothing.
TEST(AntTest, DepositLaysConstantOverLengthOnEdgesAndEndpoints) {
    // Path [2, 0, 1]: start at 2, then greedy to 0 and to 1.
    Matrix choice = choiceMatrix(3, {0.0, 0.0, 1.0}, 2, {5.0, 1.0, 1.0});
    choice[1] = 1.0;
    ScriptedAnt s(3, 0.0, {0.5, 0.0, 0.0});
    s.parameters.setDepositConstant(10.0);
    s.ant->placeAtStart(choice.data());
    s.ant->moveToNext(choice.data());
    s.ant->moveToNext(choice.data());
    ASSERT_EQ(s.ant->getPath(), (Nodes{2, 0, 1}));

    s.ant->setPathLength(4.0);
    Matrix pheromone(9, 0.0);
    s.ant->depositPheromone(pheromone.data());
    EXPECT_EQ(pheromone, (Matrix{0, 2.5, 2.5, 2.5, 2.5, 0, 2.5, 0, 2.5}));

    for (double length : {0.0, -4.0, nan}) {
        s.ant->setPathLength(length);
        Matrix unchanged(9, 1.0);
        s.ant->depositPheromone(unchanged.data());
        EXPECT_EQ(unchanged, Matrix(9, 1.0)) << length;
    }
}

// The one node is both first and last, so 10 / 5 = 2 is added twice: 1 + 2 + 2 = 5.
TEST(AntTest, SingleNodePathDepositsTwiceOnItsOnlyCell) {
    const Matrix choice{0.0};
    ScriptedAnt s(1, 0.0, {0.9});
    s.ant->placeAtStart(choice.data());
    EXPECT_EQ(s.ant->getPath(), Nodes{0});
    s.ant->setPathLength(5.0);
    Matrix pheromone{1.0};
    s.ant->depositPheromone(pheromone.data());
    EXPECT_EQ(pheromone[0], 5.0);
}

// The second start rewrites only place 0, again with node 2, while places 1 and 2 keep the old
// nodes. A path read before all moves are made can therefore hold leftovers.
TEST(AntTest, ResetKeepsThePreviousPathUntilOverwritten) {
    const Matrix choice = choiceMatrix(3, {0.0, 0.0, 1.0}, 2, {5.0, 1.0, 1.0});
    ScriptedAnt s(3, 0.0, {0.5, 0.0, 0.0, 0.5});
    s.ant->placeAtStart(choice.data());
    s.ant->moveToNext(choice.data());
    s.ant->moveToNext(choice.data());
    ASSERT_EQ(s.ant->getPath(), (Nodes{2, 0, 1}));
    s.ant->reset();
    s.ant->placeAtStart(choice.data());
    EXPECT_EQ(s.ant->getPath(), (Nodes{2, 0, 1}));
}

} // namespace
} // namespace kestro
