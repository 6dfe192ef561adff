// The whole solve through the public header: the starts' colonies and seeds, independence of the
// thread count, stops and time limits, the callbacks and the refusals.
#include <kestro/ant_colony.h>
#include <kestro/path_solver.h>

#include "distance_matrix.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace kestro {
namespace {

using namespace std::chrono_literals;

// cells is row-major with the step's origin as the row: cells[i * n + j] is the cost of going from
// i to j. It must hold n * n values, because solve receives only the pointer and n.
struct Matrix {
    std::int32_t n;
    std::vector<double> cells;
};

// Whole-number distances between random points of a 1000 x 1000 square, or random whole numbers
// in every cell when asymmetric.
Matrix randomMatrix(std::int32_t n, std::uint64_t seed, bool symmetric) {
    // The generator is written out here, so a seed does not depend on a library's distributions.
    // The product wraps modulo 2^64; the shift keeps the top 24 bits, and dividing by 2^24 gives a
    // value in [0, 1).
    std::uint64_t state = seed;
    const auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 40) / static_cast<double>(1 << 24);
    };
    std::vector<double> x(n), y(n);
    for (std::int32_t i = 0; i < n; i++) {
        // Two statements fix the order of the draws. The coordinates are drawn for asymmetric
        // matrices too, so their cells start from draw 2 * n of the sequence; skipping this loop
        // for them would change every such matrix.
        x[i] = 1000.0 * next();
        y[i] = 1000.0 * next();
    }
    Matrix matrix{n, std::vector<double>(static_cast<std::size_t>(n) * n, 0.0)};
    for (std::int32_t i = 0; i < n; i++) {
        for (std::int32_t j = 0; j < n; j++) {
            if (i != j) {
                // Rounding to whole numbers keeps the sums along a path exact, so the tests can
                // compare lengths with EXPECT_EQ and ties are real ties.
                matrix.cells[i * n + j] = symmetric
                                              ? std::nearbyint(std::hypot(x[i] - x[j], y[i] - y[j]))
                                              : std::nearbyint(1000.0 * next());
            }
        }
    }
    return matrix;
}

// Built once and const, so no test can change the matrix that another one solves.
const Matrix plane40 = randomMatrix(40, 7, true);
const Matrix asymmetric30 = randomMatrix(30, 11, false);

// Few iterations and ants keep each colony short, since many tests run dozens of starts and then
// run the same colonies again alone. Settings not named here keep their defaults.
SolveSettings quick(std::int32_t starts, std::int32_t threads) {
    SolveSettings settings;
    settings.colony.setIterationCount(15);
    settings.colony.setAntCount(6);
    settings.starts = starts;
    settings.threads = threads;
    return settings;
}

SolveSettings improving(std::int32_t starts, std::int32_t threads, std::int64_t kicks) {
    SolveSettings settings = quick(starts, threads);
    settings.improve = true;
    settings.kicks = kicks;
    return settings;
}

SolveResult solveOn(const Matrix& matrix, std::uint32_t seed, const SolveSettings& settings) {
    return solve(matrix.cells.data(), matrix.n, seed, settings);
}

// Measures the path on the caller's matrix, apart from the length that solve reports, so that the
// two can be checked against each other.
double measure(const Matrix& matrix, const std::vector<std::int32_t>& path) {
    return search::DistanceMatrix(matrix.cells.data(), matrix.n).measure(path.data());
}

