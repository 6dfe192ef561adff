#include "ant_colony.h"

#include "ant.h"
#include "float_bits.h"
#include "greedy_scan.h"
#include "matrix_index.h"
#include "move_draw.h"
#include "opaque_pow.h"
#include "path_deposit.h"
#include "random.h"
#include "remaining_sums.h"
#include "row_shape.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace kestro {

namespace {
// Heuristic of a pair whose distance is not positive: 10^8 raised to beta.
constexpr double zeroDistanceBase = 100000000.0;

const ColonyParameters* checkedParameters(const ColonyParameters* parameters) {
    if (parameters->getNodeCount() < 1) {
        throw std::invalid_argument("nodeCount must be at least 1, got " +
                                    std::to_string(parameters->getNodeCount()));
    }
    if (parameters->getAntCount() < 0) {
        throw std::invalid_argument("antCount must not be negative, got " +
                                    std::to_string(parameters->getAntCount()));
    }
    return parameters;
}

std::size_t cellCount(std::int32_t n) {
    return static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
}

// The integer power of the trail that alpha stands for, converted as Java's (int) cast does:
// NaN gives 0, values beyond the 32-bit range saturate, the rest truncate toward zero.
std::int32_t trailExponent(double alpha) {
    if (std::isnan(alpha)) {
        return 0;
    }
    if (alpha >= 2147483647.0) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (alpha <= -2147483648.0) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(alpha);
}

// pow(trail, exponent). pow(x, 1) is x and pow(x, 0) is 1 for every x but a NaN, whose result
// bits are left to pow, so those two need no call.
double trailPower(double trail, std::int32_t exponent) {
    if (!std::isnan(trail)) {
        if (exponent == 1) {
            return trail;
        }
        if (exponent == 0) {
            return 1.0;
        }
    }
    return opaquePow(trail, static_cast<double>(exponent));
}

// Side of the square tiles in which the choice matrix is mirrored, so that both the rows read
// and the columns written stay in cache.
constexpr std::int32_t mirrorTile = 32;

// The most ants whose greedy moves, and whose weighted moves, are computed side by side.
constexpr std::size_t interleavedGreedyAnts = 2;
constexpr std::size_t interleavedWeightedAnts = 4;

// Calls complete(first, width) for consecutive groups that cover count items, each of at most
// MaxWidth items (a power of two), width being a std::integral_constant.
template <std::size_t MaxWidth, typename Complete>
void inGroups(std::size_t count, const Complete& complete) {
    std::size_t first = 0;
    for (; count - first >= MaxWidth; first += MaxWidth) {
        complete(first, std::integral_constant<std::size_t, MaxWidth>());
    }
    if constexpr (MaxWidth > 1) {
        inGroups<MaxWidth / 2>(count - first, [first, &complete](std::size_t next, auto width) {
            complete(first + next, width);
        });
    }
}
} // namespace

AntColony::AntColony(const ColonyParameters* parameters, const double* distances, std::int32_t seed)
    : parameters(checkedParameters(parameters)), distances(distances),
      random(std::make_unique<Random>(static_cast<std::uint32_t>(seed))),
      nodeCount(parameters->getNodeCount()), antCount(0) {
    pheromone.resize(cellCount(nodeCount));
    choiceInfo.resize(cellCount(nodeCount));
    heuristic.assign(cellCount(nodeCount), 0.0);
    rowShapes.resize(static_cast<std::size_t>(nodeCount));
    fillPheromone();
    fillHeuristic();
    createAnts();
}

AntColony::~AntColony() = default;

std::uint32_t AntColony::nextSeed() { return random->nextInt(); }

void AntColony::fillPheromone() {
    const double initial = parameters->getInitialPheromone();
    for (std::int32_t i = 0; i < nodeCount; ++i) {
        for (std::int32_t j = i; j < nodeCount; ++j) {
            pheromone[cellIndex(i, j, nodeCount)] = initial;
            pheromone[cellIndex(j, i, nodeCount)] = initial;
        }
    }
}

// Only the upper triangle of the distances is read; each pair's value is mirrored.
void AntColony::fillHeuristic() {
    const double beta = parameters->getBeta();
    for (std::int32_t i = 0; i < nodeCount; ++i) {
        heuristic[cellIndex(i, i, nodeCount)] = 0.0;
        for (std::int32_t j = i + 1; j < nodeCount; ++j) {
            const double d = distances[cellIndex(i, j, nodeCount)];
            const double h = d > 0.0 ? std::pow(1.0 / d, beta) : std::pow(zeroDistanceBase, beta);
            heuristic[cellIndex(i, j, nodeCount)] = h;
            heuristic[cellIndex(j, i, nodeCount)] = h;
        }
    }
}

