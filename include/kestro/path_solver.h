#pragma once

#include "colony_parameters.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace kestro {

// The whole solve of an open path: colony runs from several seeds on several threads, each
// path shortened by a Lin–Kernighan search with kicks, and the best starts' paths recombined.
//
// Matrices here are read row = from: with n nodes, distances holds n * n doubles row-major and
// the step from node a to node b costs distances[a * n + b]. A path's length is the sum of its
// n - 1 steps in path order, left to right, from 0.0. (AntColony reads its matrix the other way
// round; solve hands its colonies the transpose of an asymmetric matrix, so each colony gives
// exactly the path that the JNI entry findBestTour gives for its seed.)
//
// Equal arguments give equal results, bit for bit, on every platform and for every thread count:
// only a time limit or a stop request makes a result depend on timing, and then the result says
// which starts ran and how many kicks each stopped start made, which replay it exactly.

// The nodes an open path must start and end at (0-based), either or both; empty ends are free.
// The path then runs from first to last, for an asymmetric matrix in that direction, and its
// length is still the left-to-right sum of its steps. first and last must lie in 0 ... n - 1 and
// differ unless n is 1.
struct PathEnds {
    std::optional<std::int32_t> first;
    std::optional<std::int32_t> last;
};

// A request to stop a running solve, set from any thread. A stopped solve returns the best path
// found so far, as a time limit does.
class StopToken {
  public:
    void requestStop() { stop.store(true, std::memory_order_relaxed); }
    bool stopRequested() const { return stop.load(std::memory_order_relaxed); }
    // The flag itself, for a search that polls it between kicks without a call.
    const std::atomic<bool>& flag() const { return stop; }

  private:
    std::atomic<bool> stop{false};
};

// What one start found. Start k runs its colony with the seed firstSeed + k (modulo 2^32) and,
// when the solve improves its paths, searches the colony's path with kicksDone kicks seeded by
// the same seed; improvePath with that path, kick count and seed gives path again.
struct StartOutcome {
    std::int32_t start = 0;
    std::uint32_t seed = 0;
    // The length of the colony's path, with its fixed nodes moved to the ends when the ends are
    // fixed.
    double colonyLength = 0.0;
    // The start's path, n nodes: the improved one when the solve improves, else the colony's.
    std::vector<std::int32_t> path;
    double length = 0.0;
    // The colony's next seed, as findBestTour leaves it in the Java object's seed.
    std::uint32_t nextSeed = 0;
    // Whether the local search ran: false without improvement, and for a start whose colony
    // returned after a time limit or a stop, which hands in the colony's path as it is.
    bool improved = false;
    // The kicks made after the first local search.
    std::int64_t kicksDone = 0;
    // Whether a time limit or a stop ended the start before all of its kicks were made, or
    // before its local search began.
    bool stopped = false;
};

// Where one running start stands.
struct StartProgress {
    std::int32_t start = 0;
    std::uint32_t seed = 0;
    // Whether the start is still in its colony; otherwise its path is being improved.
    bool inColony = true;
    std::chrono::nanoseconds running{0};
    // NaN while in the colony.
    double colonyLength = 0.0;
    std::int64_t kicksDone = 0;
    // The start's best length so far: NaN while in the colony, the colony's length during the
    // first local search.
    double bestLength = 0.0;
};

// A view of a running solve, for onProgress.
struct SolveProgress {
    std::chrono::nanoseconds elapsed{0};
    // Empty without a time limit; zero once it has passed.
    std::optional<std::chrono::nanoseconds> timeLeft;
    std::int32_t starts = 0;
    // Starts 0 ... startsBegun - 1 have begun, startsEnded of them have ended.
    std::int32_t startsBegun = 0;
    std::int32_t startsEnded = 0;
    std::int32_t threads = 0;
    // 0 without kicks, INT64_MAX for kicks until the time limit or a stop.
    std::int64_t kicksPerStart = 0;
    // The shortest path so far, of ended starts and of those being improved; empty until the
    // first colony has returned.
    std::optional<double> bestLength;
    // The running starts, in start order.
    std::vector<StartProgress> running;
};

// What solve returns.
struct SolveResult {
    // The start with the shortest path; among equally short ones the lowest start. A NaN
    // length ranks after every other.
    StartOutcome best;
    std::int32_t startsRun = 0;
    std::uint32_t firstSeed = 0;
    // The starts that a time limit or a stop cut short, in start order.
    std::vector<StartOutcome> stoppedStarts;
    // The shortest path found: when the starts improve their paths and more than one ran, the
    // best starts' paths recombined, never longer than best.path; otherwise best.path.
    std::vector<std::int32_t> path;
    double length = 0.0;
    // best.nextSeed.
    std::uint32_t nextSeed = 0;
    // The lower bound on every path's length, when asked for.
    std::optional<double> lowerBound;
    // How many colonies ran at once: the threads asked for, or fewer where memory holds fewer.
    std::int32_t coloniesAtOnce = 0;
};

