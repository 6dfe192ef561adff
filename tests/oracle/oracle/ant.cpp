/*
 * Builds one ant's path node by node: a start node, then moves, each choosing an unvisited node
 * from row `currentNode` of the choice matrix or without regard to it. A path takes `reset()`, one
 * `placeAtStart()` and `nodeCount - 1` calls of `moveToNext()`. All choices go through `place()`,
 * which keeps `path`, `unvisited` and `stepCount` in step. The number and order of draws from the
 * shared `random` decide every later choice, so they are part of the result.
 */
#include "oracle/ant.h"

#include "oracle/matrix_index.h"
#include "oracle/path_deposit.h"

#include <cstddef>

namespace kestro::oracle {

namespace {
// The chance of a greedy move: the double nearest to 0.3.
constexpr double greedyThreshold = 0.3;
} // namespace

Ant::Ant(const ColonyParameters* parameters, Random* random)
    : parameters(parameters), random(random),
      unvisited(static_cast<std::size_t>(parameters->getNodeCount()), 1),
      weights(static_cast<std::size_t>(parameters->getNodeCount()), 0.0),
      path(static_cast<std::size_t>(parameters->getNodeCount()), 0),
      nodeCount(parameters->getNodeCount()) {}

// Old entries of `path` stay until `place()` overwrites them, so the path is whole only after
// `nodeCount` placements.
void Ant::reset() {
    for (std::int32_t& flag : unvisited) {
        flag = 1;
    }
    stepCount = 0;
}

void Ant::placeAtStart(const double* choiceInfo) {
    if (drawsUniformChoice()) {
        place(chooseStartUniform());
    } else {
        place(chooseStartWeighted(choiceInfo));
    }
}

// A greedy move takes one draw; any other takes the wheel's draw too, with the rate draw between
// them if random moves are enabled.
void Ant::moveToNext(const double* choiceInfo) {
    if (random->nextReal() < greedyThreshold) {
        place(chooseNextGreedy(choiceInfo));
    } else if (drawsUniformChoice()) {
        place(chooseNextUniform());
    } else {
        place(chooseNextWeighted(choiceInfo));
    }
}

// The rate test, with its draw r1 when random moves are enabled.
bool Ant::drawsUniformChoice() {
    return parameters->randomMovesEnabled() && random->nextReal() < parameters->getRandomMoveRate();
}

void Ant::place(std::int32_t node) {
    currentNode = node;
    path[static_cast<std::size_t>(stepCount)] = node;
    unvisited[static_cast<std::size_t>(node)] = 0;
    ++stepCount;
}

const double* Ant::choiceRow(const double* choiceInfo) const {
    return choiceInfo + cellIndex(currentNode, 0, nodeCount);
}

std::int32_t Ant::chooseStartWeighted(const double* choiceInfo) {
    double sum = 0.0;
    for (std::int32_t i = 0; i < nodeCount; ++i) {
        // The diagonal cell of a node serves as its start weight.
        weights[i] = choiceInfo[cellIndex(i, i, nodeCount)];
        sum = sum + weights[i];
    }
    return spinStartWheel(sum);
}

std::int32_t Ant::chooseStartUniform() {
    double sum = 0.0;
    for (std::int32_t i = 0; i < nodeCount; ++i) {
        weights[i] = 1.0;
        sum = sum + weights[i];
    }
    return spinStartWheel(sum);
}

std::int32_t Ant::chooseNextWeighted(const double* choiceInfo) {
    const double* row = choiceRow(choiceInfo);
    double sum = 0.0;
    for (std::int32_t i = 0; i < nodeCount; ++i) {
        // A visited node weighs 0, but 0 times an infinite or NaN cell is NaN; the sum is then
        // NaN, no total exceeds the threshold and the lowest unvisited node is taken.
        weights[i] = static_cast<double>(unvisited[i]) * row[i];
        sum = sum + weights[i];
    }
    return spinMoveWheel(sum);
}

std::int32_t Ant::chooseNextUniform() {
    double sum = 0.0;
    for (std::int32_t i = 0; i < nodeCount; ++i) {
        weights[i] = static_cast<double>(unvisited[i]);
        sum = sum + weights[i];
    }
    return spinMoveWheel(sum);
}

std::int32_t Ant::chooseNextGreedy(const double* choiceInfo) const {
    const double* row = choiceRow(choiceInfo);
    // Starting from 0 with a strict comparison, zero, negative and NaN values never win and ties
    // go to the lowest index: values 0, 2, 7, 7 give node 2.
    double best = 0.0;
    std::int32_t choice = -1;
    for (std::int32_t i = 0; i < nodeCount; ++i) {
        const double value = static_cast<double>(unvisited[i]) * row[i];
        if (value > best) {
            best = value;
            choice = i;
        }
    }
    return choice >= 0 ? choice : lowestUnvisited();
}

// Roulette over the start weights: the first node whose running total exceeds the threshold,
// node 0 when none does.
std::int32_t Ant::spinStartWheel(double sum) {
    const double threshold = random->nextReal() * sum;
    double total = 0.0;
    for (std::int32_t i = 0; i < nodeCount; ++i) {
        total = total + weights[i];
        // Weights 1, 0, 3 and a draw of 0.25 give threshold 1; the totals 1, 1, 4 first exceed it
        // at node 2.
        if (total > threshold) {
            return i;
        }
    }
    return 0;
}

// Roulette over the move weights. A placed node never qualifies, even where a negative threshold
// lies below its running total; when no node qualifies, the lowest unvisited node is taken so
// that the path stays a permutation.
std::int32_t Ant::spinMoveWheel(double sum) {
    const double threshold = random->nextReal() * sum;
    double total = 0.0;
    for (std::int32_t i = 0; i < nodeCount; ++i) {
        total = total + weights[i];
        if (total > threshold && unvisited[i] != 0) {
            return i;
        }
    }
    return lowestUnvisited();
}

std::int32_t Ant::lowestUnvisited() const {
    for (std::int32_t i = 0; i < nodeCount; ++i) {
        if (unvisited[i] != 0) {
            return i;
        }
    }
    return 0;
}

void Ant::depositPheromone(double* pheromone) const {
    // A zero, negative or NaN length gives the amount 0 instead of a division.
    const double amount = pathLength > 0.0 ? parameters->getDepositConstant() / pathLength : 0.0;
    depositOnPath(pheromone, path.data(), nodeCount, amount);
}

} // namespace kestro::oracle
