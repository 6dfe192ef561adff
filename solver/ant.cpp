#include "ant.h"

#include "greedy_scan.h"
#include "matrix_index.h"
#include "path_deposit.h"
#include "remaining_sums.h"

#include <algorithm>
#include <numeric>

namespace kestro {

namespace {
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
      weights(static_cast<std::size_t>(parameters->getNodeCount()), 0.0),
      path(static_cast<std::size_t>(parameters->getNodeCount()), 0),
      remaining(static_cast<std::size_t>(parameters->getNodeCount())),
      remainingSize(remaining.size()), mask(ChoiceRows::paddedLength(parameters->getNodeCount())),
      nodeCount(parameters->getNodeCount()) {
    reset();
}

void Ant::reset() {
    std::iota(remaining.begin(), remaining.end(), 0);
    remainingSize = remaining.size();
    remainingStale = false;
    std::fill(mask.begin(), mask.begin() + nodeCount, std::uint8_t{0xFF});
    stepCount = 0;
}

void Ant::placeAtStart(const double* choiceInfo) {
    placeAtStartByWeights(choiceInfo, static_cast<std::size_t>(nodeCount) + 1);
}

void Ant::placeAtStartByWeights(const double* startWeights, std::size_t stride) {
    if (drawsUniformChoice()) {
        place(chooseStartUniform());
    } else {
        place(chooseStartWeighted(startWeights, stride));
    }
}

void Ant::moveToNext(const double* choiceInfo) {
    const MoveDraw draw = drawMove();
    const double* row = currentRow(choiceInfo);
    completeMove(draw, row, RowShape::of(row, nodeCount));
}

void Ant::completeMove(const MoveDraw& draw, const double* row, RowShape shape) {
    refreshRemaining();
    switch (draw.rule) {
    case MoveRule::greedy:
        placeRemaining(chooseNextGreedy(row));
        break;
    case MoveRule::uniform:
        placeRemaining(chooseNextUniform(draw.roulette));
        break;
    case MoveRule::weighted:
        if (shape.allFinite()) {
            placeRemaining(chooseNextWeighted(draw.roulette, shape, row));
        } else {
            place(chooseNextWeightedOverAllNodes(row, draw.roulette));
        }
        break;
    }
}

void Ant::placeRemaining(std::size_t rank) {
    const std::int32_t node = remaining[rank];
    const auto end = remaining.begin() + static_cast<std::ptrdiff_t>(remainingSize);
    std::copy(remaining.begin() + static_cast<std::ptrdiff_t>(rank) + 1, end,
              remaining.begin() + static_cast<std::ptrdiff_t>(rank));
    record(node);
}

void Ant::refreshRemaining() {
    if (!remainingStale) {
        return;
    }
    std::size_t count = 0;
    for (std::int32_t i = 0; i < nodeCount; ++i) {
        remaining[count] = i;
        count += mask[static_cast<std::size_t>(i)] != 0 ? 1 : 0;
    }
    remainingStale = false;
}

const double* Ant::currentRow(const double* choiceInfo) const {
    return choiceInfo + cellIndex(currentNode, 0, nodeCount);
}

std::int32_t Ant::chooseStartWeighted(const double* startWeights, std::size_t stride) {
    double sum = 0.0;
    for (std::int32_t i = 0; i < nodeCount; ++i) {
        weights[i] = startWeights[static_cast<std::size_t>(i) * stride];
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
std::size_t Ant::chooseNextGreedy(const double* row) const {
    return greedyRank(row, remaining.data(), remainingSize);
}

std::size_t Ant::chooseNextUniform(double roulette) const {
    return uniformRank(roulette, remainingSize);
}

// The roulette over the running sums of the remaining nodes, kept per block in weights. A placed
// node adds +-0 to the running sums and can never be chosen, so the sums over the remaining nodes
// are the full row's. While no value is negative they never decrease: the block of the first sum
// above the threshold is found by bisection over the block totals, and only its additions are
// repeated, from the total before it. Otherwise the whole chain is repeated. When no sum is above
// the threshold, the lowest remaining node is taken so that the path stays a permutation.
std::size_t Ant::chooseNextWeighted(double roulette, RowShape shape, const double* row) {
    accumulateRemaining(row, remaining.data(), weights.data(), remainingSize);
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
std::int32_t Ant::chooseNextWeightedOverAllNodes(const double* row, double roulette) {
    double sum = 0.0;
    for (std::int32_t i = 0; i < nodeCount; ++i) {
        weights[i] = (mask[i] != 0 ? 1.0 : 0.0) * row[i];
        sum = sum + weights[i];
    }
    const double threshold = roulette * sum;
    double total = 0.0;
    for (std::int32_t i = 0; i < nodeCount; ++i) {
        total = total + weights[i];
        if (total > threshold && mask[i] != 0) {
            return i;
        }
    }
    return remaining[0];
}

double Ant::depositAmount() const {
    return pathLength > 0.0 ? parameters->getDepositConstant() / pathLength : 0.0;
}

void Ant::depositPheromone(double* pheromone) const {
    depositOnPath(pheromone, path.data(), nodeCount, depositAmount());
}

} // namespace kestro