// The settings of a solve. Callbacks run on the thread that called solve, one at a time, never
// on a worker thread; the start that a call tells of waits for it to return, as if it ran on the
// start's own thread, so a slow callback slows the starts. An exception thrown by one stops the
// run and reaches the caller of solve once the running starts have ended (from onStartEnded it
// counts as that start's failure).
struct SolveSettings {
    // The colony's settings; its node count is ignored (solve sets it).
    ColonyParameters colony;
    // The number of starts, at least 1.
    std::int32_t starts = 1;
    // The threads to run them on, at least 1; no more than starts are started.
    std::int32_t threads = 1;
    // Whether each start's path is shortened by the local search.
    bool improve = false;
    // The kicks after each start's first local search; INT64_MAX goes on until the time limit
    // or a stop. Not negative.
    std::int64_t kicks = 0;
    // The time after which the solve ends with the best path so far. At the limit, starts being
    // improved stop before their next kick and no further start begins; start 0 always runs,
    // and a colony, once begun, runs to its end.
    std::optional<std::chrono::nanoseconds> timeLimit;
    // Whether to compute lowerBound into the result.
    bool lowerBound = false;
    // The fixed ends of every path: each colony's path is made to start and end there (the fixed
    // nodes moved to the ends, the others kept in order) before it is improved, the bound is the
    // bound of the paths with these ends. The colonies themselves do not change.
    PathEnds ends;
    // Memory the caller keeps for itself beyond what the process holds now (a JVM's heap that
    // may still grow), taken off the room that colonies may use in physical memory and under the
    // control group's limit (the address space already holds what is reserved, used or not).
    std::uint64_t reservedBytes = 0;
    // Stops the solve when set; may be null.
    const StopToken* stopToken = nullptr;
    // Polled on the calling thread about every 10 ms; true stops the solve.
    std::function<bool()> pollStop;
    // Told where the run stands when a start begins, when its colony returns, when it ends and
    // about once a second in between.
    std::function<void(const SolveProgress&)> onProgress;
    // Told of every ended start, once, in the order the starts end.
    std::function<void(const StartOutcome&)> onStartEnded;
};

// Refused because the memory that a solve needs is not there: what() names the limit that is
// short (physical memory, the control group's limit or the address-space limit).
class InsufficientMemory : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Runs the starts on an n x n matrix (row = from) and returns the best start, with the
// recombined path of improving starts. Throws std::invalid_argument for settings, counts or ends
// that cannot run (the messages are those of findBestTour), InsufficientMemory when not even one
// colony fits, and rethrows a callback's exception.
SolveResult solve(const double* distances, std::int32_t nodeCount, std::uint32_t seed,
                  const SolveSettings& settings);

// How many colonies solve would run at once on nodeCount nodes with these settings, given the
// memory the process can use now: the threads asked for (no more than the starts), or fewer when
// that many colonies and the solve's shared matrices would not fit. Each colony takes about
// 12.25 n^2 bytes; the solve shares one transposed copy of an asymmetric matrix among them (8 n^2
// bytes), counted unless distances is given and equals its transpose. Throws InsufficientMemory,
// naming the limit that is short, when not even one fits, and std::invalid_argument for fewer
// than one node, start or thread.
std::int32_t coloniesAtOnce(std::int32_t nodeCount, const SolveSettings& settings,
                            const double* distances = nullptr);

// How one improvement ended.
struct ImproveOutcome {
    // The length of the path left, measured left to right.
    double length = 0.0;
    std::int64_t kicksDone = 0;
    // Whether the stop token ended the kicks before all were made.
    bool stopped = false;
};

// Rewrites path (n nodes, each of 0 ... n - 1 once, first node first) into a local optimum of
// the search, then kicks it kicks times seeded by seed: each kick a double bridge among near
// places of the path followed by the search around it, kept when strictly shorter. Once n kicks
// in a row (at least 100) find nothing shorter, the kicks go to trials: the best path kicked in
// n / 100 places at once, kicked on its own until its kicks stall, and merged with the best path
// (the perturbation and every kick of a trial count as kicks). The result is
// never longer than the path handed in (a NaN length ranks after every other). The stop token,
// polled before every kick, may end the kicks early; the first local search always runs to its
// end. Throws std::invalid_argument for a path that is not a permutation of 0 ... n - 1 or a
// negative kick count.
ImproveOutcome improvePath(const double* distances, std::int32_t nodeCount, std::int32_t* path,
                           std::int64_t kicks, std::uint64_t seed,
                           const StopToken* stopToken = nullptr);

// improvePath for the paths with the given ends: path is first made to start and end there (the
// fixed nodes moved to the ends, the others kept in order), then searched without moving them;
// the result is never longer than that rearranged path. Also throws std::invalid_argument for
// ends out of range, or the same node at both ends of more than one node.
ImproveOutcome improvePath(const double* distances, std::int32_t nodeCount, std::int32_t* path,
                           std::int64_t kicks, std::uint64_t seed, const PathEnds& ends,
                           const StopToken* stopToken = nullptr);

// A lower bound on the length of every open path through the matrix whose steps are all
// numbers, from Held–Karp ascents of minimum 1-trees; rounded up to a whole number when every
// cell is one small enough for every path's sum to be exact. Negative infinity when a cell is
// below -2^900.
double lowerBound(const double* distances, std::int32_t nodeCount);

// The lower bound on the open paths with the given ends; throws std::invalid_argument for ends
// that improvePath refuses.
double lowerBound(const double* distances, std::int32_t nodeCount, const PathEnds& ends);

} // namespace kestro
