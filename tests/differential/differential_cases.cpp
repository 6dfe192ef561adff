/*
 * Builds reproducible inputs for whole solves: a 64-bit case seed fixes the parameters, the
 * distance matrix, the solver's seed and a printable description. One CaseSource is passed by
 * reference through the helpers, so the order of draws is part of each case, and adding or moving
 * a draw changes what follows it. The bitsOf functions turn results into integers that can be
 * compared exactly.
 */
#include "differential_cases.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

namespace kestro::differential {

namespace {

const double nan = std::numeric_limits<double>::quiet_NaN();
const double signallingNan = std::numeric_limits<double>::signaling_NaN();
const double inf = std::numeric_limits<double>::infinity();

// Row-major n by n matrix, symmetric with a zero diagonal, between points on integer coordinates.
Matrix euclideanDistances(std::int32_t n, CaseSource& source) {
    std::vector<double> x;
    std::vector<double> y;
    // With spread 4 there are only 16 possible points, so more than 16 nodes must include zero
    // distances off the diagonal.
    const std::int32_t spread = source.chance(20) ? 4 : 1000; // small spread: repeated points
    for (std::int32_t i = 0; i < n; ++i) {
        x.push_back(source.below(spread));
        y.push_back(source.below(spread));
    }
    Matrix d;
    for (std::int32_t i = 0; i < n; ++i) {
        for (std::int32_t j = 0; j < n; ++j) {
            const double dx = x[i] - x[j];
            const double dy = y[i] - y[j];
            d.push_back(std::sqrt(dx * dx + dy * dy));
        }
    }
    return d;
}

// Both directions and the diagonal are drawn separately, from 1 up to 101, so even a node's
// distance to itself is nonzero.
Matrix asymmetricDistances(std::int32_t n, CaseSource& source) {
    Matrix d;
    for (std::int32_t i = 0; i < n * n; ++i) {
        d.push_back(1.0 + 100.0 * source.real());
    }
    return d;
}

std::string describe(const ColonyParameters& p, std::int32_t seed, const char* matrixKind) {
    std::ostringstream out;
    // 17 significant digits are enough to restore a finite double exactly from the text.
    out.precision(17);
    out << "n=" << p.getNodeCount() << " m=" << p.getAntCount() << " T=" << p.getIterationCount()
        << " alpha=" << p.getAlpha() << " beta=" << p.getBeta()
        << " rho=" << p.getTrailPersistence() << " Q=" << p.getDepositConstant()
        << " tau0=" << p.getInitialPheromone() << " rate=" << p.getRandomMoveRate()
        << " elite=" << p.getEliteWeight() << " seed=" << seed << " matrix=" << matrixKind;
    return out.str();
}

double oddValue(CaseSource& source) {
    const double odd[] = {0.0, -0.0, -3.0, nan, inf, -inf, 1e-320, 1e300, -1e-300};
    // The bound must match the number of entries in the array.
    return odd[source.below(9)];
}

Case makeLongCase(std::uint64_t caseSeed) {
    CaseSource source(caseSeed);
    Case c;
    const std::int32_t n = 100 + source.below(60);
    c.parameters.setNodeCount(n);
    c.parameters.setAntCount(1 + source.below(30));
    c.parameters.setIterationCount(40);
    c.distances = euclideanDistances(n, source);
    // The cast keeps the low 32 bits, so the seed may be negative.
    c.seed = static_cast<std::int32_t>(source.next());
    c.description = describe(c.parameters, c.seed, "euclidean");
    return c;
}

} // namespace

std::uint64_t bitsOf(double value) {
    std::uint64_t bits;
    // Copying the bytes avoids the undefined behaviour of a pointer cast, and keeps 0.0 and -0.0
    // distinct, which == would not.
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

std::vector<std::uint64_t> bitsOf(const Matrix& values) {
    std::vector<std::uint64_t> bits;
    for (double value : values) {
        bits.push_back(std::isnan(value) ? bitsOf(nan) : bitsOf(value));
    }
    return bits;
}

void sprinkleOddValues(Matrix& values, std::int32_t percent, CaseSource& source) {
    for (double& value : values) {
        // Each cell is decided independently, so percent is an expected share; a hit costs one
        // further draw.
        if (source.chance(percent)) {
            value = oddValue(source);
        }
    }
}

Case makeCase(std::uint64_t caseSeed, Oddity oddity, Size size) {
    // Long runs ignore the oddity and leave the other parameters as constructed.
    if (size == Size::longRuns) {
        return makeLongCase(caseSeed);
    }
    CaseSource source(caseSeed);
    Case c;
    ColonyParameters& p = c.parameters;
    if (size == Size::small) {
        p.setNodeCount(source.chance(30) ? 1 + source.below(8) : 1 + source.below(60));
        // Zero ants are possible here, unlike in the larger sizes.
        p.setAntCount(source.below(31));
        p.setIterationCount(1 + source.below(6));
    } else {
        // 129 is 2 * 64 + 1, so at least three tiles of 64 are needed.
        p.setNodeCount(129 + source.below(200));
        p.setAntCount(1 + source.below(8));
        p.setIterationCount(1 + source.below(3));
    }
    const std::int32_t n = p.getNodeCount();
    if (oddity == Oddity::settings || oddity == Oddity::everything) {
        // The first entry can also come up in the second draw: 1.0 has a chance of 50% + 50% / 10
        // = 55%.
        p.setAlpha(source.pick({1.0, 0.0, 2.0, -1.0, 1.9, 3.0, -2.0, 0.7, nan, 1e10}));
        p.setBeta(source.pick({5.0, 1.0, 2.0, 0.0, -1.0, 0.5, 60.0, nan}));
        p.setTrailPersistence(source.pick({0.5, 0.0, 1.0, 0.9, -0.5}));
        p.setDepositConstant(source.pick({10.0, 1.0, 0.0, -10.0, 1e300}));
        p.setInitialPheromone(source.pick(
            {1e-8, 1.0, 0.0, -0.0, -1.0, 1e-310, inf, -inf, nan, signallingNan, 1e300}));
        p.setRandomMoveRate(source.pick({0.005, 0.0, -0.0, nan, -0.25, 1.0, 1.5, 0.3}));
        p.setEliteWeight(source.pick({2.0, 0.0, -1.0, nan, 0.5}));
        // Rarely, the count drawn above is replaced by zero or a negative one.
        if (source.chance(5)) {
            p.setIterationCount(source.chance(50) ? 0 : -2);
        }
    }
    const bool euclidean = source.chance(60);
    c.distances = euclidean ? euclideanDistances(n, source) : asymmetricDistances(n, source);
    // Sprinkling comes after the matrix is drawn, so for the same seed and size, none and
    // distances share parameters and base matrix but go on to different solver seeds.
    if (oddity == Oddity::distances || oddity == Oddity::everything) {
        sprinkleOddValues(c.distances, source.chance(50) ? 2 : 20, source);
    }
    c.seed = static_cast<std::int32_t>(source.next());
    c.description = describe(p, c.seed, euclidean ? "euclidean" : "asymmetric");
    return c;
}

Case makeCase(const CaseSeries& series, std::int32_t index) {
    // Any case can be rebuilt alone: index 599 of a series starting at 1000 uses seed 1599.
    const std::uint64_t caseSeed = series.firstSeed + static_cast<std::uint64_t>(index);
    return makeCase(caseSeed, series.oddity, series.size);
}

} // namespace kestro::differential
