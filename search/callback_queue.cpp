#include "callback_queue.h"

#include <utility>

namespace kestro::search {

void CallbackQueue::expectWorkers(std::int32_t workers) {
    std::lock_guard<std::mutex> lock(mutex);
    running += workers;
}

void CallbackQueue::post(const StartOutcome& ended) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        events.emplace_back(ended);
    }
    posted.notify_one();
}

void CallbackQueue::post(const SolveProgress& view) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!events.empty() && std::holds_alternative<SolveProgress>(events.back())) {
            events.back() = view;
        } else {
            events.emplace_back(view);
        }
    }
    posted.notify_one();
}

void CallbackQueue::workerEnded() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        running--;
    }
    posted.notify_one();
}

std::deque<CallbackQueue::Event> CallbackQueue::take(Clock::time_point until) {
    std::unique_lock<std::mutex> lock(mutex);
    posted.wait_until(lock, until, [this] { return !events.empty() || running == 0; });
    return std::exchange(events, {});
}

bool CallbackQueue::drained() {
    std::lock_guard<std::mutex> lock(mutex);
    return running == 0 && events.empty();
}

} // namespace kestro::search
