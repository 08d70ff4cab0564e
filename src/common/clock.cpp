#include "common/clock.h"

// <chrono> cannot be used here: it holds a "µs" literal that code page 932 cannot express.
#include <ctime>

#include "common/os.h"

int64_t SystemClock::Now() const {
    return static_cast<int64_t>(std::time(nullptr));
}

int64_t SystemClock::NowMilliseconds() const {
    return os::UtcMilliseconds();
}

const SystemClock& TheSystemClock() {
    static const SystemClock clock;
    return clock;
}

int64_t CorrectedClock::Now() const {
    const int64_t corrected = pcClock_.NowMilliseconds() - offset_.load();
    // Rounded down below zero too, as whole seconds since 1970 are.
    return corrected / 1000 - (corrected % 1000 < 0 ? 1 : 0);
}