// What AntColony alone gives for the seed on the caller's matrix: the colony reads the
// transpose.
StartOutcome loneColony(const SolveSettings& settings, const Matrix& matrix, std::uint32_t seed) {
    // The cost from i to j moves to row j, column i: {0, 3, 5, 0} for two nodes becomes {0, 5, 3,
    // 0}. On a symmetric matrix this changes nothing, so only an asymmetric one can show a mix-up.
    std::vector<double> transposed(matrix.cells.size());
    for (std::int32_t i = 0; i < matrix.n; i++) {
        for (std::int32_t j = 0; j < matrix.n; j++) {
            transposed[j * matrix.n + i] = matrix.cells[i * matrix.n + j];
        }
    }
    // A copy, so that setting the node count leaves the caller's settings alone. It and transposed
    // are declared before the colony and so outlive it.
    ColonyParameters parameters = settings.colony;
    parameters.setNodeCount(matrix.n);
    // The colony takes a signed seed: 0xFFFFFFFC is passed as -4, the same 32 bits.
    AntColony colony(&parameters, transposed.data(), static_cast<std::int32_t>(seed));
    const TourInfo best = colony.run();
    // start, improved, kicksDone and stopped stay at their defaults, which stand for an unimproved
    // start that ran to its end. A caller that compares the start number has to set it first.
    StartOutcome outcome;
    outcome.seed = seed;
    outcome.path = best.getNodes();
    outcome.length = best.getLength();
    outcome.colonyLength = best.getLength();
    outcome.nextSeed = colony.nextSeed();
    return outcome;
}

// Compares doubles exactly, with no tolerance, since a replay has to give the very same result.
// The checks are not fatal, so one failure still lets the other fields be reported.
void expectSameStart(const StartOutcome& expected, const StartOutcome& actual) {
    EXPECT_EQ(expected.start, actual.start);
    EXPECT_EQ(expected.seed, actual.seed);
    EXPECT_EQ(expected.colonyLength, actual.colonyLength);
    EXPECT_EQ(expected.path, actual.path);
    EXPECT_EQ(expected.length, actual.length);
    EXPECT_EQ(expected.nextSeed, actual.nextSeed);
    EXPECT_EQ(expected.improved, actual.improved);
    EXPECT_EQ(expected.kicksDone, actual.kicksDone);
    EXPECT_EQ(expected.stopped, actual.stopped);
}

// Covers what must not depend on the number of threads. coloniesAtOnce is left out because it
// follows from that number.
void expectSameResult(const SolveResult& expected, const SolveResult& actual) {
    expectSameStart(expected.best, actual.best);
    EXPECT_EQ(expected.startsRun, actual.startsRun);
    EXPECT_EQ(expected.firstSeed, actual.firstSeed);
    // Fatal, because the loop indexes both lists by the size of the first. It leaves this helper
    // only; the calling test goes on.
    ASSERT_EQ(expected.stoppedStarts.size(), actual.stoppedStarts.size());
    for (std::size_t k = 0; k < expected.stoppedStarts.size(); k++) {
        expectSameStart(expected.stoppedStarts[k], actual.stoppedStarts[k]);
    }
    EXPECT_EQ(expected.path, actual.path);
    EXPECT_EQ(expected.length, actual.length);
    EXPECT_EQ(expected.nextSeed, actual.nextSeed);
}

// Takes the path by value, so the sort leaves the caller's order alone. A repeated node, a missing
// one or a wrong size makes the sorted copy differ from 0 ... n - 1.
bool isPermutation(std::vector<std::int32_t> path, std::int32_t n) {
    std::vector<std::int32_t> nodes(n);
    std::iota(nodes.begin(), nodes.end(), 0);
    std::sort(path.begin(), path.end());
    return path == nodes;
}

