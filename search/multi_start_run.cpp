/*
 * Runs independent starts on worker threads while the calling thread delivers the user's
 * callbacks, polls for a stop and posts periodic views. Each worker claims the next start, builds
 * a colony, improves its path and hands in the outcome, awaiting delivery of its events in
 * between. Counters, slots, outcomes and the failure to report are shared under one mutex, and an
 * atomic flag asks the workers to stop. runStarts has to come before result, which rethrows a
 * failure or recombines the best paths.
 */
#include "multi_start_run.h"

#include "ordered_math.h"
#include "worker_threads.h"

#include <algorithm>
#include <utility>

namespace kestro::search {

namespace {

constexpr std::chrono::seconds viewInterval{1};
constexpr std::chrono::milliseconds pollInterval{10};

std::optional<MultiStartRun::Clock::time_point>
deadlineAfter(MultiStartRun::Clock::time_point begin,
              const std::optional<std::chrono::nanoseconds>& limit) {
    using Clock = MultiStartRun::Clock;
    // Comparing with the span left on the clock avoids an overflow in the sum below; a limit that
    // far off counts as no deadline.
    if (!limit || *limit >= Clock::time_point::max() - begin) {
        return std::nullopt;
    }
    return begin + std::chrono::duration_cast<Clock::duration>(*limit);
}

} // namespace

// deadline is computed from begin and limit, so the class has to declare both before it: members
// are initialised in declaration order.
MultiStartRun::MultiStartRun(StartWork& work, const SolveSettings& settings,
                             std::uint32_t firstSeed)
    : work(work), settings(settings), firstSeed(firstSeed), limit(settings.timeLimit),
      deadline(deadlineAfter(begin, limit)) {}

void MultiStartRun::runStarts(std::int32_t threads) {
    // A stop found here does not prevent the first start, which claim lets through regardless, so
    // that there can be an outcome to return.
    pollForStop(begin, true);
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (std::int32_t k = 0; k < threads; k++) {
            slots.push_back(std::make_unique<StartSlot>(&stopped, deadline ? &*deadline : nullptr));
        }
    }
    runOnThreads(
        threads, [this](std::int32_t k) { runSlot(*slots[static_cast<std::size_t>(k)]); }, true);
}

SolveResult MultiStartRun::result() {
    rethrowFailure();
    SolveResult result;
    std::vector<StartOutcome> best;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Copied under the lock, which is released before recombinedPath: that call locks the same
        // mutex again, and std::mutex is not recursive.
        best = kept.all();
        result.startsRun = claimed;
        std::sort(stoppedStarts.begin(), stoppedStarts.end(),
                  [](const StartOutcome& a, const StartOutcome& b) { return a.start < b.start; });
        result.stoppedStarts = stoppedStarts;
    }
    // Has to come before best.front() is moved from, as it reads the paths in best.
    FoundPath path = recombinedPath(best);
    result.best = std::move(best.front());
    result.firstSeed = firstSeed;
    result.path = std::move(path.path);
    result.length = path.length;
    result.nextSeed = result.best.nextSeed;
    return result;
}

FoundPath MultiStartRun::recombinedPath(const std::vector<StartOutcome>& best) {
    pollForStop(Clock::now(), true);
    if (!work.improving() || best.size() < 2 || shouldStop()) {
        return {best.front().path, best.front().length};
    }
    // The first seed that no start used: with firstSeed 100 and 8 starts claimed, the starts had
    // 100 to 107 and this is 108.
    const std::uint32_t seed = seedOf(claimed);
    SearchMonitor monitor(&stopped, deadline ? &*deadline : nullptr, nullptr);
    FoundPath path;
    // A worker does this so that the calling thread stays free to poll for a stop, which reaches
    // the work through the monitor.
    runOnThreads(
        1, [&](std::int32_t) { path = work.recombined(best, seed, monitor); }, false);
    rethrowFailure();
    return path;
}

void MultiStartRun::runSlot(StartSlot& slot) {
    for (std::int32_t start = claim(slot); start >= 0; start = claim(slot)) {
        try {
            callbacks.awaitDelivery(publish());
            const std::uint32_t seed = seedOf(start);
            ColonyPath colony = work.colony(seed);
            colonyReturned(slot, colony.found.length);
            callbacks.awaitDelivery(publish());
            callbacks.awaitDelivery(
                keep(slot, work.improve(start, seed, std::move(colony), slot.monitor())));
        } catch (...) {
            // The loop still goes on to claim, which then returns -1 because fail has set stopped.
            fail(&slot, start, std::current_exception());
        }
    }
}

