/*
 * Runs whole iterations and checks how trails fade, which of several equally long paths is kept,
 * and what a seed determines. An iteration by hand is computeChoiceInfo, then constructPaths,
 * which returns the best path, then updatePheromone; run does the set number of them. Where draws
 * decide the outcome, a test replays the generator from the same seed or compares two colonies
 * that share one.
 */
#include <kestro/ant_colony.h>

#include "path_deposit.h"
#include "random.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <vector>

namespace kestro {
namespace {

using Nodes = std::vector<std::int32_t>;
using Matrix = std::vector<double>;

// Symmetric, so a path is equally long in both directions.
const Matrix fourNodes{0, 3, 4, 2, 3, 0, 4, 6, 4, 4, 0, 5, 2, 6, 5, 0};

// One iteration by hand with a single ant and no elite deposit: after the update the trails are
// the persisted old trails plus that ant's deposit for its measured length.
Matrix trailsAfterOneIteration(double persistence, Nodes* path, double* length) {
    ColonyParameters p;
    p.setNodeCount(4);
    p.setAntCount(1);
    // With one ant and no elite deposit, the best path returned is also the only one that receives
    // a deposit.
    p.setEliteWeight(0.0);
    p.setInitialPheromone(0.5);
    p.setTrailPersistence(persistence);
    AntColony colony(&p, fourNodes.data(), 7);
    colony.computeChoiceInfo();
    const TourInfo best = colony.constructPaths();
    colony.updatePheromone();
    *path = best.getNodes();
    *length = best.getLength();
    return colony.getPheromone();
}

// With persistence 0 the expected trails are the deposit alone; scaling after the deposit would
// leave zeros. The amount is the default constant 10 over the path length.
TEST(ColonyRunTest, PersistenceScalesOldTrailsBeforeTheDeposits) {
    for (double persistence : {0.0, 1.0}) {
        Nodes path;
        double length = 0.0;
        const Matrix trails = trailsAfterOneIteration(persistence, &path, &length);
        ASSERT_EQ(path.size(), 4u);
        Matrix expected(16, 0.5 * persistence);
        depositOnPath(expected.data(), path.data(), 4, 10.0 / length);
        EXPECT_EQ(trails, expected) << persistence;
    }
}

ColonyParameters twoNodeTies(std::int32_t iterations) {
    ColonyParameters p;
    p.setNodeCount(2);
    p.setAntCount(2);
    p.setIterationCount(iterations);
    p.setRandomMoveRate(0.0);
    return p;
}

// With equal trails and rate 0, an ant's start is node 1 exactly when its start draw is >= 0.5.
std::int32_t startForDraw(double r) {
    // Two equal weights w give the threshold 2rw, which the first total w exceeds only when r <
    // 0.5.
    return r >= 0.5 ? 1 : 0;
}

// Both starts are drawn before the first move, so the first two draws of a second generator with
// the same seed predict them. The paths 0-1 and 1-0 both have length 1.
TEST(ColonyRunTest, EqualLengthsKeepTheLowestNumberedAnt) {
    const Matrix distances(4, 1.0);
    const ColonyParameters p = twoNodeTies(1);
    bool antsDiffered = false;
    for (std::int32_t seed = 1; seed <= 16; ++seed) {
        Random draws(static_cast<std::uint32_t>(seed));
        const std::int32_t firstAnt = startForDraw(draws.nextReal());
        const std::int32_t secondAnt = startForDraw(draws.nextReal());
        antsDiffered = antsDiffered || firstAnt != secondAnt;
        AntColony colony(&p, distances.data(), seed);
        colony.computeChoiceInfo();
        EXPECT_EQ(colony.constructPaths().getNodes()[0], firstAnt) << seed;
    }
    // Had the ants begun alike for every seed, keeping the later ant would pass as well.
    EXPECT_TRUE(antsDiffered);
}

// Equal seeds give the same first iteration, so the results could differ only if a later path of
// equal length replaced the first.
TEST(ColonyRunTest, EqualLengthsKeepTheEarliestIteration) {
    const Matrix distances(4, 1.0);
    const ColonyParameters once = twoNodeTies(1);
    const ColonyParameters often = twoNodeTies(6);
    for (std::int32_t seed = 1; seed <= 8; ++seed) {
        AntColony first(&once, distances.data(), seed);
        AntColony later(&often, distances.data(), seed);
        EXPECT_EQ(later.run().getNodes(), first.run().getNodes()) << seed;
    }
}

// The path length is 0, so nothing is deposited, by the ants or as elite, and 1e-8 is just halved
// four times.
TEST(ColonyRunTest, SingleNodeRunsFindTheEmptyPathAndOnlyEvaporate) {
    ColonyParameters p;
    p.setNodeCount(1);
    p.setAntCount(3);
    p.setIterationCount(4);
    const Matrix distances{2.0};
    AntColony colony(&p, distances.data(), 1);
    const TourInfo best = colony.run();
    EXPECT_EQ(best.getNodes(), Nodes{0});
    EXPECT_EQ(best.getLength(), 0.0);
    EXPECT_EQ(colony.getPheromone()[0], 1e-8 * 0.5 * 0.5 * 0.5 * 0.5);
}

TEST(ColonyRunTest, NoIterationsDrawNothingAndReturnTheFreshRecord) {
    ColonyParameters p;
    p.setNodeCount(4);
    p.setIterationCount(0);
    AntColony colony(&p, fourNodes.data(), 5489);
    const TourInfo best = colony.run();
    EXPECT_EQ(best.getLength(), DBL_MAX);
    EXPECT_EQ(best.getNodes(), Nodes{0});
    EXPECT_EQ(colony.getPheromone(), Matrix(16, 1e-8));
    // The generator's first output for seed 5489: a single draw taken before would change it.
    EXPECT_EQ(colony.nextSeed(), 3499211612u);
}

TEST(ColonyRunTest, EqualSeedsReproduceTheRun) {
    ColonyParameters p;
    p.setNodeCount(4);
    p.setIterationCount(10);
    p.setAntCount(5);
    AntColony first(&p, fourNodes.data(), 99);
    AntColony second(&p, fourNodes.data(), 99);
    const TourInfo a = first.run();
    const TourInfo b = second.run();
    EXPECT_EQ(a.getNodes(), b.getNodes());
    EXPECT_EQ(a.getLength(), b.getLength());
    // The next outputs would differ if one run had taken more draws than the other, even with
    // equal paths.
    EXPECT_EQ(first.nextSeed(), second.nextSeed());
    EXPECT_EQ(a.getLength(), first.measurePath(a.getNodes()));
}

} // namespace
} // namespace kestro
