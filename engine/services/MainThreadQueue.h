#pragma once
// MainThreadQueue — how worker threads hand results back to the game.
//
//   eng::MainThreadQueue& q = world.mainThread();   // or any queue you own
//   q.Post([=] { onSuccess(result); });              // from any thread
//   q.Drain();                                       // main thread, once per frame
//
// Every platform callback (backend answers, cloud saves, ads, sign-in) reaches
// the game through one of these, so game code never needs a lock. Drain() runs
// the tasks posted before it was called, in posting order; a task that posts
// another lets it wait for the next Drain(), so a chain of callbacks can never
// starve the frame.
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace eng {

class MainThreadQueue {
public:
    using Task = std::function<void()>;

    void Post(Task task) {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(task));
    }

    // Runs what was posted so far; returns how many tasks ran.
    std::size_t Drain() {
        std::vector<Task> batch;
        {
            std::lock_guard lock(mutex_);
            batch.swap(pending_);
        }
        for (auto& task : batch) task();
        return batch.size();
    }

    bool Empty() const {
        std::lock_guard lock(mutex_);
        return pending_.empty();
    }

private:
    mutable std::mutex mutex_;
    std::vector<Task> pending_;
};

} // namespace eng
