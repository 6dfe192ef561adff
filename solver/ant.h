#pragma once

#include "colony_parameters.h"
#include "move_draw.h"
#include "random.h"
#include "row_shape.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestro {

// One ant: builds an open path node by node from the colony's choice matrix and lays its trail.
// Every draw comes from the colony's shared generator, in a fixed order per call.
//
// Besides the per-node flags, the ant keeps the nodes still to be placed in a compact ascending
// list, so that a move visits only those. A move is split into its draws (drawMove), which
// depend only on the drawn values, and its selection, which makes no draw; the colony takes the
// draws of all ants first and then computes the selections, several ants at a time.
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

    // The draws of one move: r0, then r1 when random moves are enabled and r0 is not greedy,
    // then the roulette draw of the chosen rule.
    MoveDraw drawMove();
    // Selects and places the node of a move whose draws were taken; shape describes the row of
    // the current node.
    void completeMove(const MoveDraw& draw, const double* choiceInfo, RowShape shape);
    // The weighted move in two halves, for a caller that fills blockTotals() itself (see
    // accumulateRemaining) for a row whose values are all finite.
    void finishWeightedMove(double roulette, RowShape shape, const double* choiceInfo);

    // The greedy move in two halves, for a caller that found the rank of the pick itself (see
    // greedyRanks).
    void finishGreedyMove(std::size_t rank);

    std::int32_t getCurrentNode() const { return currentNode; }
    const double* currentRow(const double* choiceInfo) const;
    const std::int32_t* remainingNodes() const { return remaining.data(); }
    std::size_t remainingCount() const { return remainingSize; }
    double* blockTotals() { return weights.data(); }

  private:
    std::int32_t chooseStartWeighted(const double* choiceInfo);
    std::int32_t chooseStartUniform();
    std::size_t chooseNextGreedy(const double* choiceInfo) const;
    std::size_t chooseNextUniform(double roulette) const;
    std::size_t chooseNextWeighted(double roulette, RowShape shape, const double* choiceInfo) const;
    std::int32_t chooseNextWeightedOverAllNodes(const double* choiceInfo, double roulette);
    bool drawsUniformChoice();
    std::int32_t spinStartWheel(double sum);
    void placeNode(std::int32_t node);
    void placeRemaining(std::size_t rank);

    const ColonyParameters* parameters;
    Random* random;
    std::vector<std::int32_t> unvisited;
    // Scratch of the roulettes: the start weights, or the block totals of a weighted move.
    std::vector<double> weights;
    std::vector<std::int32_t> path;
    // The unvisited nodes in ascending order; entries from remainingSize on are stale.
    std::vector<std::int32_t> remaining;
    std::size_t remainingSize;
    double pathLength = 0.0;
    std::int32_t nodeCount;
    std::int32_t currentNode = 0;
    std::int32_t stepCount = 0;
};

} // namespace kestro
