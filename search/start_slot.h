#pragma once

#include "search_monitor.h"

#include <kestro/path_solver.h>

#include <atomic>
#include <chrono>
#include <cstdint>

namespace kestro::search {

// The start that one worker of a solve is running, as progress views show it, and the monitor of
// that start's improvement. The phase changes under the run's lock; the kick count and the best
// length are written by the worker after every kick and may be read at any time.
class StartSlot {
  public:
    using Clock = SearchMonitor::Clock;

    // The improvement stops before a kick once *stop is set or the deadline (when given) has
    // passed.
    StartSlot(const std::atomic<bool>* stop, const Clock::time_point* deadline)
        : searchMonitor(stop, deadline, &report) {}
    StartSlot(const StartSlot&) = delete;
    StartSlot& operator=(const StartSlot&) = delete;

    void beginColony(std::int32_t start, std::uint32_t seed, Clock::time_point now);
    void beginImprovement(double colonyLength);
    void clear() { start = idle; }

    bool isIdle() const { return start == idle; }
    bool isImproving() const { return start != idle && !inColony; }
    Clock::time_point began() const { return beganAt; }
    // The length of the start's best path so far, NaN while it has none.
    double bestLength() const;
    StartProgress progress(Clock::time_point now) const;

    SearchMonitor& monitor() { return searchMonitor; }

  private:
    static constexpr std::int32_t idle = -1;

    std::int32_t start = idle;
    std::uint32_t seed = 0;
    Clock::time_point beganAt{};
    bool inColony = true;
    double colonyLength = 0.0;
    KickReport report;
    SearchMonitor searchMonitor;
};

} // namespace kestro::search
