/*
 * Runs the colony on small fixed distance matrices and seeds, and compares the tour, the bits of
 * its length and the next seed with recorded values. Each record joins settings, a matrix and the
 * expected results; expectGolden() passes it through solve() and checks the outcome. The
 * comparison is exact, so a change in arithmetic, in the order of random draws or in the matrix
 * helpers can fail a run. One input whose path depends on the platform's pow has its own test.
 */
#include <kestro/ant_colony.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace kestro {
namespace {

using Nodes = std::vector<std::int32_t>;
using Matrix = std::vector<double>;

const double nan = std::numeric_limits<double>::quiet_NaN();

// A small deterministic generator for test matrices (not the solver's stream).
class MatrixSource {
  public:
    explicit MatrixSource(std::uint64_t seed) : state(seed) {}
    std::uint32_t next(std::uint32_t bound) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // The top 31 bits of the state, reduced to 0 ... bound - 1, so bound must not be 0.
        // Changing this step changes the generated matrices and outdates the results recorded for
        // them.
        return static_cast<std::uint32_t>(state >> 33) % bound;
    }

  private:
    std::uint64_t state;
};

Matrix euclidean(std::int32_t n, std::uint64_t seed) {
    MatrixSource source(seed);
    std::vector<double> x;
    std::vector<double> y;
    for (std::int32_t i = 0; i < n; ++i) {
        // Two statements fix the order of the draws: x first, then y, each a whole number from 0
        // to 999.
        x.push_back(source.next(1000));
        y.push_back(source.next(1000));
    }
    Matrix m;
    for (std::int32_t i = 0; i < n; ++i) {
        for (std::int32_t j = 0; j < n; ++j) {
            const double dx = x[i] - x[j];
            const double dy = y[i] - y[j];
            // Squaring drops the sign of dx and dy, so cells (i, j) and (j, i) are equal to the
            // bit and the diagonal is exactly 0.
            m.push_back(std::sqrt(dx * dx + dy * dy));
        }
    }
    return m;
}

Matrix asymmetric(std::int32_t n, std::uint64_t seed) {
    MatrixSource source(seed);
    Matrix m;
    for (std::int32_t i = 0; i < n * n; ++i) {
        // Diagonal cells lie n + 1 apart in row order (0, 10, 20 ... 80 for n = 9) and use up no
        // draw; the others are whole numbers from 1 to 100.
        m.push_back(i % (n + 1) == 0 ? 0.0 : 1.0 + source.next(100));
    }
    return m;
}

// Zero, negative and NaN cells above and below the diagonal.
Matrix withOddCells(std::int32_t n, std::uint64_t seed) {
    Matrix m = euclidean(n, seed);
    const double odd[] = {0.0, -5.0, nan, -0.0};
    for (std::int32_t k = 0; k < 8; ++k) {
        const std::int32_t i = k % n;
        const std::int32_t j = (3 * k + 1) % n;
        // For n = 10 the cells are (0,1), (1,4), (2,7), (3,0), (4,3), (5,6), (6,9) and (7,2),
        // never the diagonal. Mostly one direction of a pair is overwritten, so the matrix is no
        // longer symmetric.
        m[static_cast<std::size_t>(i * n + j)] = odd[k % 4];
    }
    return m;
}

// The baseline that runs change field by field. Editing a default here alters every run that
// leaves the field alone, and its recorded results with it.
struct Settings {
    double alpha = 1.0;
    double beta = 5.0;
    double trailPersistence = 0.5;
    double depositConstant = 10.0;
    std::int32_t iterationCount = 30;
    std::int32_t antCount = 10;
    double initialPheromone = 1e-8;
    double randomMoveRate = 0.005;
    double eliteWeight = 2.0;
};

struct GoldenRun {
    std::string name;
    Settings settings;
    std::int32_t n;
    // n x n cells, row after row. The one-node run has 4.0 on its diagonal yet expects length 0,
    // so that cell must not count.
    Matrix distances;
    std::int32_t seed;
    Nodes tour;
    // Kept as bits because == on doubles takes 0.0 and -0.0 for equal and no NaN for equal to
    // itself.
    std::uint64_t lengthBits;
    // Tells apart runs that agree in tour and length: "rate 0" and "elite 0" share both but expect
    // 2199140 and 1444208915.
    std::uint32_t nextSeed;
};

// Takes a plain function pointer, so the lambdas passed in cannot capture; nan is usable in them
// because it is a namespace-scope constant.
Settings with(void (*change)(Settings&)) {
    Settings s;
    change(s);
    return s;
}

