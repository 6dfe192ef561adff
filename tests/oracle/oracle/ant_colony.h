#pragma once
// The straightforward solver, line by line; the reference for the differential tests.

#include <kestro/colony_parameters.h>
#include <kestro/tour_info.h>

#include "oracle/ant.h"
#include "random.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kestro::oracle {

// One solve: the trail, heuristic and choice matrices over a borrowed distance matrix, the
// colony's generator and its ants. The settings and the distances must outlive the colony.
class AntColony {
  public:
    // Throws std::invalid_argument, before allocating anything, for fewer than one node or a
    // negative ant count.
    AntColony(const ColonyParameters* parameters, const double* distances, std::int32_t seed);
    AntColony(const AntColony&) = delete;
    AntColony& operator=(const AntColony&) = delete;

    // Runs iterationCount iterations and returns a copy of the best path found.
    TourInfo run();
    TourInfo constructPaths();
    void updatePheromone();
    void depositElite();
    void computeChoiceInfo();
    double measurePath(const std::vector<std::int32_t>& path) const;
    // The generator's next output, for the caller's next seed.
    std::uint32_t nextSeed() { return random->nextInt(); }

    const std::vector<double>& getPheromone() const { return pheromone; }
    const std::vector<double>& getHeuristic() const { return heuristic; }
    const std::vector<double>& getChoiceInfo() const { return choiceInfo; }
    const TourInfo& getBestTour() const { return bestTour; }
    void setBestTour(const TourInfo& tour) { bestTour = tour; }

  private:
    void fillPheromone();
    void fillHeuristic();
    void createAnts();

    const ColonyParameters* parameters;
    const double* distances;
    std::unique_ptr<Random> random;
    std::vector<double> pheromone;
    std::vector<double> choiceInfo;
    std::vector<double> heuristic;
    std::vector<std::unique_ptr<Ant>> ants;
    std::int32_t nodeCount;
    std::int32_t antCount;
    TourInfo bestTour;
};

} // namespace kestro::oracle
