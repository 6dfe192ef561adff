#include <kestro/ant_colony.h>

#include "ant.h"
#include "certified_selection.h"
#include "choice_pass.h"
#include "choice_rows.h"
#include "matrix_index.h"
#include "move_draw.h"
#include "random.h"
#include "row_shape.h"
#include "selection_kernel.h"
#include "symmetric_matrix.h"
#include "trail_power.h"
#include "trail_update.h"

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
// From about this many nodes the float rows no longer fit the core's own caches, and the ants'
// rows are fetched ahead.
constexpr std::int32_t prefetchedNodeCount = 400;
// How many ants ahead the blocks a move reads first are fetched; each ant's row summary is
// fetched as soon as the ant has moved, a whole pass ahead.
constexpr std::size_t blocksAhead = 3;
// A pass may update only the deposited cells while every trail stays within [2^-1000, 2^1000]
// (stored times at most 2^1000), and every row's scale within 2^850 (ChoicePass::runDeposits);
// it does so when the stored cells are at least this many times the deposits (a deposit costs
// about as much as that many cells of the pass over all of them).
constexpr std::size_t cellsPerDeposit = 8;
constexpr double smallestBoundedTrail = 0x1p-1000;
constexpr double largestStoredTrail = 0x1p1000;
constexpr std::int32_t largestTrailExponent = 1000;
constexpr double largestDepositPassScale = 0x1p850;
// The floats of a row without a deposit stay as they are while its scale grows, and deposits
// raise them: a row whose largest float has reached 2^90 would soon leave the float copy's range
// (up to 2^100) and need its exact values, and the rows reach it together, so the pass over every
// tile takes them back to about 2^40 before.
constexpr std::uint8_t largestDepositPassTopCode = 127 + 90;
constexpr std::int32_t largestPersistenceShift = 64;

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

// The power of two that would bring a row whose largest value is the guess to 2^40, in the
// middle of the float rows' range; 1 for a guess that is not a positive finite number.
double guessedScale(double guess) {
    if (!(guess > 0.0 && guess <= std::numeric_limits<double>::max())) {
        return 1.0;
    }
    return std::ldexp(1.0, std::clamp(40 - std::ilogb(guess), -1000, 1000));
}

} // namespace

AntColony::AntColony(const ColonyParameters* parameters, const double* distances, std::int32_t seed)
    : parameters(checkedParameters(parameters)), distances(distances),
      random(std::make_unique<Random>(static_cast<std::uint32_t>(seed))),
      nodeCount(parameters->getNodeCount()), antCount(0),
      initialTrail(parameters->getInitialPheromone()), rowScratch(nodeCount) {
    const auto n = static_cast<std::size_t>(nodeCount);
    pheromone = std::make_unique<SymmetricMatrix>(nodeCount, initialTrail);
    heuristic = std::make_unique<SymmetricMatrix>(nodeCount, 0.0);
    startWeights.resize(n);
    rowShapes.resize(n);
    rowLargest.resize(n);
    rowScales.resize(n);
    choiceRows = std::make_unique<ChoiceRows>(nodeCount, fastestKernel());
    kernel = &selectionKernel(fastestKernel());
    selection = std::make_unique<CertifiedSelection>(choiceRows.get(), fastestKernel());
    choicePass = std::make_unique<ChoicePass>(nodeCount, fastestKernel());
    exactRow.resize(n);
    fillHeuristic();
    createAnts();
    trailUpdate = std::make_unique<TrailUpdate>(*pheromone, antCount);
    trailBoundsKnown = initialTrail >= smallestBoundedTrail && initialTrail <= largestStoredTrail;
    trailFloor = initialTrail;
    trailCeiling = initialTrail;
}

AntColony::~AntColony() = default;

std::uint32_t AntColony::nextSeed() {
    return random->nextInt();
}

// Only the upper triangle of the distances is read, one pair at a time and one power each, tile
// by tile in the order the tiles are stored. Notes each row's largest heuristic.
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
                    const double h =
                        d > 0.0 ? std::pow(1.0 / d, beta) : std::pow(zeroDistanceBase, beta);
                    tile[(i % side) * side + j % side] = h;
                    rowLargest[i] = h > rowLargest[i] ? h : rowLargest[i];
                    rowLargest[j] = h > rowLargest[j] ? h : rowLargest[j];
                }
            }
        }
    }
}

// The trails with any update that no pass has taken yet.
std::vector<double> AntColony::getPheromone() const {
    std::vector<double> trails = pheromone->full();
    if (storedTrailExponent != 0) {
        for (double& cell : trails) {
            cell = cell * trailUnscale;
        }
    }
    trailUpdate->applyTo(trails);
    return trails;
}