// Each start's colony is the lone colony of its seed, seeds counting modulo 2^32, on a
// symmetric matrix and on an asymmetric one, which the colonies read transposed. The best is the
// shortest start, the lowest among equals.
TEST(Solve, EachStartsColonyIsTheLoneColonyOfItsSeed) {
    for (const Matrix* matrix : {&plane40, &asymmetric30}) {
        SolveSettings settings = quick(7, 3);
        std::vector<StartOutcome> ended;
        // Starts arrive in the order they end, which varies with three threads. The vector needs
        // no lock because the callbacks run one at a time on the calling thread.
        settings.onStartEnded = [&](const StartOutcome& start) { ended.push_back(start); };
        // Four below the wrap: starts 0 to 3 get 0xFFFFFFFC to 0xFFFFFFFF, and starts 4 to 6 get 0
        // to 2.
        const std::uint32_t firstSeed = 0xFFFFFFFCu;

        const SolveResult result = solveOn(*matrix, firstSeed, settings);

        ASSERT_EQ(7u, ended.size());
        // After the sort ended[k] is start k, provided each start was reported once;
        // expectSameStart checks that through the start number.
        std::sort(ended.begin(), ended.end(),
                  [](const StartOutcome& a, const StartOutcome& b) { return a.start < b.start; });
        const StartOutcome* best = &ended[0];
        for (std::int32_t k = 0; k < 7; k++) {
            StartOutcome lone = loneColony(settings, *matrix, firstSeed + k);
            lone.start = k;
            expectSameStart(lone, ended[k]);
            // Strictly shorter, so among equal lengths the earlier start stays the best.
            if (ended[k].length < best->length) {
                best = &ended[k];
            }
        }
        EXPECT_EQ(0u, ended[4].seed) << "0xFFFFFFFC + 4 wraps";
        expectSameStart(*best, result.best);
        EXPECT_EQ(best->path, result.path) << "no recombination without improvement";
        EXPECT_EQ(7, result.startsRun);
        EXPECT_EQ(firstSeed, result.firstSeed);
        EXPECT_EQ(best->nextSeed, result.nextSeed);
        // With 7 starts to run, the three threads are the limit.
        EXPECT_EQ(3, result.coloniesAtOnce);
    }
}

TEST(Solve, AmongEquallyShortPathsTheLowestStartWins) {
    // Each step costs 2, so any path over 7 nodes has 6 steps and length 12. All 24 starts tie,
    // and with 8 threads the first to end need not be start 0, so a winner picked by order of
    // arrival would show up here.
    const Matrix flat{7, std::vector<double>(49, 2.0)};

    const SolveResult result = solveOn(flat, 4000, quick(24, 8));

    EXPECT_EQ(0, result.best.start);
    EXPECT_EQ(12.0, result.best.length);
}

// Improved starts replay alone through improvePath from their colony's path, kicks and seed; the
// answer is the same on any number of threads, and the recombined path is a permutation never
// longer than the best start's, its length measured left to right.
TEST(Solve, ImprovedStartsReplayAloneAndTheAnswerDoesNotDependOnTheThreads) {
    for (const Matrix* matrix : {&plane40, &asymmetric30}) {
        // One thread gives the reference answer that the runs on 3 and 8 threads are compared
        // with.
        SolveSettings settings = improving(12, 1, 250);
        std::vector<StartOutcome> ended;
        settings.onStartEnded = [&](const StartOutcome& start) { ended.push_back(start); };

        const SolveResult alone = solveOn(*matrix, 4000, settings);

        ASSERT_EQ(12u, ended.size());
        for (const StartOutcome& start : ended) {
            // improvePath works in place: it begins with the colony's path and leaves the improved
            // one in the same vector, which is then compared with the start's.
            std::vector<std::int32_t> path = loneColony(settings, *matrix, start.seed).path;
            const ImproveOutcome replay =
                improvePath(matrix->cells.data(), matrix->n, path.data(), 250, start.seed);
            EXPECT_TRUE(start.improved);
            EXPECT_EQ(replay.kicksDone, start.kicksDone);
            EXPECT_EQ(replay.length, start.length);
            EXPECT_EQ(path, start.path);
        }
        EXPECT_TRUE(isPermutation(alone.path, matrix->n));
        EXPECT_LE(alone.length, alone.best.length);
        EXPECT_EQ(measure(*matrix, alone.path), alone.length);
        for (const std::int32_t threads : {3, 8}) {
            // Fresh settings without the onStartEnded callback, so these runs add nothing to
            // ended.
            SolveSettings onThreads = improving(12, threads, 250);
            expectSameResult(alone, solveOn(*matrix, 4000, onThreads));
        }
    }
}

