// How worker threads wait; tests record the waits instead of sitting through them.
#pragma once

#include "common/os.h"

class Sleeper {
  public:
    virtual ~Sleeper() = default;
    virtual void Wait(int milliseconds) = 0;
};

class SystemSleeper final : public Sleeper {
  public:
    // A negative wait is no wait.
    void Wait(int milliseconds) override { os::SleepMilliseconds(milliseconds); }
};