std::uint32_t MultiStartRun::seedOf(std::int32_t start) const {
    // Unsigned arithmetic wraps round, so a start after seed 4294967295 gets seed 0.
    return firstSeed + static_cast<std::uint32_t>(start);
}

std::int32_t MultiStartRun::claim(StartSlot& slot) {
    std::lock_guard<std::mutex> lock(mutex);
    const Clock::time_point now = Clock::now();
    // The conditions apply only once a start has been claimed: the first one runs even after a
    // stop or with no time left. Later ones get -1, which ends the worker's loop.
    if (claimed > 0 && (stopped.load(std::memory_order_relaxed) || claimed == settings.starts ||
                        !colonyFitsBeforeTheLimit(now))) {
        return -1;
    }
    const std::int32_t start = claimed++;
    slot.beginColony(start, seedOf(start), now);
    return start;
}

// Call with the mutex held. The colony gets no monitor, so one is begun only if the quickest so
// far would fit: with 3 s left, a quickest time of 2 s allows it and 4 s does not. Before any has
// returned, some time left is enough.
bool MultiStartRun::colonyFitsBeforeTheLimit(Clock::time_point now) const {
    if (!limit) {
        return true;
    }
    const std::chrono::nanoseconds left = *limit - (now - begin);
    const bool noneReturned = quickestColony == Clock::duration::max();
    return left.count() > 0 && (noneReturned || quickestColony < left);
}

bool MultiStartRun::shouldStop() const {
    // Reaching the deadline does not set stopped, so the clock has to be read as well.
    return stopped.load(std::memory_order_relaxed) || (deadline && Clock::now() >= *deadline);
}

void MultiStartRun::colonyReturned(StartSlot& slot, double colonyLength) {
    std::lock_guard<std::mutex> lock(mutex);
    quickestColony = std::min(quickestColony, Clock::now() - slot.began());
    slot.beginImprovement(colonyLength);
}

std::uint64_t MultiStartRun::keep(StartSlot& slot, const StartOutcome& outcome) {
    std::lock_guard<std::mutex> lock(mutex);
    // Cleared and counted before the view is posted, so that the view shows this start as ended
    // and no longer as running.
    slot.clear();
    ended++;
    kept.add(outcome);
    if (outcome.stopped) {
        stoppedStarts.push_back(outcome);
    }
    const std::uint64_t ended = settings.onStartEnded ? callbacks.post(outcome) : 0;
    // The local ended hides the counter of that name. The larger post number lets the worker await
    // both events with one call.
    return std::max(ended, postView(Clock::now()));
}

void MultiStartRun::fail(StartSlot* slot, std::int32_t start, std::exception_ptr error) {
    std::lock_guard<std::mutex> lock(mutex);
    if (slot != nullptr) {
        slot->clear();
    }
    stopped.store(true, std::memory_order_relaxed);
    // The failure of the lowest start wins, whichever came first: if start 5 fails and then start
    // 3, the error of 3 is rethrown. The caller must not hold the mutex.
    if (failure == nullptr || start < failedStart) {
        failedStart = start;
        failure = std::move(error);
    }
}

void MultiStartRun::rethrowFailure() {
    std::lock_guard<std::mutex> lock(mutex);
    if (failure != nullptr) {
        std::rethrow_exception(failure);
    }
}

void MultiStartRun::runOnThreads(std::int32_t count, const std::function<void(std::int32_t)>& body,
                                 bool periodicViews) {
    WorkerThreads threads([this] {
        stopped.store(true, std::memory_order_relaxed);
        callbacks.close();
    });
    callbacks.expectWorkers(count);
    std::int32_t started = 0;
    try {
        for (; started < count; started++) {
            // k is copied because started changes while the thread runs; body is captured by
            // reference and has to outlive the workers.
            threads.start([this, &body, k = started] {
                try {
                    body(k);
                } catch (...) {
                    // An exception leaving a thread's function would terminate the program. Caught
                    // here, it also lets workerEnded run, so the count of workers stays right.
                    fail(nullptr, outsideStarts, std::current_exception());
                }
                callbacks.workerEnded();
            });
        }
    } catch (...) {
        // Takes back the workers that never began: if the fourth of 8 fails to start, started is 3
        // and the correction is -5.
        callbacks.expectWorkers(started - count);
        throw;
    }
    deliverUntilDone(periodicViews);
}