// Real distances between points of a 1000 x 1000 square, whose sums round: on these, the
// reordering of one start's pieces once took moves of a rounding error's gain back and forth
// without end.
TEST(Solve, TheDescentsEndOnRealDistances) {
    // The top 53 bits, scaled by 2^-53, fill a double's whole precision, and the distances below
    // are not rounded. Whole-number distances would add up exactly and could not bring out the
    // rounding this test is about.
    std::uint64_t state = 20240601;
    const auto coordinate = [&state] {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return static_cast<double>((z ^ (z >> 31)) >> 11) * 0x1p-53 * 1000.0;
    };
    const std::int32_t n = 200;
    std::vector<double> x(n), y(n);
    for (std::int32_t i = 0; i < n; i++) {
        x[i] = coordinate();
        y[i] = coordinate();
    }
    Matrix matrix{n, std::vector<double>(static_cast<std::size_t>(n) * n)};
    for (std::int32_t i = 0; i < n; i++) {
        for (std::int32_t j = 0; j < n; j++) {
            const double dx = x[i] - x[j];
            const double dy = y[i] - y[j];
            matrix.cells[i * n + j] = std::sqrt(dx * dx + dy * dy);
        }
    }
    // The colony and the kicks keep their defaults here, unlike in quick. A descent that does not
    // end shows as a test that hangs, not as a failed check.
    SolveSettings settings;
    settings.starts = 8;
    settings.threads = 8;
    settings.improve = true;

    const SolveResult result = solveOn(matrix, 5489, settings);

    EXPECT_EQ(8, result.startsRun);
    EXPECT_TRUE(isPermutation(result.path, n));
}

// A stop before the call, or a zero time limit, runs start 0 alone, and it hands in its colony's
// path unimproved.
TEST(Solve, AStopBeforeTheCallOrAZeroLimitRunsStartZeroAlone) {
    StopToken stopped;
    stopped.requestStop();
    // Three ways to be stopped from the outset: a token already set, no time at all, and a poll
    // that says stop whenever it is asked.
    std::vector<std::function<void(SolveSettings&)>> stops = {
        [&](SolveSettings& settings) { settings.stopToken = &stopped; },
        [](SolveSettings& settings) { settings.timeLimit = 0ns; },
        [](SolveSettings& settings) { settings.pollStop = [] { return true; }; },
    };
    for (const auto& stop : stops) {
        // 50 starts and 8 threads are asked for, so a result of one start can come only from the
        // stop.
        SolveSettings settings = improving(50, 8, 1000);
        stop(settings);

        const SolveResult result = solveOn(plane40, 4000, settings);

        EXPECT_EQ(1, result.startsRun);
        // The lone colony runs all its iterations, so equality here also means that the stop did
        // not cut start 0's colony short.
        const StartOutcome colony = loneColony(settings, plane40, 4000);
        EXPECT_EQ(colony.path, result.path);
        EXPECT_EQ(colony.length, result.length);
        EXPECT_FALSE(result.best.improved);
        EXPECT_TRUE(result.best.stopped);
        EXPECT_EQ(0, result.best.kicksDone);
        // Fatal, because the next line reads the first element.
        ASSERT_EQ(1u, result.stoppedStarts.size());
        EXPECT_EQ(0, result.stoppedStarts[0].start);
    }
}

