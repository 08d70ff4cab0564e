/*
 * Checks how work passes from worker threads to the window's thread and what happens when the
 * window goes first. Run hands a task to a worker, the task returns a closure through Finish, the
 * wake-up callback is called, and RunFinished then applies the waiting closures on the thread that
 * calls it. Close stops the workers and waits for them up to a limit in milliseconds. A closure
 * that is never applied must still be freed, which the tests see by counting destructions.
 */
#include "common/background_tasks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <thread>

#include "support/fake_task_window.h"

namespace {

// A task's result that tells when it is freed.
struct Result {
    // The counter belongs to the test and must outlive the task. Tasks hold the Result through a
    // shared_ptr in their closure, so copies of the closure do not count; only the end of the last
    // one does.
    explicit Result(std::atomic<int>& freed) : freed(freed) {}
    ~Result() { ++freed; }
    std::atomic<int>& freed;
};

TEST(BackgroundTasks, TheResultIsAppliedOnceOnTheWindowsThreadAfterTheWakeUp) {
    FakeTaskWindow window;
    // The callback refers to the window, so the window is declared first and destroyed last.
    BackgroundTasks tasks([&] { return window.Wake(); });
    std::thread::id workedOn;
    std::thread::id appliedOn;
    int applied = 0;
    ASSERT_TRUE(tasks.Run([&](const StopSignal&) {
        workedOn = std::this_thread::get_id();
        const int value = 42;
        return BackgroundTasks::Finish([&, value] {
            appliedOn = std::this_thread::get_id();
            applied += value;
        });
    }));
    ASSERT_TRUE(window.WaitForWakes(1));
    EXPECT_EQ(applied, 0);  // nothing happens on the worker

    tasks.RunFinished();
    // The second call must find nothing left; applying the result again would make the sum 84.
    tasks.RunFinished();
    EXPECT_EQ(applied, 42);
    EXPECT_EQ(appliedOn, std::this_thread::get_id());
    EXPECT_NE(workedOn, appliedOn);
}

TEST(BackgroundTasks, ResultsAreAppliedInTheOrderTheyFinished) {
    FakeTaskWindow window;
    BackgroundTasks tasks([&] { return window.Wake(); });
    std::vector<int> order;
    for (int i = 0; i < 3; ++i) {
        // One at a time, so the finishing order is known.
        ASSERT_TRUE(tasks.Run([&order, i](const StopSignal&) {
            return BackgroundTasks::Finish([&order, i] { order.push_back(i); });
        }));
        ASSERT_TRUE(window.WaitForWakes(i + 1));
    }
    // One call has to apply all three waiting results, not just the first.
    tasks.RunFinished();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

TEST(BackgroundTasks, ATaskFinishingAfterItsWindowIsGoneFreesItselfUnapplied) {
    FakeTaskWindow window;
    std::atomic<int> freed{0};
    bool applied = false;
    std::promise<void> release;
    // A shared_future can be copied, so the task waits on a copy of its own while the test keeps
    // the promise.
    std::shared_future<void> released = release.get_future().share();
    auto tasks = std::make_unique<BackgroundTasks>([&] { return window.Wake(); });
    ASSERT_TRUE(tasks->Run([&, released](const StopSignal&) {
        released.wait();
        auto result = std::make_shared<Result>(freed);
        return BackgroundTasks::Finish([&applied, result] { applied = true; });
    }));

    EXPECT_FALSE(tasks->Close(50));  // the worker is still busy
    // Closing is final even when it timed out: no new task is accepted afterwards.
    EXPECT_FALSE(tasks->Run([](const StopSignal&) { return BackgroundTasks::Finish(); }));
    tasks.reset();  // the window and everything of it are gone
    release.set_value();

    // With the tasks object gone, nothing is left to wait on, so the test polls for up to two
    // seconds (200 times 10 ms). This also keeps the locals the worker refers to alive until it
    // has freed its result.
    for (int i = 0; i < 200 && freed == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(freed, 1);
    EXPECT_FALSE(applied);
    EXPECT_EQ(window.wakes, 0);
}

TEST(BackgroundTasks, AWakeUpThatFindsNoWindowLeavesTheResultToBeFreedWithTheTasks) {
    FakeTaskWindow window;
    window.alive = false;
    std::atomic<int> freed{0};
    {
        BackgroundTasks tasks([&] { return window.Wake(); });
        ASSERT_TRUE(tasks.Run([&](const StopSignal&) {
            auto result = std::make_shared<Result>(freed);
            return BackgroundTasks::Finish([result] {});
        }));
        ASSERT_TRUE(window.WaitForWakes(1));
        EXPECT_TRUE(tasks.Close(5000));
        // Checked inside the block: Close itself has freed the result, before the destructor runs.
        // The check after the block shows that it is not freed twice.
        EXPECT_EQ(freed, 1);
    }
    EXPECT_EQ(freed, 1);
}

TEST(BackgroundTasks, ClosingStopsTheWorkersWaitsAndCountsThem) {
    FakeTaskWindow window;
    BackgroundTasks tasks([&] { return window.Wake(); });
    std::atomic<bool> sawStop{false};
    std::promise<void> started;
    ASSERT_TRUE(tasks.Run([&](StopSignal& stop) {
        started.set_value();
        // Ten minutes, while Close below allows ten seconds: the test can only pass if Close ends
        // this wait early.
        stop.Wait(600000);  // a stalled transfer's wait
        sawStop = stop.Stopped();
        return BackgroundTasks::Finish();
    }));
    // Makes sure the task is really running before it is counted and stopped.
    started.get_future().wait();
    EXPECT_EQ(tasks.Running(), 1u);
    // Workers of earlier tests may still be on their way out; this one is surely counted.
    EXPECT_GE(BackgroundTasks::LiveWorkers(), 1);

    EXPECT_TRUE(tasks.Close(10000));
    EXPECT_TRUE(sawStop);
    EXPECT_EQ(tasks.Running(), 0u);
}

TEST(StopSignal, AWaitEndsWhenStoppedAndLaterWaitsDoNotWaitAtAll) {
    StopSignal stop;
    // Should the stop come before the wait below has begun, that wait still returns at once,
    // because the signal stays set.
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        stop.Stop();
    });
    stop.Wait(600000);
    stopper.join();
    EXPECT_TRUE(stop.Stopped());
    stop.Wait(600000);  // returns at once, or the test never ends
}

}  // namespace
