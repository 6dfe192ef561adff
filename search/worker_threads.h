#pragma once

#include <atomic>
#include <exception>
#include <thread>
#include <utility>
#include <vector>

namespace kestro::search {

// Threads that are all joined when this ends. Ending by an exception sets the stop flag first,
// so that the workers end soon instead of running their work out.
class WorkerThreads {
  public:
    explicit WorkerThreads(std::atomic<bool>& stop) : stop(stop) {}
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;

    ~WorkerThreads() {
        if (std::uncaught_exceptions() > exceptionsAtStart) {
            stop.store(true, std::memory_order_relaxed);
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
    }

    template <typename Body>
    void start(Body body) {
        threads.emplace_back(std::move(body));
    }

  private:
    std::atomic<bool>& stop;
    const int exceptionsAtStart = std::uncaught_exceptions();
    std::vector<std::thread> threads;
};

} // namespace kestro::search
