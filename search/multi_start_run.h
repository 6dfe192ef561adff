#pragma once

#include "callback_queue.h"
#include "finished_starts.h"
#include "start_slot.h"
#include "start_work.h"

#include <kestro/path_solver.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace kestro::search {

// One solve: worker threads claim the starts in index order from one counter, so that the starts
// that ran are always 0 ... k - 1, and the best outcomes are kept. The best is the shortest path,
// and among equally short ones the lowest start; that order does not depend on which thread
// finishes first, so neither does the answer.
//
// A stop (the time limit, the stop token, pollStop or a failure) reaches a start being improved
// through its monitor, before its next kick; a colony cannot be stopped, and the run waits for
// it. Once the time left is not more than the quickest colony so far, no further start begins, so
// that the colonies in flight at the limit are few.
//
// The calling thread delivers every callback: the workers post ended starts and progress views,
// and the caller takes them, polls for a stop about every 10 ms and adds a view about once a
// second. A worker goes on once what it posted has been delivered, as if the callback ran there.
class MultiStartRun {
  public:
    using Clock = std::chrono::steady_clock;

    MultiStartRun(StartWork& work, const SolveSettings& settings, std::uint32_t firstSeed);
    MultiStartRun(const MultiStartRun&) = delete;
    MultiStartRun& operator=(const MultiStartRun&) = delete;

    // Runs the starts on threads new threads and returns once all have ended. A stop requested
    // before the call still runs start 0.
    void runStarts(std::int32_t threads);

    // After the starts: the best start, which starts ran and the best starts' paths recombined,
    // unless the time limit has passed or a stop came; the exception of the lowest failed start
    // instead, rethrown as it is, when a start (or a callback) failed.
    SolveResult result();

  private:
    // The start number of a failure outside any start, which any start's failure ranks before.
    static constexpr std::int32_t outsideStarts = INT32_MAX;

    void runSlot(StartSlot& slot);
    std::uint32_t seedOf(std::int32_t start) const;
    std::int32_t claim(StartSlot& slot);
    bool colonyFitsBeforeTheLimit(Clock::time_point now) const;
    bool shouldStop() const;
    void colonyReturned(StartSlot& slot, double colonyLength);
    // Returns the ticket of the last event posted, 0 without callbacks.
    std::uint64_t keep(StartSlot& slot, const StartOutcome& outcome);
    void fail(StartSlot* slot, std::int32_t start, std::exception_ptr error);
    void rethrowFailure();

    // Runs body(k) on count new threads, k = 0 ... count - 1, delivering callbacks meanwhile.
    void runOnThreads(std::int32_t count, const std::function<void(std::int32_t)>& body,
                      bool periodicViews);
    void deliverUntilDone(bool periodicViews);
    void deliver(const CallbackQueue::Event& event);
    void pollForStop(Clock::time_point now, bool force);

    // Posts a view of the run and returns its ticket, 0 without a progress callback.
    std::uint64_t publish();
    // publish with the lock held.
    std::uint64_t postView(Clock::time_point now);
    SolveProgress progress(Clock::time_point now) const;
    FoundPath recombinedPath(const std::vector<StartOutcome>& kept);

    StartWork& work;
    const SolveSettings& settings;
    const std::uint32_t firstSeed;
    const Clock::time_point begin = Clock::now();
    const std::optional<std::chrono::nanoseconds> limit;
    // begin + limit, when a time point holds it.
    std::optional<Clock::time_point> deadline;
    std::atomic<bool> stopped{false};
    CallbackQueue callbacks;
    Clock::time_point lastPoll{};

    // Guarded by mutex.
    mutable std::mutex mutex;
    std::vector<std::unique_ptr<StartSlot>> slots;
    std::int32_t claimed = 0;
    std::int32_t ended = 0;
    std::vector<StartOutcome> stoppedStarts;
    FinishedStarts kept;
    Clock::duration quickestColony = Clock::duration::max();
    std::int32_t failedStart = outsideStarts;
    std::exception_ptr failure;
};

} // namespace kestro::search
