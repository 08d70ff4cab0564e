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
