/*
 * Runs each task on its own detached thread and queues the function it returns until RunFinished
 * calls it on the caller's thread. A worker queues its result under the mutex, then calls wake.
 * Close refuses further tasks, drops queued results, signals stop and waits for workers up to a
 * limit; those still running keep the shared state alive.
 */
#include "common/background_tasks.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace {
// Counts workers of every BackgroundTasks, including those whose owner is already destroyed.
std::atomic<int> g_liveWorkers{0};
}

// Kept alive by every running worker: a worker may outlive its BackgroundTasks.
struct BackgroundTasks::Shared {
    std::function<bool()> wake;
    StopSignal stop;
    std::mutex mutex;
    std::condition_variable workerEnded;
    std::deque<Finish> finished;
    size_t running = 0;
    bool closed = false;
};

BackgroundTasks::BackgroundTasks(std::function<bool()> wake) : shared_(std::make_shared<Shared>()) {
    shared_->wake = std::move(wake);
}

BackgroundTasks::~BackgroundTasks() {
    Close(0);
}

bool BackgroundTasks::Run(Work work) {
    {
        const std::lock_guard<std::mutex> lock(shared_->mutex);
        if (shared_->closed) {
            return false;
        }
        // Counted before the thread exists, so that Close cannot see zero while a task is about to
        // start.
        ++shared_->running;
    }
    ++g_liveWorkers;
    try {
        std::thread([shared = shared_, work = std::move(work)]() mutable {
            // Moving both captures into the call lets them be destroyed before the live count
            // drops.
            RunWorker(std::move(shared), std::move(work));
            // Last: nothing of the task is left to touch once the count says so.
            --g_liveWorkers;
        }).detach();
        return true;
    } catch (const std::system_error&) {
        // No thread was started, so both counts are taken back.
        --g_liveWorkers;
        const std::lock_guard<std::mutex> lock(shared_->mutex);
        --shared_->running;
        return false;
    }
}

void BackgroundTasks::RunWorker(std::shared_ptr<Shared> shared, Work work) {
    Finish finish = work(shared->stop);
    bool handedOver = false;
    {
        const std::lock_guard<std::mutex> lock(shared->mutex);
        if (!shared->closed && finish) {
            shared->finished.push_back(std::move(finish));
            handedOver = true;
        }
    }
    if (handedOver) {
        // Called without the mutex, which RunFinished also locks.
        shared->wake();  // a window gone by now leaves the task queued; it dies with `shared`
    }
    finish = nullptr;  // unapplied: freed here, on the worker
    {
        const std::lock_guard<std::mutex> lock(shared->mutex);
        --shared->running;
    }
    shared->workerEnded.notify_all();
}

void BackgroundTasks::RunFinished() {
    std::deque<Finish> ready;
    {
        const std::lock_guard<std::mutex> lock(shared_->mutex);
        // The results are taken out first and run unlocked, so one of them may call Run without
        // deadlock.
        ready.swap(shared_->finished);
    }
    for (Finish& finish : ready) {
        finish();
    }
}

bool BackgroundTasks::Close(int graceMs) {
    // Declared before the later lock and so destroyed after it: the dropped results are freed with
    // the mutex released.
    std::deque<Finish> unapplied;
    {
        const std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->closed = true;
        unapplied.swap(shared_->finished);
    }
    shared_->stop.Stop();
    std::unique_lock<std::mutex> lock(shared_->mutex);
    // A negative grace counts as 0, which only checks whether the workers have ended.
    shared_->workerEnded.wait_for(lock, std::chrono::milliseconds(std::max(graceMs, 0)),
                                  [this] { return shared_->running == 0; });
    return shared_->running == 0;
}

size_t BackgroundTasks::Running() const {
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->running;
}

int BackgroundTasks::LiveWorkers() {
    return g_liveWorkers.load();
}