std::vector<double> AntColony::getHeuristic() const {
    return heuristic->full();
}

void AntColony::createAnts() {
    antCount = parameters->getAntCount();
    ants.reserve(static_cast<std::size_t>(antCount));
    for (std::int32_t k = 0; k < antCount; ++k) {
        ants.push_back(std::make_unique<Ant>(parameters, random.get()));
    }
    passDraws.resize(ants.size());
}

// One pass over the tiles takes the pending trail update and writes the float rows, each scaled
// by a guess from its largest value of the previous iteration (the first time, from the trail
// every cell starts with and the row's largest heuristic). Each row is then finished from what
// its floats show, or, when they do not show a certifiable row (a guess that does not fit, a
// value that may be negative or is not finite, an odd start weight) or the pass's products do
// not stand for the row, stored from its exact values, which decide.
//
// When the update multiplies the trails by a power of two 2^-p and every bound allows it, the
// pass updates only the deposited cells instead: the trails' stored power of two and every row's
// scale take 2^p, and the float rows keep every other cell (ChoicePass::runDeposits).
void AntColony::computeChoiceInfo() {
    choiceExponent = trailExponent(parameters->getAlpha());
    const std::int32_t shift = depositPassShift();
    if (shift >= 0) {
        storedTrailExponent += shift;
        trailUnscale = std::ldexp(1.0, -storedTrailExponent);
        for (double& scale : rowScales) {
            scale = std::ldexp(scale, shift);
        }
        choicePass->runDeposits(*pheromone, std::ldexp(1.0, storedTrailExponent), *heuristic,
                                *trailUpdate, rowScales.data(), *choiceRows);
    } else {
        normalizeTrails();
        trailUpdate->groupByTile();
        const double firstFactor =
            choicesComputed ? 1.0 : trailPower(initialTrail, choiceExponent);
        for (std::size_t i = 0; i < rowScales.size(); ++i) {
            rowScales[i] = guessedScale(firstFactor * rowLargest[i]);
        }
        choicePass->run(*pheromone, *heuristic, *trailUpdate, choiceExponent, rowScales.data(),
                        *choiceRows);
    }
    noteTrailBounds();
    trailUpdate->clear();
    choicesComputed = true;
    depositPassReady = choiceExponent == 1;
    for (std::int32_t i = 0; i < nodeCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        startWeights[k] = trailPower(trail(pheromone->position(i, i)), choiceExponent);
        rowShapes[k] = RowShape().with(startWeights[k]);
        if (!rowShapes[k].allNonNegative() || choicePass->hasNanTrail(i) ||
            !choiceRows->finish(i, choicePass->hasSign(i), rowScales[k], rowLargest[k])) {
            storeExactRow(i);
            depositPassReady = false;
        }
    }
}

// The power p of the update's factor 2^-p (0 for an update that multiplies nothing), when the
// next pass may update only the deposited cells: the last pass finished every row from its
// floats, the deposits are few against the cells, the trails stay within their bounds, every
// row's scale times 2^p within 2^850 and its largest float below 2^90.
// Otherwise -1.
std::int32_t AntColony::depositPassShift() const {
    if (!depositPassReady || !trailBoundsKnown || choiceExponent != 1 ||
        trailUpdate->depositCount() * cellsPerDeposit >
            pheromone->tileCount() * SymmetricMatrix::tileCells) {
        return -1;
    }
    std::int32_t shift = 0;
    if (trailUpdate->scales()) {
        const double persistence = trailUpdate->persistence();
        int exponent = 0;
        if (!(persistence > 0.0 && persistence <= 1.0) ||
            std::frexp(persistence, &exponent) != 0.5) {
            return -1;
        }
        shift = 1 - exponent;
    }
    const double deposit = trailUpdate->largestCellDeposit();
    if (shift > largestPersistenceShift ||
        storedTrailExponent + shift > largestTrailExponent ||
        !(std::ldexp(trailFloor, -shift) >= smallestBoundedTrail) ||
        !(std::ldexp(std::ldexp(trailCeiling, -shift) + deposit,
                     storedTrailExponent + shift) <= largestStoredTrail)) {
        return -1;
    }
    for (std::int32_t i = 0; i < nodeCount; ++i) {
        if (!(std::ldexp(rowScales[static_cast<std::size_t>(i)], shift) <=
              largestDepositPassScale) ||
            choiceRows->topCode(i) > largestDepositPassTopCode) {
            return -1;
        }
    }
    return shift;
}

