#include <kestro/ant_colony.h>

#include "ant.h"
#include "certified_selection.h"
#include "choice_rows.h"
#include "huge_page_array.h"
#include "matrix_index.h"
#include "move_draw.h"
#include "opaque_pow.h"
#include "path_deposit.h"
#include "random.h"
#include "row_shape.h"
#include "selection_kernel.h"
#include "symmetric_matrix.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <string>

namespace kestro {

namespace {
// Heuristic of a pair whose distance is not positive: 10^8 raised to beta.
constexpr double zeroDistanceBase = 100000000.0;
// From about this many nodes the float rows no longer fit the core's own caches, and the next
// ant's row is fetched ahead.
constexpr std::int32_t prefetchedNodeCount = 400;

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

} // namespace

AntColony::AntColony(const ColonyParameters* parameters, const double* distances, std::int32_t seed)
    : parameters(checkedParameters(parameters)), distances(distances),
      random(std::make_unique<Random>(static_cast<std::uint32_t>(seed))),
      nodeCount(parameters->getNodeCount()), antCount(0), rowScratch(nodeCount) {
    pheromone = std::make_unique<SymmetricMatrix>(nodeCount, parameters->getInitialPheromone());
    heuristic = std::make_unique<SymmetricMatrix>(nodeCount, 0.0);
    startWeights.resize(static_cast<std::size_t>(nodeCount));
    rowShapes.resize(static_cast<std::size_t>(nodeCount));
    choiceRows = std::make_unique<ChoiceRows>(nodeCount, fastestKernel());
    kernel = &selectionKernel(fastestKernel());
    selection = std::make_unique<CertifiedSelection>(choiceRows.get(), fastestKernel());
    exactRow.resize(static_cast<std::size_t>(nodeCount));
    fillHeuristic();
    createAnts();
}

AntColony::~AntColony() = default;

std::uint32_t AntColony::nextSeed() { return random->nextInt(); }

// Only the upper triangle of the distances is read, one pair at a time and one power each, tile
// by tile in the order the tiles are stored.
void AntColony::fillHeuristic() {
    const double beta = parameters->getBeta();
    const std::size_t side = SymmetricMatrix::tileSize;
    const auto n = static_cast<std::size_t>(nodeCount);
    for (std::size_t rowBlock = 0; rowBlock < heuristic->blockCount(); ++rowBlock) {
        for (std::size_t columnBlock = rowBlock; columnBlock < heuristic->blockCount();
             ++columnBlock) {
            double* tile = heuristic->tile(heuristic->tileIndex(rowBlock, columnBlock));
            const std::size_t rowEnd = std::min(n, (rowBlock + 1) * side);
            const std::size_t columnEnd = std::min(n, (columnBlock + 1) * side);
            for (std::size_t i = rowBlock * side; i < rowEnd; ++i) {
                for (std::size_t j = std::max(columnBlock * side, i + 1); j < columnEnd; ++j) {
                    const double d = distances[i * n + j];
                    tile[(i % side) * side + j % side] =
                        d > 0.0 ? std::pow(1.0 / d, beta) : std::pow(zeroDistanceBase, beta);
                }
            }
        }
    }
}

std::vector<double> AntColony::getPheromone() const { return pheromone->full(); }

std::vector<double> AntColony::getHeuristic() const { return heuristic->full(); }

void AntColony::createAnts() {
    antCount = parameters->getAntCount();
    ants.reserve(static_cast<std::size_t>(antCount));
    for (std::int32_t k = 0; k < antCount; ++k) {
        ants.push_back(std::make_unique<Ant>(parameters, random.get()));
    }
    passDraws.resize(ants.size());
}

// Row by row: the exact choice values, their shape, the start weight and the float copy.
void AntColony::computeChoiceInfo() {
    choiceExponent = trailExponent(parameters->getAlpha());
    for (std::int32_t i = 0; i < nodeCount; ++i) {
        double largest = 0.0;
        const RowShape shape =
            exactChoiceRow(i, choiceExponent, exactRow.data(), rowScratch, largest);
        rowShapes[static_cast<std::size_t>(i)] = shape;
        startWeights[static_cast<std::size_t>(i)] = exactRow[static_cast<std::size_t>(i)];
        choiceRows->store(i, exactRow.data(), shape, largest);
    }
}

std::vector<double> AntColony::getChoiceInfo() const {
    std::vector<double> choices(cellCount(nodeCount));
    ExactRowScratch scratch(nodeCount);
    const std::int32_t exponent = trailExponent(parameters->getAlpha());
    double largest = 0.0;
    for (std::int32_t i = 0; i < nodeCount; ++i) {
        exactChoiceRow(i, exponent, choices.data() + cellIndex(i, 0, nodeCount), scratch, largest);
    }
    return choices;
}

// Row i of the choice matrix: pow(trail, exponent) * heuristic off the diagonal and
// pow(trail, exponent) on it. Trails and heuristics are exactly symmetric (every update touches
// both cells of a pair alike), so row i computed from its own cells equals the mirror of the
// upper triangle. For the exponents 1 and 0 the power is the trail itself or 1.0 unless the
// trail is NaN (pow of a signalling NaN to the power 0 is NaN), so those rows take one product
// per cell. Returns the row's shape; largest receives its largest value off the diagonal, whose
// heuristic of 0 keeps the diagonal cell out of it until the cell is overwritten.
RowShape AntColony::exactChoiceRow(std::int32_t i, std::int32_t exponent, double* row,
                                   ExactRowScratch& scratch, double& largest) const {
    double* trails = scratch.trails.data();
    double* heuristics = scratch.heuristics.data();
    pheromone->copyRow(i, trails);
    heuristic->copyRow(i, heuristics);
    const std::size_t n = static_cast<std::size_t>(nodeCount);
    const double diagonal = trailPower(trails[i], exponent);
    if (exponent == 0 || exponent == 1) {
        const ProductRowScan scan =
            kernel->productRow(trails, heuristics, n, exponent == 1, row);
        if (!scan.nanTrail) {
            row[i] = diagonal;
            largest = scan.largest;
            return scan.nonFinite || scan.negative ||
                           !RowShape::of(&diagonal, 1).allNonNegative()
                       ? RowShape::of(row, nodeCount)
                       : RowShape();
        }
    }
    largest = 0.0;
    for (std::size_t j = 0; j < n; ++j) {
        row[j] = trailPower(trails[j], exponent) * heuristics[j];
        largest = row[j] > largest ? row[j] : largest;
    }
    row[i] = diagonal;
    return RowShape::of(row, nodeCount);
}

double AntColony::exactChoice(std::int32_t i, std::int32_t j) const {
    const std::size_t cell = pheromone->position(i, j);
    return trailPower(pheromone->data()[cell], choiceExponent) * heuristic->data()[cell];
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
        ant->placeAtStartByWeights(startWeights.data(), 1);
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
// so all ants draw first, in list order, and the selections, which draw nothing, follow.
void AntColony::moveAllAnts() {
    for (std::size_t k = 0; k < ants.size(); ++k) {
        passDraws[k] = ants[k]->drawMove();
    }
    const bool prefetch = nodeCount >= prefetchedNodeCount;
    for (std::size_t k = 0; k < ants.size(); ++k) {
        if (prefetch && k + 1 < ants.size()) {
            prefetchMove(*ants[k + 1], passDraws[k + 1]);
        }
        moveAnt(*ants[k], passDraws[k]);
    }
}

// Starts fetching the blocks that the certified selection of the next ant reads first, while
// the current ant's move is computed.
void AntColony::prefetchMove(const Ant& ant, const MoveDraw& draw) const {
    const std::int32_t i = ant.getCurrentNode();
    if (draw.rule == MoveRule::uniform || !choiceRows->certifiable(i)) {
        return;
    }
    const float* row = choiceRows->row(i);
    const auto fetchBlock = [row](std::size_t b) {
        for (std::size_t k = 0; k < ChoiceRows::blockSize; k += 16) {
            __builtin_prefetch(row + b * ChoiceRows::blockSize + k);
        }
    };
    if (draw.rule == MoveRule::greedy) {
        fetchBlock(choiceRows->topBlock(i));
        return;
    }
    const std::uint32_t* heavy = choiceRows->heavyBlocks(i);
    for (std::size_t c = 0; c < choiceRows->heavyCount(i); ++c) {
        fetchBlock(heavy[c]);
    }
}

// A greedy or weighted move over a certifiable row takes the certified pick; the move is
// computed exactly, over the exact values of the row, when there is none.
void AntColony::moveAnt(Ant& ant, const MoveDraw& draw) {
    const std::int32_t i = ant.getCurrentNode();
    const RowShape shape = rowShapes[static_cast<std::size_t>(i)];
    if (draw.rule == MoveRule::uniform) {
        ant.completeMove(draw, nullptr, shape);
        return;
    }
    if (choiceRows->certifiable(i)) {
        const std::uint8_t* mask = ant.unvisitedMask();
        const std::int32_t node =
            draw.rule == MoveRule::greedy
                ? selection->greedy(i, mask, [this, i](std::int32_t j) { return exactChoice(i, j); })
                : selection->weighted(i, mask, draw.roulette);
        if (node != CertifiedSelection::uncertain) {
            ant.place(node);
            return;
        }
    }
    double largest = 0.0;
    exactChoiceRow(i, choiceExponent, exactRow.data(), rowScratch, largest);
    ant.completeMove(draw, exactRow.data(), shape);
}

void AntColony::updatePheromone() {
    const double persistence = parameters->getTrailPersistence();
    double* trails = pheromone->data();
    for (std::size_t k = 0; k < pheromone->tileCount() * SymmetricMatrix::tileCells; ++k) {
        trails[k] = trails[k] * persistence;
    }
    for (const std::unique_ptr<Ant>& ant : ants) {
        depositOnPath(*pheromone, ant->pathNodes(), nodeCount, ant->depositAmount());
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
    depositOnPath(*pheromone, path.data(), nodeCount, amount * weight);
}

} // namespace kestro
