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
class CertifiedSelection;
class ChoicePass;
class ChoiceRows;
class Random;
class RowShape;
struct MoveDraw;
struct SelectionKernel;
class SymmetricMatrix;
class TrailUpdate;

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

    // Copies of the trail and heuristic matrices.
    std::vector<double> getPheromone() const;
    std::vector<double> getHeuristic() const;
    // The choice matrix of the current trails and alpha, as computeChoiceInfo computes it; the
    // colony itself keeps only its scaled float copy and recomputes exact values where needed.
    std::vector<double> getChoiceInfo() const;
    const TourInfo& getBestTour() const { return bestTour; }
    void setBestTour(const TourInfo& tour) { bestTour = tour; }

  private:
    void fillHeuristic();
    void createAnts();
    // Room for one row of trails and one of heuristics.
    struct ExactRowScratch {
        explicit ExactRowScratch(std::int32_t n)
            : trails(static_cast<std::size_t>(n)), heuristics(static_cast<std::size_t>(n)) {}
        std::vector<double> trails;
        std::vector<double> heuristics;
    };
    // Row i of the choice matrix from the row's trails and heuristics, or from the colony's.
    RowShape choiceRow(std::int32_t i, std::int32_t exponent, const double* trails,
                       const double* heuristics, double* row, double& largest) const;
    RowShape exactChoiceRow(std::int32_t i, std::int32_t exponent, double* row,
                            ExactRowScratch& scratch, double& largest) const;
    void storeExactRow(std::int32_t i);
    std::int32_t depositPassShift() const;
    void noteTrailBounds();
    void normalizeTrails();
    void applyPendingUpdate();
    // The trail of a stored cell.
    double trail(std::size_t cell) const;
    void storeUnvisitedChoices(std::int32_t i, const std::uint8_t* mask, double* row) const;
    double exactChoice(std::int32_t i, std::int32_t j) const;
    void moveAllAnts();
    void moveAnt(std::size_t k);
    void prefetchMove(std::size_t k) const;
    void prefetchSummary(const Ant& ant) const;

    const ColonyParameters* parameters;
    const double* distances;
    std::unique_ptr<Random> random;
    // Both symmetric, so stored once.
    std::unique_ptr<SymmetricMatrix> pheromone;
    std::unique_ptr<SymmetricMatrix> heuristic;
    std::vector<std::unique_ptr<Ant>> ants;
    std::int32_t nodeCount;
    std::int32_t antCount;
    double initialTrail;
    TourInfo bestTour;
    // The last trail update, until the next pass over the trails takes it.
    std::unique_ptr<TrailUpdate> trailUpdate;
    // The trails are stored times 2^storedTrailExponent (trailUnscale is its inverse), so that
    // multiplying every trail by a power of two touches none. While trailBoundsKnown, every trail
    // lies in [trailFloor, trailCeiling]; depositPassReady when the last pass finished every row
    // from its floats, with exponent 1, so that the next may update only the deposited cells.
    std::int32_t storedTrailExponent = 0;
    double trailUnscale = 1.0;
    bool trailBoundsKnown = false;
    double trailFloor = 0.0;
    double trailCeiling = 0.0;
    bool depositPassReady = false;
    // Computed by computeChoiceInfo: the exponent of the trails, the start weights (the choice
    // matrix's diagonal), per row which exact roulettes apply, and the rows the certified
    // selections read.
    std::int32_t choiceExponent = 1;
    std::vector<double> startWeights;
    std::vector<RowShape> rowShapes;
    // Per row: its largest choice value off the diagonal (before the first pass, its largest
    // heuristic), and the power of two of its float copy.
    std::vector<double> rowLargest;
    std::vector<double> rowScales;
    bool choicesComputed = false;
    std::unique_ptr<ChoicePass> choicePass;
    std::unique_ptr<ChoiceRows> choiceRows;
    std::unique_ptr<CertifiedSelection> selection;
    // The vector loops this machine runs, for the choice values too.
    const SelectionKernel* kernel = nullptr;
    // Scratch, sized once: every ant's draws of one pass, one row of exact choice values and the
    // trails and heuristics it is computed from.
    std::vector<MoveDraw> passDraws;
    std::vector<double> exactRow;
    ExactRowScratch rowScratch;
};

} // namespace kestro
