// The one way work leaves the window's thread: a task runs on a worker thread and returns what
// is to be done with its result; that is handed to the window by one wake-up (a window message)
// and done on the window's thread. Once the window is gone, a finishing task frees itself
// without being applied.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "common/stop_signal.h"

class BackgroundTasks {
  public:
    // Run on the window's thread with the task's result; it must own what it needs (it may be
    // destroyed unrun on the worker thread when the window is gone).
    using Finish = std::function<void()>;
    // Run on a worker thread; it gives up early when `stop` is stopped, and its waits are
    // `stop`'s, so that they end with it.
    using Work = std::function<Finish(StopSignal& stop)>;

    // `wake` asks the window's thread to call RunFinished soon. It is called on worker threads
    // and answers false when the window is gone.
    explicit BackgroundTasks(std::function<bool()> wake);
    // As Close without waiting: running workers finish on their own and apply nothing.
    ~BackgroundTasks();
    BackgroundTasks(const BackgroundTasks&) = delete;
    BackgroundTasks& operator=(const BackgroundTasks&) = delete;

    // Starts `work` on a worker thread. False (and nothing runs) when the tasks are closed or
    // no thread could be started.
    bool Run(Work work);

    // The window's thread: does what every finished task returned, each once, in the order they
    // finished.
    void RunFinished();

    // The window's thread, when the window goes: nothing more is applied, every worker is told
    // to stop, and this waits up to `graceMs` for them to end. True when none is left running.
    bool Close(int graceMs);

    // Tasks started and not yet ended.
    size_t Running() const;

    // Workers of every BackgroundTasks of the process that have not ended yet: while any runs,
    // the process must not tear down what they may still use.
    static int LiveWorkers();

  private:
    struct Shared;
    static void RunWorker(std::shared_ptr<Shared> shared, Work work);

    std::shared_ptr<Shared> shared_;
};