// The bounds of the trails after the pending update: every trail times the persistence and then
// at most the largest deposit on a cell more, rounded up. Known only while the persistence is a
// power of two no larger than 1 (the product exact) and the deposits are not negative.
void AntColony::noteTrailBounds() {
    if (!trailBoundsKnown) {
        return;
    }
    double factor = 1.0;
    if (trailUpdate->scales()) {
        factor = trailUpdate->persistence();
        int exponent = 0;
        if (!(factor > 0.0 && factor <= 1.0) || std::frexp(factor, &exponent) != 0.5) {
            trailBoundsKnown = false;
            return;
        }
    }
    const double deposit = trailUpdate->largestCellDeposit();
    trailFloor = trailFloor * factor;
    trailCeiling = (trailCeiling * factor + deposit) * (1.0 + 0x1p-50);
    trailBoundsKnown = trailFloor >= smallestBoundedTrail && trailCeiling <= largestStoredTrail;
}

// Back to trails stored as they are. Exact: a trail is stored scaled only while every trail is
// a normal double.
void AntColony::normalizeTrails() {
    if (storedTrailExponent == 0) {
        return;
    }
    double* cells = pheromone->data();
    for (std::size_t k = 0; k < pheromone->tileCount() * SymmetricMatrix::tileCells; ++k) {
        cells[k] = cells[k] * trailUnscale;
    }
    storedTrailExponent = 0;
    trailUnscale = 1.0;
}

void AntColony::storeExactRow(std::int32_t i) {
    const auto k = static_cast<std::size_t>(i);
    rowShapes[k] = exactChoiceRow(i, choiceExponent, exactRow.data(), rowScratch, rowLargest[k]);
    choiceRows->store(i, exactRow.data(), rowShapes[k], rowLargest[k]);
}

// The choice matrix of the trails with any pending update.
std::vector<double> AntColony::getChoiceInfo() const {
    const std::vector<double> trails = getPheromone();
    const std::vector<double> heuristics = heuristic->full();
    std::vector<double> choices(cellCount(nodeCount));
    const std::int32_t exponent = trailExponent(parameters->getAlpha());
    double largest = 0.0;
    for (std::int32_t i = 0; i < nodeCount; ++i) {
        const std::size_t first = cellIndex(i, 0, nodeCount);
        choiceRow(i, exponent, trails.data() + first, heuristics.data() + first,
                  choices.data() + first, largest);
    }
    return choices;
}

RowShape AntColony::exactChoiceRow(std::int32_t i, std::int32_t exponent, double* row,
                                   ExactRowScratch& scratch, double& largest) const {
    pheromone->copyRow(i, scratch.trails.data());
    if (storedTrailExponent != 0) {
        for (double& cell : scratch.trails) {
            cell = cell * trailUnscale;
        }
    }
    heuristic->copyRow(i, scratch.heuristics.data());
    return choiceRow(i, exponent, scratch.trails.data(), scratch.heuristics.data(), row, largest);
}

