#pragma once

#include "colony_parameters.h"
#include "tour_info.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kestro {

// Internal types, complete only inside the solver; the colony's constructor and destructor are
// defined there, so this header is all a user of the installed library needs.
class Ant;
class Random;
class RowShape;
struct MoveDraw;

// One solve: the trail, heuristic and choice matrices over a borrowed distance matrix, the
// colony's generator and its ants. The settings and the distances must outlive the colony.
class AntColony {
  public:
    // Throws std::invalid_argument, before allocating anything, for fewer than one node or a
    // negative ant count.
    AntColony(const ColonyParameters* parameters, const double* distances, std::int32_t seed);
    ~AntColony();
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
    std::uint32_t nextSeed();

    const std::vector<double>& getPheromone() const { return pheromone; }
    const std::vector<double>& getHeuristic() const { return heuristic; }
    const std::vector<double>& getChoiceInfo() const { return choiceInfo; }
    const TourInfo& getBestTour() const { return bestTour; }
    void setBestTour(const TourInfo& tour) { bestTour = tour; }

  private:
    void fillPheromone();
    void fillHeuristic();
    void createAnts();
    bool fillChoiceInfoByProducts(std::int32_t exponent, bool& regular);
    void fillChoiceInfoByPowers(std::int32_t exponent);
    void mirrorUpperChoiceInfo();
    void moveAllAnts();
    template <std::size_t Width> void completeGreedyMoves(std::size_t first);
    template <std::size_t Width> void completeWeightedMoves(std::size_t first);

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
    // Per row of choiceInfo, computed with it: which compact roulettes apply.
    std::vector<RowShape> rowShapes;
    // Scratch of one pass, sized once: every ant's draws, and the ants whose greedy move, and
    // whose weighted move, is computed side by side with others.
    std::vector<MoveDraw> passDraws;
    std::vector<std::size_t> greedyAnts;
    std::vector<std::size_t> weightedAnts;
};

} // namespace kestro
