// The alert steps of a ticked release and when each is due, counted in seconds to the release.
// Steps 0-16 are the minute steps (bit i of IndicatorRecord::firedSteps, sound slot i); the two
// final steps have bits of their own.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int kMinuteSteps = 17;

// Seconds to release in which a minute step is due: from `latest` (still worth sounding) up to
// below its lead time.
struct StepWindow {
    int64_t latest;
    int64_t leadTime;
};
inline constexpr std::array<StepWindow, kMinuteSteps> kMinuteStepWindows = {{
    {30, 60},
    {90, 120},
    {150, 180},
    {210, 240},
    {270, 300},
    {330, 360},
    {390, 420},
    {450, 480},
    {510, 540},
    {570, 600},
    {1000, 1200},
    {1600, 1800},
    {2200, 2400},
    {2800, 3000},
    {3400, 3600},
    {5000, 5400},
    {6800, 7200},
}};

// The final steps: due once the seconds to release are below their bound.
inline constexpr uint32_t kJustBeforeStepBit = 0x400000;
inline constexpr int64_t kJustBeforeSeconds = 20;
inline constexpr uint32_t kAtReleaseStepBit = 0x800000;
inline constexpr int64_t kAtReleaseSeconds = 6;
