// The word to stop, given once at shutdown to every worker: their waits end at once and their
// network loops give up at their next look.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "common/sleeper.h"

class StopSignal final : public Sleeper {
  public:
    // Returns after `milliseconds`, or as soon as Stop is called.
    void Wait(int milliseconds) override;
    void Stop();
    bool Stopped() const { return stopped_.load(); }

  private:
    std::atomic<bool> stopped_{false};
    std::mutex mutex_;
    std::condition_variable woken_;
};
