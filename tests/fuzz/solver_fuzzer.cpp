// Fuzzes whole solves: the bytes choose the nine settings, n up to 24, the matrix and the seed.
// Every run must either be one the binding refuses or yield a permutation of 0 ... n-1 whose
// length is the measured length of that order, and the fast solver must agree with the
// straightforward one bit for bit.
#include <kestro/ant_colony.h>

#include "fuzz_input.h"
#include "oracle/ant_colony.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

using kestro::fuzzing::FuzzInput;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

const double alphas[] = {1, 0, 2, -1, 1.9, 0.5, -1.5, 3, nan, inf, -inf, 1e10, -1e10, 40, -40};
const double betas[] = {5, 1, 0, 2, -1, 0.5, nan, inf, -inf, 300, -300};
const double persistences[] = {0.5, 0, 1, 0.9, -0.5, 2, nan, inf};
const double depositConstants[] = {10, 0, 1, -10, nan, inf, 1e300};
const double initialTrails[] = {1e-8, 0, 1, -1e-8, -0.0, nan, inf, 1e-300, 1e300};
const double rates[] = {0.005, 0, -0.0, nan, -0.25, 1, 1.5, 0.5};
const double eliteWeights[] = {2, 0, -1, nan, 0.5, inf};
const double oddCells[] = {0, -0.0, -1, -200, nan, inf, -inf, 1e-310, 1e300, 0.5};

kestro::ColonyParameters readParameters(FuzzInput& input, std::int32_t n) {
    kestro::ColonyParameters p;
    p.setAlpha(input.pick(alphas));
    p.setBeta(input.pick(betas));
    p.setTrailPersistence(input.pick(persistences));
    p.setDepositConstant(input.pick(depositConstants));
    p.setIterationCount(static_cast<std::int32_t>(input.byte() % 8) - 1);
    p.setAntCount(static_cast<std::int32_t>(input.byte() % 10) - 1);
    p.setNodeCount(n);
    p.setInitialPheromone(input.pick(initialTrails));
    p.setRandomMoveRate(input.pick(rates));
    p.setEliteWeight(input.pick(eliteWeights));
    return p;
}

std::vector<double> readMatrix(FuzzInput& input, std::int32_t n) {
    std::vector<double> matrix;
    for (std::int32_t i = 0; i < n * n; ++i) {
        const std::uint8_t b = input.byte();
        matrix.push_back(b < 200 ? static_cast<double>(b) : oddCells[b % 10]);
    }
    return matrix;
}

// The arguments for which the binding raises instead of running.
bool refusedByBinding(const kestro::ColonyParameters& p) {
    return p.getAntCount() < 0 ||
           (p.getNodeCount() > 1 && (p.getIterationCount() < 1 || p.getAntCount() < 1));
}

bool isPermutation(const std::vector<std::int32_t>& tour, std::int32_t n) {
    if (tour.size() != static_cast<std::size_t>(n)) {
        return false;
    }
    std::vector<bool> seen(static_cast<std::size_t>(n), false);
    for (std::int32_t node : tour) {
        if (node < 0 || node >= n || seen[static_cast<std::size_t>(node)]) {
            return false;
        }
        seen[static_cast<std::size_t>(node)] = true;
    }
    return true;
}

bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const std::int32_t n = 1 + input.byte() % 24;
    const kestro::ColonyParameters parameters = readParameters(input, n);
    const std::vector<double> distances = readMatrix(input, n);
    const std::int32_t seed = static_cast<std::int32_t>(input.word());

    if (refusedByBinding(parameters)) {
        return 0;
    }
    kestro::AntColony colony(&parameters, distances.data(), seed);
    const kestro::TourInfo best = colony.run();
    kestro::oracle::AntColony reference(&parameters, distances.data(), seed);
    const kestro::TourInfo expected = reference.run();
    check(best.getNodes() == expected.getNodes());
    check(sameBits(best.getLength(), expected.getLength()));
    check(colony.nextSeed() == reference.nextSeed());
    const std::vector<std::int32_t> tour = best.getNodes();
    check(isPermutation(tour, n) || (n > 1 && tour.size() == 1));
    // A length of DBL_MAX means no path was found: the fresh record, which the binding reports
    // for n > 1 and returns as it is for a single node.
    if (best.getLength() < DBL_MAX) {
        check(isPermutation(tour, n));
        check(sameBits(best.getLength(), colony.measurePath(tour)));
    }
    return 0;
}
