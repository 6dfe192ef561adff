#pragma once

#include <cstdint>

namespace kestro {

// The settings of one solve. The setters store every value unchanged; nothing is validated here.
// A new record holds the defaults given at each setter, and the ranges given are those in which
// a setting behaves as described. AntColony's constructor refuses only fewer than one node and a
// negative ant count; with fewer than one iteration or ant for more than one node, run() finds
// no path and returns the fresh TourInfo (length DBL_MAX, the one node 0).
class ColonyParameters {
  public:
    double getAlpha() const { return alpha; }
    double getBeta() const { return beta; }
    double getTrailPersistence() const { return trailPersistence; }
    double getDepositConstant() const { return depositConstant; }
    std::int32_t getIterationCount() const { return iterationCount; }
    std::int32_t getAntCount() const { return antCount; }
    std::int32_t getNodeCount() const { return nodeCount; }
    double getInitialPheromone() const { return initialPheromone; }
    double getRandomMoveRate() const { return randomMoveRate; }
    double getEliteWeight() const { return eliteWeight; }

    // The power of the trail in every choice weight, truncated toward zero to an integer (1.9
    // acts as 1, 0.7 as 0, -1.5 as -1). Default 1.0. Useful from 0 (trails are ignored, the
    // choice follows the distances only) to about 5; the higher, the more the ants follow the
    // paths found so far.
    void setAlpha(double value) { alpha = value; }
    // The power of the inverse distance (1 / d) in every choice weight; a distance not above 0
    // counts as 1e-8. Default 5.0. Useful from 0 (distances are ignored) to about 10; the
    // higher, the more the ants prefer near nodes. Very high values overflow the weights of
    // short steps to infinity.
    void setBeta(double value) { beta = value; }
    // The share of every trail kept from one iteration to the next, before the new deposits.
    // Default 0.5. Useful from 0 (every iteration forgets the previous ones) to 1 (trails never
    // fade).
    void setTrailPersistence(double value) { trailPersistence = value; }
    // What an ant deposits on each step of its path: this divided by the path's length.
    // Default 10.0. Useful above 0; what counts is its size relative to initialPheromone.
    void setDepositConstant(double value) { depositConstant = value; }
    // The number of iterations; in each one every ant builds a path. Default 100. At least 1
    // when there is more than one node; the run time grows in proportion.
    void setIterationCount(std::int32_t value) { iterationCount = value; }
    // The number of ants, each building one path per iteration. Default 20. Never negative, and
    // at least 1 when there is more than one node; the run time grows in proportion.
    void setAntCount(std::int32_t value) { antCount = value; }
    // n, the number of nodes: the distances are n * n doubles. Default 0; at least 1.
    void setNodeCount(std::int32_t value) { nodeCount = value; }
    // The value of every trail before the first iteration. Default 1e-8. Useful above 0 and
    // small compared with the deposits, so that the first paths found soon dominate.
    void setInitialPheromone(double value) { initialPheromone = value; }
    // The chance that a weighted choice picks the next node uniformly at random instead.
    // Default 0.005. Useful from 0 to 1; 0, -0.0 and NaN turn random moves off, 1 or more makes
    // every weighted choice random.
    void setRandomMoveRate(double value) { randomMoveRate = value; }
    // The weight of the extra deposit on the best path so far: each iteration lays
    // eliteWeight * depositConstant / best length on it. Default 2.0. Useful from 0 up; 0, a
    // negative value or NaN skips the extra deposit.
    void setEliteWeight(double value) { eliteWeight = value; }

    // True when the rate is above or below zero; both zeros and NaN disable the extra draw.
    bool randomMovesEnabled() const { return randomMoveRate > 0.0 || randomMoveRate < 0.0; }

  private:
    double alpha = 1.0;
    double beta = 5.0;
    double trailPersistence = 0.5;
    double depositConstant = 10.0;
    std::int32_t iterationCount = 100;
    std::int32_t antCount = 20;
    std::int32_t nodeCount = 0;
    double initialPheromone = 1e-8;
    double randomMoveRate = 0.005;
    double eliteWeight = 2.0;
};

} // namespace kestro
