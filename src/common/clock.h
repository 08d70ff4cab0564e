// "Now" as seconds since 1970 UTC, handed in so that tests can move time.
#pragma once

#include <atomic>
#include <cstdint>

class Clock {
  public:
    virtual ~Clock() = default;
    virtual int64_t Now() const = 0;
};

// The PC's clock to the millisecond, for comparing it with the data server's.
class MillisecondClock {
  public:
    virtual ~MillisecondClock() = default;
    // Milliseconds since 1970 UTC.
    virtual int64_t NowMilliseconds() const = 0;
};

class SystemClock final : public Clock, public MillisecondClock {
  public:
    int64_t Now() const override;
    int64_t NowMilliseconds() const override;
};

// The one clock of the running program.
const SystemClock& TheSystemClock();

// The PC's clock put right by how far it is off the data server's: Now() is the PC's time minus
// the offset, so alerts, the clock line and "today" follow the server even when the PC's clock
// is wrong. Without an offset it reads as the PC's clock.
//
// Threads: SetOffsetMilliseconds on the window's thread (where the measured offset arrives);
// Now and OffsetMilliseconds on any thread (the offset is read and written whole).
class CorrectedClock final : public Clock {
  public:
    explicit CorrectedClock(const MillisecondClock& pcClock) : pcClock_(pcClock) {}

    // How far the PC's clock is ahead of the server's (negative: behind).
    void SetOffsetMilliseconds(int64_t offset) { offset_.store(offset); }
    int64_t OffsetMilliseconds() const { return offset_.load(); }

    // Whole seconds, rounded down as the PC's own clock rounds them.
    int64_t Now() const override;

  private:
    const MillisecondClock& pcClock_;
    std::atomic<int64_t> offset_{0};
};
