#include "ant.h"

#include "greedy_scan.h"
#include "matrix_index.h"
#include "path_deposit.h"
#include "remaining_sums.h"

#include <algorithm>
#include <numeric>

namespace kestro {

namespace {
// The chance of a greedy move: the double nearest to 0.3.
constexpr double greedyThreshold = 0.3;

// A roulette over count equal weights of 1.0: their sum is count exactly, and the running total
// first exceeds the threshold r * count at rank floor(threshold), which is below count because
// r < 1 and the product's rounding error stays below r's distance to 1 times count.
std::size_t uniformRank(double roulette, std::size_t count) {
    return static_cast<std::size_t>(roulette * static_cast<double>(count));
}

// The first of count non-decreasing sums that exceeds the threshold, or count when none does,
// by a bisection whose steps are selects rather than unpredictable branches.
std::size_t firstSumAbove(const double* sums, std::size_t count, double threshold) {
    const double* base = sums;
    std::size_t length = count;
    while (length > 1) {
        const std::size_t half = length / 2;
        base = base[half - 1] > threshold ? base : base + half;
        length -= half;
    }
    return static_cast<std::size_t>(base - sums) + (*base > threshold ? 0 : 1);
}
} // namespace

Ant::Ant(const ColonyParameters* parameters, Random* random)
    : parameters(parameters), random(random),
      unvisited(static_cast<std::size_t>(parameters->getNodeCount()), 1),
      weights(static_cast<std::size_t>(parameters->getNodeCount()), 0.0),
      path(static_cast<std::size_t>(parameters->getNodeCount()), 0),
      remaining(static_cast<std::size_t>(parameters->getNodeCount())),
      remainingSize(remaining.size()), nodeCount(parameters->getNodeCount()) {
    std::iota(remaining.begin(), remaining.end(), 0);
}

void Ant::reset() {
    std::fill(unvisited.begin(), unvisited.end(), 1);
    std::iota(remaining.begin(), remaining.end(), 0);
    remainingSize = remaining.size();
    stepCount = 0;
}

void Ant::placeAtStart(const double* choiceInfo) {
    if (drawsUniformChoice()) {
        placeNode(chooseStartUniform());
    } else {
        placeNode(chooseStartWeighted(choiceInfo));
    }
}

void Ant::moveToNext(const double* choiceInfo) {
    const MoveDraw draw = drawMove();
    completeMove(draw, choiceInfo, RowShape::of(currentRow(choiceInfo), nodeCount));
}

MoveDraw Ant::drawMove() {
    if (random->nextReal() < greedyThreshold) {
        return MoveDraw{MoveRule::greedy, 0.0};
    }
    const MoveRule rule = drawsUniformChoice() ? MoveRule::uniform : MoveRule::weighted;
    return MoveDraw{rule, random->nextReal()};
}

void Ant::completeMove(const MoveDraw& draw, const double* choiceInfo, RowShape shape) {
    switch (draw.rule) {
    case MoveRule::greedy:
        placeRemaining(chooseNextGreedy(choiceInfo));
        break;
    case MoveRule::uniform:
        placeRemaining(chooseNextUniform(draw.roulette));
        break;
    case MoveRule::weighted:
        if (shape.allFinite()) {
            accumulateRemaining<1>({currentRow(choiceInfo)}, {remaining.data()}, {weights.data()},
                                   remainingSize);
            finishWeightedMove(draw.roulette, shape, choiceInfo);
        } else {
            placeNode(chooseNextWeightedOverAllNodes(choiceInfo, draw.roulette));
        }
        break;
    }
}

void Ant::finishWeightedMove(double roulette, RowShape shape, const double* choiceInfo) {
    placeRemaining(chooseNextWeighted(roulette, shape, choiceInfo));
}

// The rate test, with its draw r1 when random moves are enabled.
bool Ant::drawsUniformChoice() {
    return parameters->randomMovesEnabled() && random->nextReal() < parameters->getRandomMoveRate();
}

void Ant::placeNode(std::int32_t node) {
    const auto end = remaining.begin() + static_cast<std::ptrdiff_t>(remainingSize);
    placeRemaining(static_cast<std::size_t>(std::lower_bound(remaining.begin(), end, node) -
                                            remaining.begin()));
}

void Ant::placeRemaining(std::size_t rank) {
    const std::int32_t node = remaining[rank];
    const auto end = remaining.begin() + static_cast<std::ptrdiff_t>(remainingSize);
    std::copy(remaining.begin() + static_cast<std::ptrdiff_t>(rank) + 1, end,
              remaining.begin() + static_cast<std::ptrdiff_t>(rank));
    --remainingSize;
    currentNode = node;
    path[static_cast<std::size_t>(stepCount)] = node;
    unvisited[static_cast<std::size_t>(node)] = 0;
    ++stepCount;
}

const double* Ant::currentRow(const double* choiceInfo) const {
    return choiceInfo + cellIndex(currentNode, 0, nodeCount);
}

std::int32_t Ant::chooseStartWeighted(const double* choiceInfo) {
    double sum = 0.0;
    for (std::int32_t i = 0; i < nodeCount; ++i) {
        weights[i] = choiceInfo[cellIndex(i, i, nodeCount)];
        sum = sum + weights[i];
    }
    return spinStartWheel(sum);
}

std::int32_t Ant::chooseStartUniform() {
    return static_cast<std::int32_t>(
        uniformRank(random->nextReal(), static_cast<std::size_t>(nodeCount)));
}

// Roulette over the start weights: the first node whose running total exceeds the threshold,
// node 0 when none does.
std::int32_t Ant::spinStartWheel(double sum) {
    const double threshold = random->nextReal() * sum;
    double total = 0.0;
    for (std::int32_t i = 0; i < nodeCount; ++i) {
        total = total + weights[i];
        if (total > threshold) {
            return i;
        }
    }
    return 0;
}

// The first remaining node of the largest choice value above zero; the lowest remaining node
// when none is above zero. A placed node's value times 0 could never win, so it is not visited.
std::size_t Ant::chooseNextGreedy(const double* choiceInfo) const {
    return greedyRanks<1>({currentRow(choiceInfo)}, {remaining.data()}, remainingSize)[0];
}

void Ant::finishGreedyMove(std::size_t rank) {
    placeRemaining(rank);
}

std::size_t Ant::chooseNextUniform(double roulette) const {
    return uniformRank(roulette, remainingSize);
}

// The roulette over the block totals in weights. A placed node adds +-0 to the running sums and
// can never be chosen, so the sums over the remaining nodes are the full row's. While no value is
// negative they never decrease: the block of the first sum above the threshold is found by
// bisection over the block totals, and only its additions are repeated, from the total before
// it. Otherwise the whole chain is repeated. When no sum is above the threshold, the lowest
// remaining node is taken so that the path stays a permutation.
std::size_t Ant::chooseNextWeighted(double roulette, RowShape shape,
                                    const double* choiceInfo) const {
    const double* blockTotals = weights.data();
    const std::size_t blocks = sumBlockCount(remainingSize);
    const double threshold = roulette * blockTotals[blocks - 1];
    std::size_t first = 0;
    double total = 0.0;
    if (shape.allNonNegative()) {
        const std::size_t block = firstSumAbove(blockTotals, blocks, threshold);
        if (block == blocks) {
            return 0;
        }
        first = block * sumBlock;
        total = block == 0 ? 0.0 : blockTotals[block - 1];
    }
    const double* row = currentRow(choiceInfo);
    for (std::size_t j = first; j < remainingSize; ++j) {
        total = total + row[remaining[j]];
        if (total > threshold) {
            return j;
        }
    }
    return 0;
}

// The weighted roulette over every node with its flag, for a row with a non-finite value: a
// placed node's weight is then NaN and spoils the sum, which the compact sums would miss.
std::int32_t Ant::chooseNextWeightedOverAllNodes(const double* choiceInfo, double roulette) {
    const double* row = currentRow(choiceInfo);
    double sum = 0.0;
    for (std::int32_t i = 0; i < nodeCount; ++i) {
        weights[i] = static_cast<double>(unvisited[i]) * row[i];
        sum = sum + weights[i];
    }
    const double threshold = roulette * sum;
    double total = 0.0;
    for (std::int32_t i = 0; i < nodeCount; ++i) {
        total = total + weights[i];
        if (total > threshold && unvisited[i] != 0) {
            return i;
        }
    }
    return remaining[0];
}

void Ant::depositPheromone(double* pheromone) const {
    const double amount = pathLength > 0.0 ? parameters->getDepositConstant() / pathLength : 0.0;
    depositOnPath(pheromone, path.data(), nodeCount, amount);
}

} // namespace kestro
