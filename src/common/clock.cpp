#include "common/clock.h"

// <chrono> cannot be used here: it holds a "µs" literal that code page 932 cannot express.
#include <ctime>

int64_t SystemClock::Now() const {
    return static_cast<int64_t>(std::time(nullptr));
}

const Clock& TheSystemClock() {
    static const SystemClock clock;
    return clock;
}
