#include <kestro/ant_colony.h>

#include "ant.h"
#include "oracle/ant.h"
#include "oracle/ant_colony.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace kestro {
namespace {

using Matrix = std::vector<double>;

const double nan = std::numeric_limits<double>::quiet_NaN();
const double signallingNan = std::numeric_limits<double>::signaling_NaN();
const double inf = std::numeric_limits<double>::infinity();

// SplitMix64: the cases' own source, independent of the solver's stream.
class CaseSource {
  public:
    explicit CaseSource(std::uint64_t seed) : state(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    std::int32_t below(std::int32_t bound) {
        return static_cast<std::int32_t>(next() % static_cast<std::uint64_t>(bound));
    }
    bool chance(std::int32_t percent) { return below(100) < percent; }
    double real() { return static_cast<double>(next() >> 11) * 0x1p-53; }
    // The first entry (the default) half of the time, otherwise any entry.
    double pick(const std::vector<double>& values) {
        return chance(50) ? values[0]
                          : values[static_cast<std::size_t>(
                                below(static_cast<std::int32_t>(values.size())))];
    }

  private:
    std::uint64_t state;
};

std::uint64_t bitsOf(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The bits of every cell, except that all NaNs compare equal: which NaN a product of two NaNs
// yields depends on the order in which the compiler puts the operands, in the reference too.
std::vector<std::uint64_t> bitsOf(const Matrix& values) {
    std::vector<std::uint64_t> bits;
    for (double value : values) {
        bits.push_back(std::isnan(value) ? bitsOf(nan) : bitsOf(value));
    }
    return bits;
}

// Values that no ordinary trail or distance takes, but a caller may pass.
double oddValue(CaseSource& source) {
    const double odd[] = {0.0, -0.0, -3.0, nan, inf, -inf, 1e-320, 1e300, -1e-300};
    return odd[source.below(9)];
}

Matrix euclideanDistances(std::int32_t n, CaseSource& source) {
    std::vector<double> x;
    std::vector<double> y;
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

Matrix asymmetricDistances(std::int32_t n, CaseSource& source) {
    Matrix d;
    for (std::int32_t i = 0; i < n * n; ++i) {
        d.push_back(1.0 + 100.0 * source.real());
    }
    return d;
}

void sprinkleOddValues(Matrix& values, std::int32_t percent, CaseSource& source) {
    for (double& value : values) {
        if (source.chance(percent)) {
            value = oddValue(source);
        }
    }
}

struct Case {
    ColonyParameters parameters;
    Matrix distances;
    std::int32_t seed = 0;
    std::string description;
};

std::string describe(const ColonyParameters& p, std::int32_t seed, const char* matrixKind) {
    std::ostringstream out;
    out.precision(17);
    out << "n=" << p.getNodeCount() << " m=" << p.getAntCount() << " T=" << p.getIterationCount()
        << " alpha=" << p.getAlpha() << " beta=" << p.getBeta()
        << " rho=" << p.getTrailPersistence() << " Q=" << p.getDepositConstant()
        << " tau0=" << p.getInitialPheromone() << " rate=" << p.getRandomMoveRate()
        << " elite=" << p.getEliteWeight() << " seed=" << seed << " matrix=" << matrixKind;
    return out.str();
}

enum class Oddity { none, settings, distances, everything };

// Small cases fit one or two tiles of 64 nodes; the larger ones span several, with the last one
// partly filled, and keep to few ants and iterations.
enum class Size { small, severalTiles };

Case makeCase(std::uint64_t caseSeed, Oddity oddity, Size size = Size::small) {
    CaseSource source(caseSeed);
    Case c;
    ColonyParameters& p = c.parameters;
    if (size == Size::small) {
        p.setNodeCount(source.chance(30) ? 1 + source.below(8) : 1 + source.below(60));
        p.setAntCount(source.below(31));
        p.setIterationCount(1 + source.below(6));
    } else {
        p.setNodeCount(129 + source.below(200));
        p.setAntCount(1 + source.below(8));
        p.setIterationCount(1 + source.below(3));
    }
    const std::int32_t n = p.getNodeCount();
    if (oddity == Oddity::settings || oddity == Oddity::everything) {
        p.setAlpha(source.pick({1.0, 0.0, 2.0, -1.0, 1.9, 3.0, -2.0, 0.7, nan, 1e10}));
        p.setBeta(source.pick({5.0, 1.0, 2.0, 0.0, -1.0, 0.5, 60.0, nan}));
        p.setTrailPersistence(source.pick({0.5, 0.0, 1.0, 0.9, -0.5}));
        p.setDepositConstant(source.pick({10.0, 1.0, 0.0, -10.0, 1e300}));
        p.setInitialPheromone(source.pick(
            {1e-8, 1.0, 0.0, -0.0, -1.0, 1e-310, inf, -inf, nan, signallingNan, 1e300}));
        p.setRandomMoveRate(source.pick({0.005, 0.0, -0.0, nan, -0.25, 1.0, 1.5, 0.3}));
        p.setEliteWeight(source.pick({2.0, 0.0, -1.0, nan, 0.5}));
        if (source.chance(5)) {
            p.setIterationCount(source.chance(50) ? 0 : -2);
        }
    }
    const bool euclidean = source.chance(60);
    c.distances = euclidean ? euclideanDistances(n, source) : asymmetricDistances(n, source);
    if (oddity == Oddity::distances || oddity == Oddity::everything) {
        sprinkleOddValues(c.distances, source.chance(50) ? 2 : 20, source);
    }
    c.seed = static_cast<std::int32_t>(source.next());
    c.description = describe(p, c.seed, euclidean ? "euclidean" : "asymmetric");
    return c;
}

// Runs the case on both solvers and compares every observable result bit for bit.
void expectSameRun(const Case& c) {
    SCOPED_TRACE(c.description);
    AntColony fast(&c.parameters, c.distances.data(), c.seed);
    oracle::AntColony reference(&c.parameters, c.distances.data(), c.seed);

    const TourInfo fastTour = fast.run();
    const TourInfo referenceTour = reference.run();
    ASSERT_EQ(fastTour.getNodes(), referenceTour.getNodes());
    ASSERT_EQ(bitsOf(fastTour.getLength()), bitsOf(referenceTour.getLength()));
    ASSERT_EQ(bitsOf(fast.getPheromone()), bitsOf(reference.getPheromone()));
    // The fast colony keeps no double choice matrix; it reports the one of its current trails.
    reference.computeChoiceInfo();
    ASSERT_EQ(bitsOf(fast.getChoiceInfo()), bitsOf(reference.getChoiceInfo()));
    ASSERT_EQ(fast.nextSeed(), reference.nextSeed());
}

void expectSameRuns(std::uint64_t firstSeed, std::int32_t count, Oddity oddity,
                    Size size = Size::small) {
    for (std::int32_t k = 0; k < count; ++k) {
        expectSameRun(makeCase(firstSeed + static_cast<std::uint64_t>(k), oddity, size));
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
    }
}

TEST(DifferentialTest, DefaultSettingsMatchTheReference) {
    expectSameRuns(1000, 600, Oddity::none);
}

TEST(DifferentialTest, OddSettingsMatchTheReference) {
    expectSameRuns(2000000, 1500, Oddity::settings);
}

TEST(DifferentialTest, OddDistancesMatchTheReference) {
    expectSameRuns(3000000, 800, Oddity::distances);
}

TEST(DifferentialTest, OddSettingsAndDistancesMatchTheReference) {
    expectSameRuns(4000000, 1500, Oddity::everything);
}

// Matrices of several tiles, with odd settings and distances: each tile's pass, its rows and its
// transposed columns, and the rows it cannot certify.
TEST(DifferentialTest, OddCasesOnSeveralTilesMatchTheReference) {
    expectSameRuns(4500000, 40, Oddity::settings, Size::severalTiles);
    expectSameRuns(4600000, 40, Oddity::everything, Size::severalTiles);
}

// Longer runs on larger matrices, where the trails spread far apart.
TEST(DifferentialTest, LongDefaultRunsMatchTheReference) {
    for (std::uint64_t k = 0; k < 6; ++k) {
        CaseSource source(5000000 + k);
        Case c;
        const std::int32_t n = 100 + source.below(60);
        c.parameters.setNodeCount(n);
        c.parameters.setAntCount(1 + source.below(30));
        c.parameters.setIterationCount(40);
        c.distances = euclideanDistances(n, source);
        c.seed = static_cast<std::int32_t>(source.next());
        c.description = describe(c.parameters, c.seed, "euclidean");
        expectSameRun(c);
        if (HasFatalFailure()) {
            return;
        }
    }
}

// A choice matrix of arbitrary values, odd ones included; an ant does not rely on symmetry.
Matrix arbitraryChoices(std::int32_t n, CaseSource& source) {
    Matrix m;
    const bool negatives = source.chance(30);
    for (std::int32_t i = 0; i < n * n; ++i) {
        const double magnitude = source.chance(10) ? 0.0 : source.real();
        m.push_back(negatives && source.chance(30) ? -magnitude : magnitude);
    }
    if (source.chance(40)) {
        sprinkleOddValues(m, source.chance(50) ? 1 : 10, source);
    }
    return m;
}

// A choice matrix of few distinct values, so that equal maxima and equal running totals recur
// within and across the blocks of the compact scans.
Matrix coarseChoices(std::int32_t n, CaseSource& source) {
    const double levels[] = {0.0, 0.25, 0.5, 1.0, 1.0, 2.0};
    Matrix m;
    for (std::int32_t i = 0; i < n * n; ++i) {
        m.push_back(source.chance(1) ? inf : levels[source.below(6)]);
    }
    return m;
}

// The ant on its own, driven through its public operations as the colony's tests drive it:
// the same paths from the same stream, leaving the stream at the same place.
void expectSameAntMoves(std::uint64_t caseSeed, std::int32_t maxNodes, bool coarse) {
    CaseSource source(caseSeed);
    ColonyParameters p;
    const std::int32_t n = 1 + source.below(maxNodes);
    p.setNodeCount(n);
    p.setRandomMoveRate(source.pick({0.005, 0.0, nan, -0.25, 1.0, 0.5}));
    const Matrix choices = coarse ? coarseChoices(n, source) : arbitraryChoices(n, source);
    const auto seed = static_cast<std::uint32_t>(source.next());
    Random fastRandom(seed);
    Random referenceRandom(seed);
    Ant fast(&p, &fastRandom);
    oracle::Ant reference(&p, &referenceRandom);
    SCOPED_TRACE("case " + std::to_string(caseSeed) + " n=" + std::to_string(n));
    for (std::int32_t path = 0; path < 3; ++path) {
        fast.reset();
        reference.reset();
        fast.placeAtStart(choices.data());
        reference.placeAtStart(choices.data());
        for (std::int32_t move = 1; move < n; ++move) {
            fast.moveToNext(choices.data());
            reference.moveToNext(choices.data());
        }
        ASSERT_EQ(fast.getPath(), reference.getPath());
    }
    ASSERT_EQ(fastRandom.nextInt(), referenceRandom.nextInt());
}

TEST(DifferentialTest, AntMovesMatchTheReferenceAnt) {
    for (std::uint64_t k = 0; k < 3000; ++k) {
        expectSameAntMoves(6000000 + k, 40, false);
        if (HasFatalFailure()) {
            return;
        }
    }
}

TEST(DifferentialTest, AntMovesOverRepeatedValuesMatchTheReferenceAnt) {
    for (std::uint64_t k = 0; k < 500; ++k) {
        expectSameAntMoves(7000000 + k, 120, true);
        if (HasFatalFailure()) {
            return;
        }
    }
}

} // namespace
} // namespace kestro
