#pragma once

#include <kestro/path_solver.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <variant>

namespace kestro::search {

// What the worker threads of a solve have for the caller's callbacks, in the order they posted
// it: ended starts and progress views. The calling thread takes the events and delivers them, so
// that every callback runs there. A view posted right after another still waiting is merged into
// it, the newer state kept, so that a slow progress callback never holds up the workers nor lets
// the queue grow with the starts.
class CallbackQueue {
  public:
    using Event = std::variant<StartOutcome, SolveProgress>;
    using Clock = std::chrono::steady_clock;

    // Expects workers more workers to post and to end.
    void expectWorkers(std::int32_t workers);
    void post(const StartOutcome& ended);
    void post(const SolveProgress& view);
    // A worker has posted its last event.
    void workerEnded();

    // Waits until an event is posted, the last worker ends or the time comes, and takes the events
    // posted so far.
    std::deque<Event> take(Clock::time_point until);
    // Whether every worker has ended and every event has been taken.
    bool drained();

  private:
    std::mutex mutex;
    std::condition_variable posted;
    std::deque<Event> events;
    std::int32_t running = 0;
};

} // namespace kestro::search
