#pragma once

#include <exception>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

namespace kestro::search {

// Threads that are all joined when this ends. Ending by an exception calls stop first, so that
// the workers end soon instead of running their work out or waiting for the thread that ends this.
class WorkerThreads {
  public:
    explicit WorkerThreads(std::function<void()> stop) : stop(std::move(stop)) {}
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;

    ~WorkerThreads() {
        if (std::uncaught_exceptions() > exceptionsAtStart) {
            stop();
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
    }

    template <typename Body> void start(Body body) { threads.emplace_back(std::move(body)); }

  private:
    std::function<void()> stop;
    const int exceptionsAtStart = std::uncaught_exceptions();
    std::vector<std::thread> threads;
};

} // namespace kestro::search
