/*
 * Pins the default settings, shows that the setters neither clamp nor reject, and checks which
 * rates turn random moves on. Refusing bad counts is left to the colony's constructor, so odd
 * values have to pass through here unchanged.
 */
#include <kestro/colony_parameters.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kestro {
namespace {

// The default node count of 0 is one a colony refuses, so callers have to set it.
TEST(ColonyParametersTest, DefaultsAreTheDocumentedSettings) {
    const ColonyParameters p;
    EXPECT_EQ(p.getAlpha(), 1.0);
    EXPECT_EQ(p.getBeta(), 5.0);
    EXPECT_EQ(p.getTrailPersistence(), 0.5);
    EXPECT_EQ(p.getDepositConstant(), 10.0);
    EXPECT_EQ(p.getIterationCount(), 100);
    EXPECT_EQ(p.getAntCount(), 20);
    EXPECT_EQ(p.getNodeCount(), 0);
    EXPECT_EQ(p.getInitialPheromone(), 1e-8);
    EXPECT_EQ(p.getRandomMoveRate(), 0.005);
    EXPECT_EQ(p.getEliteWeight(), 2.0);
}

TEST(ColonyParametersTest, SettersStoreOddValuesUnchanged) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    ColonyParameters p;
    p.setAlpha(-1.5);
    p.setBeta(nan);
    p.setTrailPersistence(0.0);
    p.setDepositConstant(-3.0);
    p.setIterationCount(-7);
    p.setAntCount(-1);
    p.setNodeCount(-2);
    p.setInitialPheromone(-0.0);
    p.setRandomMoveRate(nan);
    p.setEliteWeight(-2.0);
    EXPECT_EQ(p.getAlpha(), -1.5);
    // NaN is unequal to itself, so EXPECT_EQ could not confirm it.
    EXPECT_TRUE(std::isnan(p.getBeta()));
    EXPECT_EQ(p.getTrailPersistence(), 0.0);
    EXPECT_EQ(p.getDepositConstant(), -3.0);
    EXPECT_EQ(p.getIterationCount(), -7);
    EXPECT_EQ(p.getAntCount(), -1);
    EXPECT_EQ(p.getNodeCount(), -2);
    // -0.0 equals 0.0, so only the sign bit shows that the value was kept.
    EXPECT_TRUE(std::signbit(p.getInitialPheromone()));
    EXPECT_TRUE(std::isnan(p.getRandomMoveRate()));
    EXPECT_EQ(p.getEliteWeight(), -2.0);
}

// Negative rates count as enabled although no draw can fall below them; they still cost a draw.
TEST(ColonyParametersTest, RandomMovesEnabledOnlyForNonZeroNumbers) {
    const struct {
        double rate;
        bool enabled;
    } cases[] = {
        {0.005, true}, {1.0, true},   {-0.25, true},
        {0.0, false},  {-0.0, false}, {std::numeric_limits<double>::quiet_NaN(), false},
    };
    for (const auto& c : cases) {
        ColonyParameters p;
        p.setRandomMoveRate(c.rate);
        EXPECT_EQ(p.randomMovesEnabled(), c.enabled) << c.rate;
    }
}

} // namespace
} // namespace kestro