void AntColony::createAnts() {
    antCount = parameters->getAntCount();
    ants.reserve(static_cast<std::size_t>(antCount));
    for (std::int32_t k = 0; k < antCount; ++k) {
        ants.push_back(std::make_unique<Ant>(parameters, random.get()));
    }
    passDraws.resize(ants.size());
    greedyAnts.reserve(ants.size());
    weightedAnts.reserve(ants.size());
}

void AntColony::computeChoiceInfo() {
    const std::int32_t exponent = trailExponent(parameters->getAlpha());
    bool regular = false;
    if (!((exponent == 0 || exponent == 1) && fillChoiceInfoByProducts(exponent, regular))) {
        fillChoiceInfoByPowers(exponent);
    }
    for (std::int32_t i = 0; i < nodeCount; ++i) {
        rowShapes[static_cast<std::size_t>(i)] =
            regular ? RowShape()
                    : RowShape::of(choiceInfo.data() + cellIndex(i, 0, nodeCount), nodeCount);
    }
}

// For the exponents 0 and 1 and no NaN trail, a cell is the exact product 1.0 * h or
// trail * h. Both matrices are exactly symmetric, so every cell computed from its own trail and
// heuristic equals its mirror, and the whole matrix is filled in one elementwise pass; the
// diagonal, which has no heuristic factor, is set afterwards. Returns false, having filled
// nothing usable, when a trail is NaN. regular tells whether every value is finite and
// non-negative.
bool AntColony::fillChoiceInfoByProducts(std::int32_t exponent, bool& regular) {
    const double* trails = pheromone.data();
    const double* heuristics = heuristic.data();
    double* choices = choiceInfo.data();
    const std::size_t cells = cellCount(nodeCount);
    const bool trailFactorIsTrail = exponent == 1;
    std::uint64_t nanTrail = 0;
    std::uint64_t irregular = 0;
    for (std::size_t k = 0; k < cells; ++k) {
        const double trail = trails[k];
        const double value = (trailFactorIsTrail ? trail : 1.0) * heuristics[k];
        choices[k] = value;
        nanTrail |= float_bits::nan(trail);
        irregular |= float_bits::nonFiniteOrNegative(value);
    }
    if (nanTrail != 0) {
        return false;
    }
    for (std::int32_t i = 0; i < nodeCount; ++i) {
        const std::size_t diagonal = cellIndex(i, i, nodeCount);
        choices[diagonal] = trailPower(trails[diagonal], exponent);
        irregular |= float_bits::nonFiniteOrNegative(choices[diagonal]);
    }
    regular = irregular == 0;
    return true;
}

// The general case: one power per pair {i, j} and per diagonal cell, computed on and above the
// diagonal and mirrored.
void AntColony::fillChoiceInfoByPowers(std::int32_t exponent) {
    for (std::int32_t i = 0; i < nodeCount; ++i) {
        const double* trails = pheromone.data() + cellIndex(i, 0, nodeCount);
        const double* heuristics = heuristic.data() + cellIndex(i, 0, nodeCount);
        double* choices = choiceInfo.data() + cellIndex(i, 0, nodeCount);
        choices[i] = trailPower(trails[i], exponent);
        for (std::int32_t j = i + 1; j < nodeCount; ++j) {
            choices[j] = trailPower(trails[j], exponent) * heuristics[j];
        }
    }
    mirrorUpperChoiceInfo();
}

void AntColony::mirrorUpperChoiceInfo() {
    for (std::int32_t rowTile = 0; rowTile < nodeCount; rowTile += mirrorTile) {
        const std::int32_t rowEnd = std::min(rowTile + mirrorTile, nodeCount);
        for (std::int32_t columnTile = rowTile; columnTile < nodeCount; columnTile += mirrorTile) {
            const std::int32_t columnEnd = std::min(columnTile + mirrorTile, nodeCount);
            for (std::int32_t i = rowTile; i < rowEnd; ++i) {
                for (std::int32_t j = std::max(columnTile, i + 1); j < columnEnd; ++j) {
                    choiceInfo[cellIndex(j, i, nodeCount)] = choiceInfo[cellIndex(i, j, nodeCount)];
                }
            }
        }
    }
}

// Open path: each step reads the cell whose row is the node reached and whose column is the
// node left; there is no edge back to the start.
double AntColony::measurePath(const std::vector<std::int32_t>& path) const {
    double sum = 0.0;
    for (std::int32_t k = 1; k < nodeCount; ++k) {
        sum = sum + distances[cellIndex(path[k], path[k - 1], nodeCount)];
    }
    return sum;
}

TourInfo AntColony::run() {
    TourInfo iterationBest;
    const std::int32_t iterations = parameters->getIterationCount();
    for (std::int32_t t = 0; t < iterations; ++t) {
        computeChoiceInfo();
        iterationBest = constructPaths();
        if (iterationBest.getLength() < bestTour.getLength()) {
            bestTour = iterationBest;
        }
        updatePheromone();
    }
    return bestTour;
}

