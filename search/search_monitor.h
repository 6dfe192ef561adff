#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>

namespace kestro::search {

// Where a running search reports its kicks: written by the searching thread after every kick,
// read by whoever shows progress.
struct KickReport {
    std::atomic<std::int64_t> kicks{0};
    std::atomic<double> bestLength{std::numeric_limits<double>::quiet_NaN()};
};

// What a running local search asks of whoever started it: whether to stop, and where its
// progress goes. Both are called between kicks, thousands of times a second, so they only read
// and write atomics. The first descent from the given path is never polled, so that a search
// stopped after k kicks leaves exactly the path that a search of k kicks leaves.
class SearchMonitor {
  public:
    using Clock = std::chrono::steady_clock;

    // Never stops, reports nowhere.
    SearchMonitor() = default;
    // Stops once *stop is set (when given) or the deadline has passed (when given); reports to
    // *report (when given).
    SearchMonitor(const std::atomic<bool>* stop, const Clock::time_point* deadline,
                  KickReport* report)
        : stop(stop), hasDeadline(deadline != nullptr),
          deadline(deadline != nullptr ? *deadline : Clock::time_point{}), report(report) {}

    bool stopRequested() const {
        return (stop != nullptr && stop->load(std::memory_order_relaxed)) ||
               (hasDeadline && Clock::now() >= deadline);
    }

    void kicksDone(std::int64_t kicks, double bestLength) {
        if (report != nullptr) {
            report->bestLength.store(bestLength, std::memory_order_relaxed);
            report->kicks.store(kicks, std::memory_order_relaxed);
        }
    }

  private:
    const std::atomic<bool>* stop = nullptr;
    bool hasDeadline = false;
    Clock::time_point deadline{};
    KickReport* report = nullptr;
};

} // namespace kestro::search
