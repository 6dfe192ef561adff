/*
 * Hands events from worker threads to one consuming thread, with all state under one mutex and
 * separate conditions for posting and delivery. A worker posts and waits on its ticket; the
 * consumer must call delivered() once for each event it takes.
 */
#include "callback_queue.h"

#include <utility>

namespace kestro::search {

void CallbackQueue::expectWorkers(std::int32_t workers) {
    std::lock_guard<std::mutex> lock(mutex);
    running += workers;
}

void CallbackQueue::workerEnded() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        running--;
    }
    posted.notify_one();
}

std::uint64_t CallbackQueue::post(Event event) {
    std::uint64_t ticket;
    {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back(std::move(event));
        ticket = ++eventsPosted;
    }
    posted.notify_one();
    return ticket;
}

void CallbackQueue::awaitDelivery(std::uint64_t ticket) {
    std::unique_lock<std::mutex> lock(mutex);
    // Tickets count from 1 in posting order, so ticket 3 passes at the third delivery; events must
    // therefore be delivered in that order.
    deliveries.wait(lock, [&] { return eventsDelivered >= ticket || closed; });
}

std::deque<CallbackQueue::Event> CallbackQueue::take(Clock::time_point until) {
    std::unique_lock<std::mutex> lock(mutex);
    // May give an empty deque, on timeout or once no worker runs.
    posted.wait_until(lock, until, [this] { return !events.empty() || running == 0; });
    return std::exchange(events, {});
}

void CallbackQueue::delivered() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        eventsDelivered++;
    }
    // Waiters hold different tickets, so all must wake and recheck.
    deliveries.notify_all();
}

void CallbackQueue::close() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        closed = true;
    }
    deliveries.notify_all();
}

bool CallbackQueue::drained() {
    std::lock_guard<std::mutex> lock(mutex);
    return running == 0 && events.empty();
}

} // namespace kestro::search