// Kicks without end stop at a stop token set from another thread, at pollStop or at the time
// limit, and each stopped start replays alone from its seed and kick count.
// The token and pollStop stop the run once a start is kicking, whatever the machine's speed
// (under valgrind a colony takes seconds, and a thread may wait long for its turn); the other
// start may then still be in its colony, whose path it hands in as it is.
TEST(Solve, EndlessKicksStopAndEachStoppedStartReplaysAlone) {
    const Matrix plane = randomMatrix(60, 3, true);
    StopToken token;
    std::atomic<bool> kicking{false};
    // The token's case has to stay first: the stopper thread sets the token in every round and
    // nothing resets it, so a later round using it would be stopped before its first kick.
    const std::vector<std::function<void(SolveSettings&)>> stops = {
        [&](SolveSettings& settings) { settings.stopToken = &token; },
        [&](SolveSettings& settings) { settings.pollStop = [&] { return kicking.load(); }; },
        [](SolveSettings& settings) { settings.timeLimit = 300ms; },
    };
    for (const auto& stop : stops) {
        // With the largest 64-bit count of kicks, a run can end in practice only through its stop.
        SolveSettings settings = improving(2, 2, std::numeric_limits<std::int64_t>::max());
        stop(settings);
        // Has to be reset before each run. Left true from the round before, it would make pollStop
        // stop the run at once and the stopper set the token too early.
        kicking = false;
        settings.onProgress = [&](const SolveProgress& view) {
            for (const StartProgress& start : view.running) {
                if (!start.inColony && start.kicksDone > 0) {
                    kicking = true;
                }
            }
        };
        // Waits for a kick to be seen before it sets the token, so the stop comes from another
        // thread while solve is running. kicking is atomic because this thread reads what the
        // progress callback writes.
        std::thread stopper([&] {
            while (!kicking) {
                std::this_thread::sleep_for(10ms);
            }
            token.requestStop();
        });

        const SolveResult result = solveOn(plane, 4000, settings);
        // Releases the stopper if the time limit ended the run before any view showed a kick;
        // otherwise join would wait forever.
        kicking = true;
        stopper.join();

        ASSERT_FALSE(result.stoppedStarts.empty());
        for (const StartOutcome& start : result.stoppedStarts) {
            EXPECT_TRUE(start.stopped);
            std::vector<std::int32_t> path = loneColony(settings, plane, start.seed).path;
            // The replay gets the number of kicks the start had done, not the endless count, so it
            // has to reach its end without being stopped. A start that was not improved skips
            // this, and its path is compared with the colony's directly.
            if (start.improved) {
                const ImproveOutcome replay = improvePath(plane.cells.data(), plane.n,
                                                          path.data(), start.kicksDone, start.seed);
                EXPECT_FALSE(replay.stopped);
                EXPECT_EQ(replay.length, start.length);
            }
            EXPECT_EQ(path, start.path);
        }
        EXPECT_EQ(result.best.path, result.path) << "no recombination after a stop";
    }
}

TEST(Solve, CallbacksRunOnTheCallingThreadOneAtATimeAndViewsNeverGoBack) {
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> inside{0};
    bool elsewhere = false;
    bool overlapping = false;
    // fetch_add returns the count before the addition, so anything but 0 means that another
    // callback has entered and not yet left. Each callback pairs this with inside-- before it
    // returns.
    const auto enter = [&] {
        elsewhere |= std::this_thread::get_id() != caller;
        overlapping |= inside.fetch_add(1) != 0;
    };
    std::vector<SolveProgress> views;
    std::vector<std::int32_t> ended;
    SolveSettings settings = improving(30, 8, 20);
    settings.onProgress = [&](const SolveProgress& view) {
        enter();
        views.push_back(view);
        inside--;
    };
    settings.onStartEnded = [&](const StartOutcome& start) {
        enter();
        ended.push_back(start.start);
        // Stays inside the callback for a while, so that another one running at the same time
        // would be caught.
        std::this_thread::sleep_for(1ms);
        inside--;
    };
    settings.pollStop = [&] {
        enter();
        inside--;
        return false;
    };

    const SolveResult result = solveOn(plane40, 4000, settings);

    EXPECT_FALSE(elsewhere);
    EXPECT_FALSE(overlapping);
    // Starts may end in any order, but sorted they must be 0 to 29, each reported once.
    std::sort(ended.begin(), ended.end());
    std::vector<std::int32_t> all(30);
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(all, ended);
    ASSERT_FALSE(views.empty());
    for (std::size_t k = 1; k < views.size(); k++) {
        EXPECT_GE(views[k].elapsed, views[k - 1].elapsed);
        EXPECT_GE(views[k].startsBegun, views[k - 1].startsBegun);
        EXPECT_GE(views[k].startsEnded, views[k - 1].startsEnded);
        // No best length exists until a start has one. Once a view has shown it, later views must
        // have it too, and it may only fall or stay.
        if (views[k - 1].bestLength) {
            EXPECT_LE(*views[k].bestLength, *views[k - 1].bestLength);
        }
    }
    // The last view has to describe the finished run, with nothing running and all 30 starts
    // counted.
    const SolveProgress& last = views.back();
    EXPECT_TRUE(last.running.empty());
    EXPECT_EQ(30, last.startsEnded);
    EXPECT_EQ(8, last.threads);
    EXPECT_EQ(20, last.kicksPerStart);
    // Compared with the best start's length, not result.length, which recombination may have made
    // shorter.
    EXPECT_EQ(result.best.length, *last.bestLength);
}

