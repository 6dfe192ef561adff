/*
 * Tracks one start through its two phases, beginColony() and then beginImprovement(), and copies
 * its state into a StartProgress on request. The plain fields have no synchronisation of their own
 * and rely on the run's lock, while the report's atomics can be read during the improvement.
 */
#include "start_slot.h"

#include <limits>

namespace kestro::search {

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

} // namespace

void StartSlot::beginColony(std::int32_t start, std::uint32_t seed, Clock::time_point now) {
    this->start = start;
    this->seed = seed;
    beganAt = now;
    inColony = true;
    colonyLength = notANumber;
    // Clears what the slot's previous start left in the report.
    report.kicks.store(0, std::memory_order_relaxed);
    report.bestLength.store(notANumber, std::memory_order_relaxed);
}

void StartSlot::beginImprovement(double colonyLength) {
    inColony = false;
    this->colonyLength = colonyLength;
    report.bestLength.store(colonyLength, std::memory_order_relaxed);
}

double StartSlot::bestLength() const {
    return inColony ? notANumber : report.bestLength.load(std::memory_order_relaxed);
}

StartProgress StartSlot::progress(Clock::time_point now) const {
    StartProgress progress;
    progress.start = start;
    progress.seed = seed;
    progress.inColony = inColony;
    progress.running = std::chrono::duration_cast<std::chrono::nanoseconds>(now - beganAt);
    progress.colonyLength = colonyLength;
    // The kick count and the best length are separate relaxed loads, so they may stem from
    // different kicks.
    progress.kicksDone = report.kicks.load(std::memory_order_relaxed);
    progress.bestLength = bestLength();
    return progress;
}

} // namespace kestro::search
