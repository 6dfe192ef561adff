#include "oracle/ant_colony.h"

#include "oracle/matrix_index.h"
#include "oracle/path_deposit.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <string>

namespace kestro::oracle {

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
} // namespace

AntColony::AntColony(const ColonyParameters* parameters, const double* distances, std::int32_t seed)
    : parameters(checkedParameters(parameters)), distances(distances),
      random(std::make_unique<Random>(static_cast<std::uint32_t>(seed))),
      nodeCount(parameters->getNodeCount()), antCount(0) {
    pheromone.resize(cellCount(nodeCount));
    choiceInfo.resize(cellCount(nodeCount));
    heuristic.assign(cellCount(nodeCount), 0.0);
    fillPheromone();
    fillHeuristic();
    createAnts();
}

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
}

void AntColony::computeChoiceInfo() {
    const double exponent = static_cast<double>(trailExponent(parameters->getAlpha()));
    for (std::int32_t i = 0; i < nodeCount; ++i) {
        choiceInfo[cellIndex(i, i, nodeCount)] =
            std::pow(pheromone[cellIndex(i, i, nodeCount)], exponent);
        for (std::int32_t j = i + 1; j < nodeCount; ++j) {
            const double value = std::pow(pheromone[cellIndex(i, j, nodeCount)], exponent) *
                                 heuristic[cellIndex(i, j, nodeCount)];
            choiceInfo[cellIndex(i, j, nodeCount)] = value;
            choiceInfo[cellIndex(j, i, nodeCount)] = value;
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
        for (const std::unique_ptr<Ant>& ant : ants) {
            ant->moveToNext(choiceInfo.data());
        }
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

} // namespace kestro::oracle
