/*
 * Waits sleep on a condition variable until their time runs out or the stop flag is set.
 */
#include "common/stop_signal.h"

void StopSignal::Wait(int milliseconds) {
    if (milliseconds <= 0) {
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    woken_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return Stopped(); });
}

void StopSignal::Stop() {
    {
        // Changing the flag under the mutex keeps a waiter from missing the wake-up between its
        // check and its sleep.
        const std::lock_guard<std::mutex> lock(mutex_);
        stopped_ = true;
    }
    woken_.notify_all();
}