// A callback's exception stops the run and reaches the caller; of the starts' callbacks, the
// lowest failed start's. A start's thread waits for its callback, so on one thread no start
// begins after the failed one.
TEST(Solve, ACallbacksExceptionReachesTheCaller) {
    for (const std::int32_t threads : {1, 8}) {
        SolveSettings settings = quick(20, threads);
        std::vector<std::int32_t> heard;
        settings.onStartEnded = [&heard](const StartOutcome& start) {
            heard.push_back(start.start);
            // Start 3 and those after it all throw, so on 8 threads several may fail in one run,
            // and the caller must still get start 3's exception.
            if (start.start >= 3) {
                throw std::runtime_error("start " + std::to_string(start.start));
            }
        };
        try {
            solveOn(plane40, 4000, settings);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ("start 3", error.what());
        }
        if (threads == 1) {
            // Only one thread fixes the order of the calls; on 8, later starts may be heard before
            // or after start 3.
            EXPECT_EQ((std::vector<std::int32_t>{0, 1, 2, 3}), heard);
        }
    }
    SolveSettings settings = quick(4, 2);
    settings.onProgress = [](const SolveProgress&) { throw std::logic_error("view"); };
    EXPECT_THROW(solveOn(plane40, 4000, settings), std::logic_error);
    // Fresh settings drop the throwing onProgress, so that only pollStop can fail in the next run.
    settings = quick(4, 2);
    // The return type is spelled out because a body that only throws would be deduced as void,
    // which does not fit a poll that returns bool.
    settings.pollStop = []() -> bool { throw std::domain_error("poll"); };
    EXPECT_THROW(solveOn(plane40, 4000, settings), std::domain_error);
}

TEST(Solve, OneNodeAndTwoNodesSolve) {
    const Matrix one{1, {0.0}};
    // Going from 0 to 1 costs 3 and back costs 5, so {0, 1} is the shorter path. Reading the
    // matrix transposed would give {1, 0} instead.
    const Matrix two{2, {0.0, 3.0, 5.0, 0.0}};

    const SolveResult single = solveOn(one, 1, improving(3, 2, 10));
    const SolveResult pair = solveOn(two, 1, improving(3, 2, 10));

    EXPECT_EQ(std::vector<std::int32_t>{0}, single.path);
    EXPECT_EQ((std::vector<std::int32_t>{0, 1}), pair.path);
    EXPECT_EQ(3.0, pair.length);
}

// message is the whole text expected from what(), so rewording an error means changing its entry
// here.
struct Refusal {
    const char* message;
    std::function<void()> call;
};