// Row i of the choice matrix: pow(trail, exponent) * heuristic off the diagonal and
// pow(trail, exponent) on it. Trails and heuristics are exactly symmetric (every update touches
// both cells of a pair alike), so row i computed from its own cells equals the mirror of the
// upper triangle. For the exponents 1 and 0 the power is the trail itself or 1.0 unless the
// trail is NaN (pow of a signalling NaN to the power 0 is NaN), so those rows take one product
// per cell. Returns the row's shape; largest receives its largest value off the diagonal, whose
// heuristic of 0 keeps the diagonal cell out of it until the cell is overwritten.
RowShape AntColony::choiceRow(std::int32_t i, std::int32_t exponent, const double* trails,
                              const double* heuristics, double* row, double& largest) const {
    const std::size_t n = static_cast<std::size_t>(nodeCount);
    const double diagonal = trailPower(trails[i], exponent);
    if (exponent == 0 || exponent == 1) {
        const ProductRowScan scan = kernel->productRow(trails, heuristics, n, exponent == 1, row);
        if (!scan.nanTrail) {
            row[i] = diagonal;
            largest = scan.largest;
            return scan.nonFinite || scan.negative || !RowShape::of(&diagonal, 1).allNonNegative()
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

// The exact choice values of row i at the nodes marked in mask; the other cells are left as
// they are.
void AntColony::storeUnvisitedChoices(std::int32_t i, const std::uint8_t* mask, double* row) const {
    for (std::int32_t j = 0; j < nodeCount; ++j) {
        if (mask[static_cast<std::size_t>(j)] != 0) {
            row[static_cast<std::size_t>(j)] = exactChoice(i, j);
        }
    }
}

// The stored value itself while it is not scaled: multiplying by 1.0 would quiet a signalling
// NaN, which pow treats otherwise.
double AntColony::trail(std::size_t cell) const {
    const double stored = pheromone->data()[cell];
    return storedTrailExponent == 0 ? stored : stored * trailUnscale;
}

double AntColony::exactChoice(std::int32_t i, std::int32_t j) const {
    const std::size_t cell = pheromone->position(i, j);
    return trailPower(trail(cell), choiceExponent) * heuristic->data()[cell];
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
    for (const std::unique_ptr<Ant>& ant : ants) {
        prefetchSummary(*ant);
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
// so all ants draw first, in list order, from the colony's stream that they share, and the
// selections, which draw nothing, follow.
void AntColony::moveAllAnts() {
    const bool randomMoves = parameters->randomMovesEnabled();
    const double randomMoveRate = parameters->getRandomMoveRate();
    Random& stream = *random;
    MoveDraw* draws = passDraws.data();
    for (std::size_t k = 0, count = passDraws.size(); k < count; ++k) {
        draws[k] = Ant::drawMove(stream, randomMoves, randomMoveRate);
    }
    const bool prefetch = nodeCount >= prefetchedNodeCount;
    if (prefetch) {
        for (std::size_t k = 0; k < std::min(blocksAhead, ants.size()); ++k) {
            prefetchMove(k);
        }
    }
    for (std::size_t k = 0; k < ants.size(); ++k) {
        if (prefetch && k + blocksAhead < ants.size()) {
            prefetchMove(k + blocksAhead);
        }
        moveAnt(k);
        if (prefetch) {
            prefetchSummary(*ants[k]);
        }
    }
}

void AntColony::prefetchSummary(const Ant& ant) const {
    choiceRows->prefetchSummary(ant.getCurrentNode());
}

// Starts fetching the floats that the certified selection of ant k reads first, while the moves
// of the ants before it are computed: the greedy lines (or, without them, the top line) for a
// greedy move, the heavy lines for a weighted one.
void AntColony::prefetchMove(std::size_t k) const {
    const std::int32_t i = ants[k]->getCurrentNode();
    const MoveRule rule = passDraws[k].rule;
    if (rule == MoveRule::uniform || !choiceRows->certifiable(i)) {
        return;
    }
    const float* row = choiceRows->row(i);
    if (rule == MoveRule::greedy) {
        const GreedyLines& first = choiceRows->greedyLines(i);
        for (std::size_t c = 0; c < first.count; ++c) {
            __builtin_prefetch(row + std::size_t{first.lines[c]} * ChoiceRows::lineSize);
        }
        if (first.count == 0) {
            __builtin_prefetch(row + std::size_t{choiceRows->topLine(i)} * ChoiceRows::lineSize);
        }
        return;
    }
    const std::uint16_t* lines = choiceRows->heavyLines(i);
    for (std::size_t c = 0; c < choiceRows->heavyCount(i); ++c) {
        __builtin_prefetch(row + std::size_t{lines[c]} * ChoiceRows::lineSize);
    }
}

// A greedy or weighted move over a certifiable row takes the certified pick; the move is
// computed exactly, over the exact values of the row, when there is none. A certifiable row has
// only finite, non-negative values, so the exact move reads only the values of the unvisited
// nodes, and only those are computed: a refused move is often one late in a path, whose few
// unvisited nodes are far from the ant, and the cells of a whole row lie in as many tiles as the
// row has nodes below its own block. Inlined into moveAllAnts, so that a move does not pay for a
// call that saves and restores most registers.
__attribute__((always_inline)) inline void AntColony::moveAnt(std::size_t k) {
    Ant& ant = *ants[k];
    const MoveDraw& draw = passDraws[k];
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
                ? selection->greedy(i, mask,
                                    [this, i](std::int32_t j) { return exactChoice(i, j); })
                : selection->weighted(i, mask, draw.roulette);
        if (node != CertifiedSelection::uncertain) {
            ant.place(node);
            return;
        }
        storeUnvisitedChoices(i, mask, exactRow.data());
        ant.completeMove(draw, exactRow.data(), shape);
        return;
    }
    double largest = 0.0;
    exactChoiceRow(i, choiceExponent, exactRow.data(), rowScratch, largest);
    ant.completeMove(draw, exactRow.data(), shape);
}

// An update that no pass has taken is applied on its own, as stored trails are; the next pass
// then writes every cell.
void AntColony::applyPendingUpdate() {
    normalizeTrails();
    trailUpdate->applyTo(*pheromone);
    noteTrailBounds();
    trailUpdate->clear();
    depositPassReady = false;
}

void AntColony::updatePheromone() {
    if (trailUpdate->pending()) {
        applyPendingUpdate();
    }
    trailUpdate->scaleAll(parameters->getTrailPersistence());
    for (const std::unique_ptr<Ant>& ant : ants) {
        trailUpdate->depositOnPath(ant->pathNodes(), nodeCount, ant->depositAmount());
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
    trailUpdate->depositOnPath(path.data(), nodeCount, amount * weight);
}

} // namespace kestro
