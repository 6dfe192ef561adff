/*
 * Checks the caller's arguments, then hands the work to the search classes. A solve validates
 * first, then sizes the number of colonies against memory, and only then builds the colony matrix
 * and runs the starts, so a shortage shows before that work begins. The sizing can also be asked
 * for without solving, through the same helpers. Improving a given path and bounding the length
 * from below skip the sizing. Refused arguments throw std::invalid_argument, too little memory
 * InsufficientMemory.
 */
#include <kestro/path_solver.h>

#include "colony_footprint.h"
#include "colony_refusal.h"
#include "colony_matrix.h"
#include "distance_matrix.h"
#include "lower_bound.h"
#include "memory_limits.h"
#include "multi_start_run.h"
#include "path_improver.h"
#include "search_monitor.h"
#include "search_space.h"
#include "start_work.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace kestro {

namespace {

using search::ColonyMatrix;
using search::MemoryLimits;

// Colonies smaller than this in all are not checked: too small for the check to matter.
constexpr double uncheckedBytes = 64.0 * 1048576.0;

void refuse(const std::string& message) {
    throw std::invalid_argument(message);
}

void checkMatrix(const double* distances, std::int32_t nodeCount) {
    if (distances == nullptr) {
        refuse("distances must not be null");
    }
    if (nodeCount < 1) {
        refuse("nodeCount must be at least 1, got " + std::to_string(nodeCount));
    }
}

void checkKicks(std::int64_t kicks) {
    if (kicks < 0) {
        refuse("kicks must not be negative, got " + std::to_string(kicks));
    }
}

// Ensures at least one start and one thread, so the smaller of the two in coloniesThatFit is at
// least 1. A time limit of zero passes, and an unset one is not looked at.
void checkRun(const SolveSettings& settings) {
    if (settings.starts < 1) {
        refuse("starts must be at least 1, got " + std::to_string(settings.starts));
    }
    if (settings.threads < 1) {
        refuse("threads must be at least 1, got " + std::to_string(settings.threads));
    }
    checkKicks(settings.kicks);
    if (settings.timeLimit && settings.timeLimit->count() < 0) {
        refuse("timeLimit must not be negative, got " +
               std::to_string(settings.timeLimit->count()) + " ns");
    }
}

// The colonies' refusals, as findBestTour words them.
void checkCounts(const ColonyParameters& colony, std::int32_t nodeCount) {
    char message[200];
    if (describeCountsRefusal(colony, nodeCount, message, sizeof message)) {
        refuse(message);
    }
}

// How many colonies run at once: as many as asked for when they fit with sharedBytes, the
// matrices the solve allocates once, into the memory this process can use; else as many as fit.
std::int32_t coloniesThatFit(std::int32_t nodeCount, const SolveSettings& settings,
                             double sharedBytes) {
    // A colony beyond the number of starts would have nothing to run: 8 threads and 3 starts give
    // 3.
    const std::int32_t wanted = std::min(settings.threads, settings.starts);
    const std::int32_t antCount = settings.colony.getAntCount();
    const double colony = colonyFootprintBytes(nodeCount, antCount);
    // Below the threshold the memory limits are not read and reservedBytes plays no part. Four
    // colonies of 10 MiB with 20 MiB shared come to 60 MiB and return at once; a fifth makes 70
    // MiB and goes on to the limits.
    if (colony * wanted + sharedBytes < uncheckedBytes) {
        return wanted;
    }
    const MemoryLimits limits = MemoryLimits::read("/", settings.reservedBytes);
    const std::int64_t fit = limits.coloniesThatFit(colony, sharedBytes);
    // Not even one colony fits: this throws rather than return 0, so callers get at least 1.
    if (fit < 1) {
        throw InsufficientMemory(limits.shortage(nodeCount, antCount, colony, sharedBytes));
    }
    // The minimum is at most wanted, so the cast loses nothing however large fit is.
    return static_cast<std::int32_t>(std::min<std::int64_t>(wanted, fit));
}

double sharedBytesOf(std::int32_t nodeCount, bool transposeIdentical) {
    return transposeIdentical ? 0.0 : ColonyMatrix::copyBytes(nodeCount);
}

} // namespace