TourInfo AntColony::constructPaths() {
    TourInfo best;
    for (const std::unique_ptr<Ant>& ant : ants) {
        ant->reset();
        ant->placeAtStart(choiceInfo.data());
    }
    for (std::int32_t step = 1; step < nodeCount; ++step) {
        moveAllAnts();
    }
    for (const std::unique_ptr<Ant>& ant : ants) {
        std::vector<std::int32_t> path = ant->getPath();
        const double length = measurePath(path);
        ant->setPathLength(length);
        if (length < best.getLength()) {
            best.setNodes(std::move(path));
            best.setLength(length);
        }
    }
    return best;
}

// One pass: every ant's move. The number of draws of a move depends only on the drawn values,
// so all ants draw first, in list order, and the selections, which draw nothing, follow. The
// greedy moves and the weighted moves over finite rows, the bulk of the work, are computed
// several ants at a time so that their rows are fetched together.
void AntColony::moveAllAnts() {
    for (std::size_t k = 0; k < ants.size(); ++k) {
        passDraws[k] = ants[k]->drawMove();
    }
    greedyAnts.clear();
    weightedAnts.clear();
    for (std::size_t k = 0; k < ants.size(); ++k) {
        const RowShape shape = rowShapes[static_cast<std::size_t>(ants[k]->getCurrentNode())];
        if (passDraws[k].rule == MoveRule::greedy) {
            greedyAnts.push_back(k);
        } else if (passDraws[k].rule == MoveRule::weighted && shape.allFinite()) {
            weightedAnts.push_back(k);
        } else {
            ants[k]->completeMove(passDraws[k], choiceInfo.data(), shape);
        }
    }
    inGroups<interleavedGreedyAnts>(greedyAnts.size(), [this](std::size_t first, auto width) {
        completeGreedyMoves<decltype(width)::value>(first);
    });
    inGroups<interleavedWeightedAnts>(weightedAnts.size(), [this](std::size_t first, auto width) {
        completeWeightedMoves<decltype(width)::value>(first);
    });
}

// The greedy moves of greedyAnts[first] ... [first + Width - 1]. All ants of a pass have the same
// number of nodes left.
template <std::size_t Width> void AntColony::completeGreedyMoves(std::size_t first) {
    std::array<const double*, Width> rows;
    std::array<const std::int32_t*, Width> nodes;
    for (std::size_t a = 0; a < Width; ++a) {
        const Ant& ant = *ants[greedyAnts[first + a]];
        rows[a] = ant.currentRow(choiceInfo.data());
        nodes[a] = ant.remainingNodes();
    }
    const std::array<std::size_t, Width> ranks =
        greedyRanks<Width>(rows, nodes, ants[greedyAnts[first]]->remainingCount());
    for (std::size_t a = 0; a < Width; ++a) {
        ants[greedyAnts[first + a]]->finishGreedyMove(ranks[a]);
    }
}

// The weighted moves of weightedAnts[first] ... [first + Width - 1]. All ants of a pass have
// the same number of nodes left.
template <std::size_t Width> void AntColony::completeWeightedMoves(std::size_t first) {
    std::array<const double*, Width> rows;
    std::array<const std::int32_t*, Width> nodes;
    std::array<double*, Width> sums;
    for (std::size_t a = 0; a < Width; ++a) {
        Ant& ant = *ants[weightedAnts[first + a]];
        rows[a] = ant.currentRow(choiceInfo.data());
        nodes[a] = ant.remainingNodes();
        sums[a] = ant.blockTotals();
    }
    accumulateRemaining<Width>(rows, nodes, sums, ants[weightedAnts[first]]->remainingCount());
    for (std::size_t a = 0; a < Width; ++a) {
        const std::size_t k = weightedAnts[first + a];
        ants[k]->finishWeightedMove(passDraws[k].roulette,
                                    rowShapes[static_cast<std::size_t>(ants[k]->getCurrentNode())],
                                    choiceInfo.data());
    }
}

void AntColony::updatePheromone() {
    const double persistence = parameters->getTrailPersistence();
    for (double& trail : pheromone) {
        trail = trail * persistence;
    }
    for (const std::unique_ptr<Ant>& ant : ants) {
        ant->depositPheromone(pheromone.data());
    }
    depositElite();
}

// Lays (depositConstant / L) * eliteWeight once more on the best path so far. Skipped for a
// weight that is not positive, and while no complete path has been found yet.
void AntColony::depositElite() {
    const double weight = parameters->getEliteWeight();
    if (!(weight > 0.0)) {
        return;
    }
    const std::vector<std::int32_t> path = bestTour.getNodes();
    if (path.size() < static_cast<std::size_t>(nodeCount)) {
        return;
    }
    const double length = bestTour.getLength();
    const double amount = length > 0.0 ? parameters->getDepositConstant() / length : 0.0;
    depositOnPath(pheromone.data(), path.data(), nodeCount, amount * weight);
}

} // namespace kestro
