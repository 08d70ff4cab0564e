// Stands in for the window that background tasks hand their results to: counts the wake-ups and
// lets a test wait for them before it applies the results itself, as the window's thread would.
#pragma once

#include <condition_variable>
#include <mutex>

struct FakeTaskWindow {
    bool Wake() {
        const std::lock_guard<std::mutex> lock(mutex);
        ++wakes;
        woken.notify_all();
        return alive;
    }
    bool WaitForWakes(int count) {
        std::unique_lock<std::mutex> lock(mutex);
        return woken.wait_for(lock, std::chrono::seconds(10), [&] { return wakes >= count; });
    }

    std::mutex mutex;
    std::condition_variable woken;
    int wakes = 0;
    bool alive = true;  // false: the window is gone and the wake-up is lost
};
