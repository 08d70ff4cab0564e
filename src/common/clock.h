// "Now" as seconds since 1970 UTC, handed in so that tests can move time.
#pragma once

#include <cstdint>

class Clock {
  public:
    virtual ~Clock() = default;
    virtual int64_t Now() const = 0;
};

class SystemClock final : public Clock {
  public:
    int64_t Now() const override;
};

// The one clock of the running program.
const Clock& TheSystemClock();
