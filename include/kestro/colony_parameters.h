#pragma once

#include <cstdint>

namespace kestro {

// The settings of one solve. The setters store every value unchanged; nothing is validated here.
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

    void setAlpha(double value) { alpha = value; }
    void setBeta(double value) { beta = value; }
    void setTrailPersistence(double value) { trailPersistence = value; }
    void setDepositConstant(double value) { depositConstant = value; }
    void setIterationCount(std::int32_t value) { iterationCount = value; }
    void setAntCount(std::int32_t value) { antCount = value; }
    void setNodeCount(std::int32_t value) { nodeCount = value; }
    void setInitialPheromone(double value) { initialPheromone = value; }
    void setRandomMoveRate(double value) { randomMoveRate = value; }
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
