#pragma once

#include <kestro/colony_parameters.h>

#include "random.h"

#include <cstdint>
#include <vector>

namespace kestro::oracle {

// One ant: builds an open path node by node from the colony's choice matrix and lays its trail.
// Every draw comes from the colony's shared generator, in a fixed order per call.
class Ant {
  public:
    Ant(const ColonyParameters* parameters, Random* random);

    // Marks every node unvisited and starts a new path; the previous path and length remain.
    void reset();
    void placeAtStart(const double* choiceInfo);
    void moveToNext(const double* choiceInfo);
    std::vector<std::int32_t> getPath() const { return path; }
    void setPathLength(double length) { pathLength = length; }
    void depositPheromone(double* pheromone) const;

  private:
    std::int32_t chooseStartWeighted(const double* choiceInfo);
    std::int32_t chooseStartUniform();
    std::int32_t chooseNextWeighted(const double* choiceInfo);
    std::int32_t chooseNextUniform();
    std::int32_t chooseNextGreedy(const double* choiceInfo) const;
    bool drawsUniformChoice();
    std::int32_t spinStartWheel(double sum);
    std::int32_t spinMoveWheel(double sum);
    std::int32_t lowestUnvisited() const;
    void place(std::int32_t node);
    const double* choiceRow(const double* choiceInfo) const;

    const ColonyParameters* parameters;
    Random* random;
    std::vector<std::int32_t> unvisited;
    std::vector<double> weights;
    std::vector<std::int32_t> path;
    double pathLength = 0.0;
    std::int32_t nodeCount;
    std::int32_t currentNode = 0;
    std::int32_t stepCount = 0;
};

} // namespace kestro::oracle
