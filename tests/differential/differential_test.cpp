#include <kestro/ant_colony.h>

#include "ant.h"
#include "differential_cases.h"
#include "oracle/ant.h"
#include "oracle/ant_colony.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace kestro {
namespace {

using differential::bitsOf;
using differential::Case;
using differential::CaseSeries;
using differential::CaseSource;
using differential::Matrix;

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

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

void expectSameRuns(const CaseSeries& series) {
    for (std::int32_t k = 0; k < series.count; ++k) {
        expectSameRun(differential::makeCase(series, k));
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
    }
}

TEST(DifferentialTest, DefaultSettingsMatchTheReference) {
    expectSameRuns(differential::defaultSettingsCases);
}

TEST(DifferentialTest, OddSettingsMatchTheReference) {
    expectSameRuns(differential::oddSettingsCases);
}

TEST(DifferentialTest, OddDistancesMatchTheReference) {
    expectSameRuns(differential::oddDistanceCases);
}

TEST(DifferentialTest, OddSettingsAndDistancesMatchTheReference) {
    expectSameRuns(differential::oddEverythingCases);
}

TEST(DifferentialTest, OddCasesOnSeveralTilesMatchTheReference) {
    expectSameRuns(differential::severalTileSettingsCases);
    expectSameRuns(differential::severalTileEverythingCases);
}

// Longer runs on larger matrices, where the trails spread far apart.
TEST(DifferentialTest, LongDefaultRunsMatchTheReference) {
    expectSameRuns(differential::longRunCases);
}

// Long runs whose trails reach the bounds within which the colony stores them times a power of
// two and updates only the deposited cells: trails that turn subnormal (and round on the way),
// trails times their stored power of two near the largest doubles (on distances of 100 and more,
// so that a steep heuristic keeps the choice values certifiable), a stored power of two that
// would overflow, persistences of 1 and 1/4, a run long enough for the float rows' scales to
// outgrow their range, and first deposits far above the first trails, whose rows the float copy
// cannot hold at its guessed scales; so that each run passes between the pass over every cell
// and the pass over the deposited ones.
TEST(DifferentialTest, RunsAcrossTheBoundsOfScaledTrailsMatchTheReference) {
    const struct {
        double initial;
        double persistence;
        double deposit;
        double beta;
        bool far;
        std::int32_t iterations;
    } runs[] = {{0x1.5555555555555p-995, 0.5, 10.0, 5.0, false, 60},
                {1e-8, 0.5, 1e300, 60.0, true, 60},
                {1e100, 0x1p-20, 0.0, 5.0, false, 60},
                {1e-8, 0.5, 10.0, 5.0, false, 150},
                {1e-8, 1.0, 10.0, 5.0, false, 30},
                {1e-8, 0.25, 10.0, 5.0, false, 60},
                {1e-30, 0.5, 10.0, 5.0, false, 20}};
    std::uint64_t caseSeed = 8000000;
    for (const auto& run : runs) {
        Case c = differential::makeCase(caseSeed++, differential::Oddity::none,
                                        differential::Size::longRuns);
        c.parameters.setInitialPheromone(run.initial);
        c.parameters.setTrailPersistence(run.persistence);
        c.parameters.setDepositConstant(run.deposit);
        c.parameters.setBeta(run.beta);
        c.parameters.setIterationCount(run.iterations);
        if (run.far) {
            for (double& d : c.distances) {
                d = 100.0 * d + 100.0;
            }
        }
        std::ostringstream settings;
        settings.precision(17);
        settings << " with tau0=" << run.initial << " rho=" << run.persistence
                 << " Q=" << run.deposit << " beta=" << run.beta << " T=" << run.iterations
                 << (run.far ? ", distances times 100 plus 100" : "");
        c.description += settings.str();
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
        differential::sprinkleOddValues(m, source.chance(50) ? 1 : 10, source);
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