void MultiStartRun::deliverUntilDone(bool periodicViews) {
    const bool views = periodicViews && settings.onProgress;
    Clock::time_point nextView = begin + viewInterval;
    while (!callbacks.drained()) {
        Clock::time_point until = Clock::now() + pollInterval;
        if (views) {
            until = std::min(until, nextView);
        }
        for (const CallbackQueue::Event& event : callbacks.take(until)) {
            deliver(event);
        }
        const Clock::time_point now = Clock::now();
        pollForStop(now, false);
        if (views && now >= nextView) {
            // The result is not awaited: this is the thread that delivers, so it would wait for
            // itself.
            publish();
            // Counted from after the publish, so a late view moves the later ones back instead of
            // causing a burst.
            nextView = Clock::now() + viewInterval;
        }
    }
}

void MultiStartRun::deliver(const CallbackQueue::Event& event) {
    if (const StartOutcome* ended = std::get_if<StartOutcome>(&event)) {
        try {
            settings.onStartEnded(*ended);
        } catch (...) {
            fail(nullptr, ended->start, std::current_exception());
        }
    } else {
        try {
            settings.onProgress(std::get<SolveProgress>(event));
        } catch (...) {
            fail(nullptr, outsideStarts, std::current_exception());
        }
    }
    // Reached after a throwing callback too, so that a worker awaiting this event is not left
    // waiting.
    callbacks.delivered();
}

void MultiStartRun::pollForStop(Clock::time_point now, bool force) {
    bool stop = settings.stopToken != nullptr && settings.stopToken->stopRequested();
    // The token is read on each call, but the user's function runs at most once per pollInterval
    // unless forced. A stop is never withdrawn here, as stopped is only ever set.
    if (!stop && settings.pollStop && (force || now - lastPoll >= pollInterval)) {
        lastPoll = now;
        try {
            stop = settings.pollStop();
        } catch (...) {
            fail(nullptr, outsideStarts, std::current_exception());
        }
    }
    if (stop) {
        stopped.store(true, std::memory_order_relaxed);
    }
}

std::uint64_t MultiStartRun::publish() {
    if (!settings.onProgress) {
        return 0;
    }
    std::lock_guard<std::mutex> lock(mutex);
    return postView(Clock::now());
}

// Call with the mutex held, since progress reads the counters and slots; publish takes the lock
// for callers that lack it.
std::uint64_t MultiStartRun::postView(Clock::time_point now) {
    return settings.onProgress ? callbacks.post(progress(now)) : 0;
}

SolveProgress MultiStartRun::progress(Clock::time_point now) const {
    SolveProgress view;
    view.elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(now - begin);
    if (limit) {
        view.timeLeft = std::max(std::chrono::nanoseconds{0}, *limit - view.elapsed);
    }
    view.starts = settings.starts;
    view.startsBegun = claimed;
    view.startsEnded = ended;
    view.threads = static_cast<std::int32_t>(slots.size());
    view.kicksPerStart = work.kicksPerStart();
    if (const StartOutcome* best = kept.first()) {
        view.bestLength = best->length;
    }
    for (const std::unique_ptr<StartSlot>& slot : slots) {
        if (slot->isIdle()) {
            continue;
        }
        view.running.push_back(slot->progress(now));
        const double length = slot->bestLength();
        // A colony still being built has no length to offer, while a path under improvement may
        // already beat the best outcome kept.
        if (slot->isImproving() &&
            (!view.bestLength || compareTotal(length, *view.bestLength) < 0)) {
            view.bestLength = length;
        }
    }
    // Slots are in thread order, which says nothing about which start each one runs.
    std::sort(view.running.begin(), view.running.end(),
              [](const StartProgress& a, const StartProgress& b) { return a.start < b.start; });
    return view;
}

} // namespace kestro::search
