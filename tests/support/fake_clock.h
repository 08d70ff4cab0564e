// A clock that tests set and move by hand.
#pragma once

#include "common/clock.h"

class FakeClock final : public Clock {
  public:
    explicit FakeClock(int64_t now) : now_(now) {}
    int64_t Now() const override { return now_; }
    void Set(int64_t now) { now_ = now; }
    void Advance(int64_t seconds) { now_ += seconds; }

  private:
    int64_t now_;
};

// The PC's clock to the millisecond, set and moved by hand.
class FakeMillisecondClock final : public MillisecondClock {
  public:
    explicit FakeMillisecondClock(int64_t nowMs) : nowMs_(nowMs) {}
    int64_t NowMilliseconds() const override { return nowMs_; }
    void Set(int64_t nowMs) { nowMs_ = nowMs; }
    void Advance(int64_t milliseconds) { nowMs_ += milliseconds; }

  private:
    int64_t nowMs_;
};
