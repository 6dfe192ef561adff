#pragma once

#include <kestro/colony_parameters.h>

#include "choice_rows.h"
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
// The ant keeps the nodes still to be placed as a byte mask, which is its per-node flags and
// what the colony's vector scans read, and in a compact ascending list, so that a move visits
// only those. A move is split into its draws (drawMove), which depend only on the drawn values,
// and its selection, which makes no draw; the colony takes the draws of all ants first and then
// computes the selections.
class Ant {
  public:
    // The chance of a greedy move: the double nearest to 0.3.
    static constexpr double greedyThreshold = 0.3;

    Ant(const ColonyParameters* parameters, Random* random);

    // Marks every node unvisited and starts a new path; the previous path and length remain.
    void reset();
    void placeAtStart(const double* choiceInfo);
    void moveToNext(const double* choiceInfo);
    std::vector<std::int32_t> getPath() const { return path; }
    void setPathLength(double length) { pathLength = length; }
    void depositPheromone(double* pheromone) const;
    // What depositPheromone adds to each cell of the path: depositConstant / length, or 0 for a
    // length not above 0.
    double depositAmount() const;
    // The n nodes of the path, without a copy.
    const std::int32_t* pathNodes() const { return path.data(); }

    // The draws of one move: r0, then r1 when random moves are enabled and r0 is not greedy,
    // then the roulette draw of the chosen rule.
    MoveDraw drawMove() {
        return drawMove(*random, parameters->randomMovesEnabled(),
                        parameters->getRandomMoveRate());
    }
    // The same from a stream and the settings, for a caller that draws for many ants in a row.
    static MoveDraw drawMove(Random& stream, bool randomMoves, double randomMoveRate) {
        if (stream.nextReal() < greedyThreshold) {
            return MoveDraw{MoveRule::greedy, 0.0};
        }
        const bool uniform = randomMoves && stream.nextReal() < randomMoveRate;
        return MoveDraw{uniform ? MoveRule::uniform : MoveRule::weighted, stream.nextReal()};
    }
    // Selects and places, exactly, the node of a move whose draws were taken, from the choice
    // values of the current node's row; shape describes that row. A uniform move reads no row.
    void completeMove(const MoveDraw& draw, const double* row, RowShape shape);
    // The weighted start over n start weights spaced stride apart.
    void placeAtStartByWeights(const double* startWeights, std::size_t stride);
    // Places a node chosen by the caller; the compact list stays stale until an exact move
    // needs it.
    void place(std::int32_t node) {
        record(node);
        remainingStale = true;
    }

    std::int32_t getCurrentNode() const { return currentNode; }
    // 0xFF for every node still to be placed, 0 for placed nodes and for the padding up to
    // ChoiceRows::paddedLength.
    const std::uint8_t* unvisitedMask() const { return mask.data(); }

  private:
    std::int32_t chooseStartWeighted(const double* startWeights, std::size_t stride);
    std::int32_t chooseStartUniform();
    std::size_t chooseNextGreedy(const double* row) const;
    std::size_t chooseNextUniform(double roulette) const;
    std::size_t chooseNextWeighted(double roulette, RowShape shape, const double* row);
    std::int32_t chooseNextWeightedOverAllNodes(const double* row, double roulette);
    const double* currentRow(const double* choiceInfo) const;
    // The rate test, with its draw r1 when random moves are enabled.
    bool drawsUniformChoice() {
        return parameters->randomMovesEnabled() &&
               random->nextReal() < parameters->getRandomMoveRate();
    }
    std::int32_t spinStartWheel(double sum);
    void placeRemaining(std::size_t rank);
    void refreshRemaining();
    void record(std::int32_t node) {
        --remainingSize;
        currentNode = node;
        path[static_cast<std::size_t>(stepCount)] = node;
        mask[static_cast<std::size_t>(node)] = 0;
        ++stepCount;
    }

    const ColonyParameters* parameters;
    Random* random;
    // Scratch of the roulettes: the start weights, or the block totals of a weighted move.
    std::vector<double> weights;
    std::vector<std::int32_t> path;
    // The unvisited nodes in ascending order; entries from remainingSize on are stale, and all
    // are while remainingStale.
    std::vector<std::int32_t> remaining;
    std::size_t remainingSize;
    bool remainingStale = false;
    std::vector<std::uint8_t> mask;
    double pathLength = 0.0;
    std::int32_t nodeCount;
    std::int32_t currentNode = 0;
    std::int32_t stepCount = 0;
};

} // namespace kestro
