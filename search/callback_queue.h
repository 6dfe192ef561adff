#pragma once

#include <kestro/path_solver.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <variant>

namespace kestro::search {

// What the threads of a solve have for the caller's callbacks, in the order they posted it: ended
// starts and progress views. The calling thread takes the events and delivers them, so that every
// callback runs there. A worker waits for what it posted to be delivered before it goes on, as if
// the callback ran on its own thread: a slow callback slows the starts, a failing one stops the
// run before the next start begins, and the queue never holds more than an event a thread.
class CallbackQueue {
  public:
    using Event = std::variant<StartOutcome, SolveProgress>;
    using Clock = std::chrono::steady_clock;

    // Expects workers more workers to post and to end.
    void expectWorkers(std::int32_t workers);
    // A worker has posted its last event.
    void workerEnded();

    // Returns the ticket that awaitDelivery waits for.
    std::uint64_t post(Event event);
    // Waits until the event of the ticket has been delivered, or the queue is closed.
    void awaitDelivery(std::uint64_t ticket);

    // Waits until an event is posted, the last worker ends or the time comes, and takes the events
    // posted so far.
    std::deque<Event> take(Clock::time_point until);
    // The calling thread has delivered one more event.
    void delivered();
    // No more deliveries come: wakes every worker waiting for one, now and later.
    void close();
    // Whether every worker has ended and every event has been taken.
    bool drained();

  private:
    std::mutex mutex;
    std::condition_variable posted;
    std::condition_variable deliveries;
    std::deque<Event> events;
    std::int32_t running = 0;
    std::uint64_t eventsPosted = 0;
    std::uint64_t eventsDelivered = 0;
    bool closed = false;
};

} // namespace kestro::search