std::uint64_t bitsOf(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

struct Outcome {
    Nodes tour;
    std::uint64_t lengthBits;
    std::uint32_t nextSeed;
};

Outcome solve(const GoldenRun& run) {
    ColonyParameters p;
    p.setAlpha(run.settings.alpha);
    p.setBeta(run.settings.beta);
    p.setTrailPersistence(run.settings.trailPersistence);
    p.setDepositConstant(run.settings.depositConstant);
    p.setIterationCount(run.settings.iterationCount);
    p.setAntCount(run.settings.antCount);
    p.setNodeCount(run.n);
    p.setInitialPheromone(run.settings.initialPheromone);
    p.setRandomMoveRate(run.settings.randomMoveRate);
    p.setEliteWeight(run.settings.eliteWeight);
    // The colony gets p and the distances by address; both outlive it here.
    AntColony colony(&p, run.distances.data(), run.seed);
    const TourInfo best = colony.run();
    // nextSeed() is asked for after run(), so its value belongs to the finished run.
    return {best.getNodes(), bitsOf(best.getLength()), colony.nextSeed()};
}

// Symmetric, so lengths are easy to check by hand: the tour {4, 1, 0, 3, 5, 2} costs 3 + 3 + 2 + 4
// + 6 = 18, the recorded 0x4032000000000000. The path is open; the edge from 2 back to 4 is not
// added.
const Matrix six{0, 3, 4, 2, 7, 5, 3, 0, 4, 6, 3, 8, 4, 4, 0, 5, 8, 6,
                 2, 6, 5, 0, 6, 4, 7, 3, 8, 6, 0, 9, 5, 8, 6, 4, 9, 0};

void expectGolden(const GoldenRun& run) {
    SCOPED_TRACE(run.name);
    const Outcome outcome = solve(run);
    // EXPECT rather than ASSERT, so one mismatch still lets the other two values and the remaining
    // runs be reported.
    EXPECT_EQ(outcome.tour, run.tour);
    EXPECT_EQ(outcome.lengthBits, run.lengthBits);
    EXPECT_EQ(outcome.nextSeed, run.nextSeed);
}

std::vector<GoldenRun> goldenRuns() {
    // The two directions cost 2 and 8, so reading the wrong cell shows: the recorded length
    // 0x4000000000000000 is 2.0.
    const Matrix pair{0, 2, 8, 0};
    // Shared by the rate and elite runs, so their records can be compared: rate NaN expects
    // exactly what rate 0 does, and the three elite runs expect one and the same result.
    const Matrix ten = euclidean(10, 3);
    return {
        {"one node",
         with([](Settings& s) { s.iterationCount = 3; }),
         1,
         Matrix{4.0},
         5489,
         {0},
         0x0ull,
         3032444839u},
        {"two nodes, asymmetric",
         with([](Settings& s) { s.antCount = 3; }),
         2,
         pair,
         77,
         {1, 0},
         0x4000000000000000ull,
         3295317060u},
        {"six nodes, the binding's cross-check",
         with([](Settings& s) {
             s.beta = 2.0;
             s.iterationCount = 20;
             s.antCount = 8;
             s.randomMoveRate = 0.05;
         }),
         6,
         six,
         12345,
         {4, 1, 0, 3, 5, 2},
         0x4032000000000000ull,
         3010035782u},
        {"symmetric, defaults",
         Settings{},
         12,
         euclidean(12, 1),
         1,
         {3, 1, 5, 7, 2, 4, 9, 6, 10, 0, 11, 8},
         0x409b631ac7991ae4ull,
         4022740096u},
        {"asymmetric",
         with([](Settings& s) { s.iterationCount = 25; }),
         9,
         asymmetric(9, 2),
         2,
         {6, 5, 8, 2, 1, 7, 4, 0, 3},
         0x4065200000000000ull,
         1054710973u},
        {"rate 0",
         with([](Settings& s) { s.randomMoveRate = 0.0; }),
         10,
         ten,
         3,
         {9, 7, 6, 0, 4, 2, 5, 3, 8, 1},
         0x40a0549e490ba242ull,
         2199140u},
        {"rate NaN",
         with([](Settings& s) { s.randomMoveRate = nan; }),
         10,
         ten,
         3,
         {9, 7, 6, 0, 4, 2, 5, 3, 8, 1},
         0x40a0549e490ba242ull,
         2199140u},
        {"rate negative",
         with([](Settings& s) { s.randomMoveRate = -0.5; }),
         10,
         ten,
         3,
         {0, 6, 9, 7, 4, 2, 5, 3, 8, 1},
         0x40a09ad3f4a3e9edull,
         907481449u},
        {"rate above 1",
         with([](Settings& s) { s.randomMoveRate = 1.5; }),
         10,
         ten,
         3,
         {7, 9, 6, 0, 4, 2, 5, 3, 1, 8},
         0x40a17e8cc5ad86ffull,
         907481449u},
        {"elite 0",
         with([](Settings& s) { s.eliteWeight = 0.0; }),
         10,
         ten,
         4,
         {9, 7, 6, 0, 4, 2, 5, 3, 8, 1},
         0x40a0549e490ba242ull,
         1444208915u},
        {"elite negative",
         with([](Settings& s) { s.eliteWeight = -1.0; }),
         10,
         ten,
         4,
         {9, 7, 6, 0, 4, 2, 5, 3, 8, 1},
         0x40a0549e490ba242ull,
         1444208915u},
        {"elite NaN",
         with([](Settings& s) { s.eliteWeight = nan; }),
         10,
         ten,
         4,
         {9, 7, 6, 0, 4, 2, 5, 3, 8, 1},
         0x40a0549e490ba242ull,
         1444208915u},
        {"zero, negative and NaN distances",
         Settings{},
         10,
         withOddCells(10, 5),
         6,
         {8, 3, 6, 5, 9, 2, 7, 4, 1, 0},
         0x40925216e509b70eull,
         734253629u},
        {"alpha 2, beta 1, slow evaporation",
         with([](Settings& s) {
             // trailPower answers only exponents 0 and 1 by itself; an exponent of 2 goes through
             // opaquePow.
             s.alpha = 2.0;
             s.beta = 1.0;
             s.trailPersistence = 0.9;
             s.initialPheromone = 0.1;
         }),
         15,
         euclidean(15, 7),
         8,
         {13, 8, 9, 7, 10, 3, 14, 1, 4, 12, 6, 2, 11, 0, 5},
         0x40a60803929ffc22ull,
         2702235555u},
        {"alpha -1",
         with([](Settings& s) { s.alpha = -1.0; }),
         8,
         euclidean(8, 9),
         10,
         {2, 0, 6, 3, 5, 7, 1, 4},
         0x409fe9c5959f65ecull,
         2939860722u},
        {"alpha 1.9 acts as 1",
         with([](Settings& s) { s.alpha = 1.9; }),
         12,
         euclidean(12, 1),
         1,
         {3, 1, 5, 7, 2, 4, 9, 6, 10, 0, 11, 8},
         0x409b631ac7991ae4ull,
         4022740096u},
        {"forty nodes",
         with([](Settings& s) { s.iterationCount = 15; }),
         40,
         euclidean(40, 11),
         -7,
         {22, 27, 0, 31, 38, 7,  24, 13, 19, 37, 17, 11, 23, 36, 34, 2, 39, 15, 14, 26,
          10, 20, 1, 18, 3,  29, 28, 33, 12, 8,  32, 6,  16, 30, 35, 4, 5,  25, 9,  21},
         0x40b2390eca6e05faull,
         88884346u},
    };
}

TEST(GoldenRunsTest, WholeResultIsReproducedBitForBit) {
    for (const GoldenRun& run : goldenRuns()) {
        expectGolden(run);
    }
}

// The one input on which the platforms' paths are known to differ. pow(x, 0) is 1 for every x in
// C, but glibc's pow gives a NaN for a signalling NaN, as IEEE 754 asks, and MinGW-w64's gives 1.
// Trails that start as a signalling NaN thus give every choice value NaN on Linux (each ant walks
// the nodes in order) and the heuristic's on Windows, for any alpha below 1. After the first
// update the trails are quiet NaNs, the same on both.
TEST(GoldenRunsTest, SignallingNanTrailsAtAlphaZeroGiveTheRuntimePowsPath) {
    // On the matrix six the two expected lengths are 4 + 2 + 3 + 3 + 8 = 20 and 3 + 4 + 5 + 6 + 9
    // = 27. The next seed is the same on both platforms.
    expectGolden({
        "signalling NaN trails, alpha 0", with([](Settings& s) {
            s.alpha = 0.0;
            // More iterations would add paths chosen from the quiet NaNs left by the update, on
            // which the platforms agree.
            s.iterationCount = 1;
            s.antCount = 5;
            // trailPower tests for NaN before its shortcut for exponent 0, so this value does
            // reach pow.
            s.initialPheromone = std::numeric_limits<double>::signaling_NaN();
        }),
            6, six, 7,
#if defined(__MINGW32__)
            {5, 3, 0, 1, 4, 2}, 0x4034000000000000ull,
#else
            {0, 1, 2, 3, 4, 5}, 0x403b000000000000ull,
#endif
            358664548u
    });
}

} // namespace
} // namespace kestro