TEST(Solve, RefusalsSayWhy) {
    const double* cells = plane40.cells.data();
    // Starts from settings that solve accepts and changes one thing, so the refusal can be put
    // down to that change. The returned callable holds copies of cells and change, and so stays
    // valid after solveWith returns.
    const auto solveWith = [cells](std::function<void(SolveSettings&)> change) {
        return [cells, change] {
            SolveSettings settings = quick(2, 2);
            change(settings);
            solve(cells, 40, 0, settings);
        };
    };
    std::vector<std::int32_t> outOfRange{0, 1, 5};
    std::vector<std::int32_t> twice{2, 0, 2};
    std::vector<std::int32_t> path{0, 1, 2};
    // Each step between two nodes is infinite, so no path has a finite length. The arguments
    // themselves are acceptable; this refusal is about what the search found.
    const Matrix unreachable{
        3, {0.0, INFINITY, INFINITY, INFINITY, 0.0, INFINITY, INFINITY, INFINITY, 0.0}};
    const std::vector<Refusal> refusals = {
        {"starts must be at least 1, got 0", solveWith([](SolveSettings& s) { s.starts = 0; })},
        {"threads must be at least 1, got -2", solveWith([](SolveSettings& s) { s.threads = -2; })},
        {"kicks must not be negative, got -1", solveWith([](SolveSettings& s) { s.kicks = -1; })},
        {"timeLimit must not be negative, got -1 ns",
         solveWith([](SolveSettings& s) { s.timeLimit = -1ns; })},
        {"antCount must not be negative, got -1",
         solveWith([](SolveSettings& s) { s.colony.setAntCount(-1); })},
        {"iterationCount must be at least 1 when tour.length > 1, got 0",
         solveWith([](SolveSettings& s) { s.colony.setIterationCount(0); })},
        {"antCount must be at least 1 when tour.length > 1, got 0",
         solveWith([](SolveSettings& s) { s.colony.setAntCount(0); })},
        {"nodeCount must be at least 1, got 0", [cells] { solve(cells, 0, 0, quick(1, 1)); }},
        {"distances must not be null", [] { solve(nullptr, 3, 0, quick(1, 1)); }},
        {"no finite path was found: every path length measured was NaN, infinite or "
         "Double.MAX_VALUE",
         [&] { solveOn(unreachable, 0, quick(3, 2)); }},
        {"tour must hold each node 0 ... 2 once, got 5 at tour[2]",
         [&] { improvePath(cells, 3, outOfRange.data(), 0, 0); }},
        {"tour must hold each node 0 ... 2 once, got 2 at tour[0] and tour[2]",
         [&] { improvePath(cells, 3, twice.data(), 0, 0); }},
        {"kicks must not be negative, got -3", [&] { improvePath(cells, 3, path.data(), -3, 0); }},
        {"path must not be null", [&] { improvePath(cells, 3, nullptr, 0, 0); }},
        {"nodeCount must be at least 1, got -1", [&] { lowerBound(cells, -1); }},
        {"threads must be at least 1, got 0",
         [] {
             SolveSettings settings = quick(1, 0);
             coloniesAtOnce(5, settings);
         }},
    };
    for (const Refusal& refusal : refusals) {
        try {
            refusal.call();
            // Reached only when the call returns. An exception of a type other than
            // invalid_argument leaves the loop and fails the test as a whole.
            ADD_FAILURE() << "accepted: " << refusal.message;
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(std::string(refusal.message), error.what());
        }
    }
    // twice was handed to improvePath as a writable path, and it must still hold its repeated
    // node.
    EXPECT_EQ((std::vector<std::int32_t>{2, 0, 2}), twice) << "a refused path is not written";
}

// With the whole memory of the machine kept back for the caller, not one colony of 3000 nodes
// fits, counting the transposed copy that a matrix not given may need; a small matrix is not
// checked at all.
TEST(Solve, TooLittleMemoryRefusesNamingTheLimit) {
    SolveSettings settings = quick(8, 8);
    // 2^62 bytes is far more than a machine's memory, so nothing is left for a colony whatever
    // computer runs the test.
    settings.reservedBytes = std::uint64_t{1} << 62;
    // The same reserve does not hold back 40 nodes: 8 starts on 8 threads still give 8 colonies at
    // once.
    EXPECT_EQ(8, coloniesAtOnce(40, settings));
    try {
        coloniesAtOnce(3000, settings);
#if defined(__linux__)
        // Only on Linux does a normal return count as a failure; elsewhere the call may either
        // return or throw.
        ADD_FAILURE() << "a colony fits beside 2^62 bytes";
#endif
    } catch (const InsufficientMemory& error) {
        // rfind with position 0 can match only at the start of the text, so 0 means that the
        // message begins with these words; what follows them is left open. The 6 ants come from
        // quick. For scale, one 3000 x 3000 matrix of doubles takes 72,000,000 bytes, about 69
        // MiB.
        EXPECT_EQ(0, std::string(error.what())
                         .rfind("not enough native memory for one colony of 3000 nodes and 6 "
                                "ants: it needs about 177 MiB, and this process can use 0 MiB",
                                0))
            << error.what();
    }
}

} // namespace
} // namespace kestro