SolveResult solve(const double* distances, std::int32_t nodeCount, std::uint32_t seed,
                  const SolveSettings& settings) {
    checkMatrix(distances, nodeCount);
    checkRun(settings);
    ColonyParameters parameters = settings.colony;
    parameters.setNodeCount(nodeCount);
    checkCounts(parameters, nodeCount);
    const search::FixedEnds ends(settings.ends, nodeCount);
    // Found once and used twice: the sizing and the ColonyMatrix must agree on it, or the memory
    // counted would not be the memory taken.
    const bool transposeIdentical = ColonyMatrix::isTransposeIdentical(distances, nodeCount);
    const std::int32_t colonies =
        coloniesThatFit(nodeCount, settings, sharedBytesOf(nodeCount, transposeIdentical));

    const ColonyMatrix colonyMatrix(distances, nodeCount, transposeIdentical);
    // The work is built from colonyMatrix and the run from the work. Locals are destroyed in
    // reverse order, so keep these declarations in this order.
    search::StartWork work(parameters, colonyMatrix, search::DistanceMatrix(distances, nodeCount),
                           settings.improve, settings.kicks, ends);
    search::MultiStartRun run(work, settings, seed);
    run.runStarts(colonies);
    SolveResult result = run.result();
    result.coloniesAtOnce = colonies;
    if (settings.lowerBound) {
        result.lowerBound = search::LowerBound::of(distances, nodeCount, ends);
    }
    return result;
}

std::int32_t coloniesAtOnce(std::int32_t nodeCount, const SolveSettings& settings,
                            const double* distances) {
    if (nodeCount < 1) {
        refuse("nodeCount must be at least 1, got " + std::to_string(nodeCount));
    }
    checkRun(settings);
    // Null distances are allowed here: the matrix then counts as different from its transpose, and
    // the sizing includes the copy.
    const bool transposeIdentical =
        distances != nullptr && ColonyMatrix::isTransposeIdentical(distances, nodeCount);
    return coloniesThatFit(nodeCount, settings, sharedBytesOf(nodeCount, transposeIdentical));
}

ImproveOutcome improvePath(const double* distances, std::int32_t nodeCount, std::int32_t* path,
                           std::int64_t kicks, std::uint64_t seed, const StopToken* stopToken) {
    return improvePath(distances, nodeCount, path, kicks, seed, PathEnds{}, stopToken);
}

ImproveOutcome improvePath(const double* distances, std::int32_t nodeCount, std::int32_t* path,
                           std::int64_t kicks, std::uint64_t seed, const PathEnds& ends,
                           const StopToken* stopToken) {
    checkMatrix(distances, nodeCount);
    if (path == nullptr) {
        refuse("path must not be null");
    }
    checkKicks(kicks);
    // Comes after the checks of path and nodeCount, which it needs, and before the search uses the
    // entries as node numbers.
    search::PathImprover::checkPermutation(path, nodeCount);
    const search::SearchSpace space(search::DistanceMatrix(distances, nodeCount),
                                    search::FixedEnds(ends, nodeCount));
    // With no deadline and no report, only the token can stop the search before its kicks are
    // done. The monitor keeps a pointer to the token's flag, so the token must live until the call
    // returns.
    search::SearchMonitor monitor(stopToken != nullptr ? &stopToken->flag() : nullptr, nullptr,
                                  nullptr);
    const search::SearchOutcome outcome =
        search::PathImprover::improve(space, path, kicks, seed, monitor);
    return {outcome.length, outcome.kicksDone, outcome.stopped};
}

double lowerBound(const double* distances, std::int32_t nodeCount) {
    return lowerBound(distances, nodeCount, PathEnds{});
}

double lowerBound(const double* distances, std::int32_t nodeCount, const PathEnds& ends) {
    checkMatrix(distances, nodeCount);
    return search::LowerBound::of(distances, nodeCount, search::FixedEnds(ends, nodeCount));
}

} // namespace kestro
