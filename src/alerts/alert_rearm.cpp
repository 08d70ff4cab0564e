/*
 * Works out which steps are still ahead of the new release time and clears just their bits.
 */
#include "alerts/alert_rearm.h"

#include "alerts/alert_steps.h"

namespace {

// A step whose window, ending `upperBound` seconds before the release, has not begun.
uint32_t BitIfWindowAhead(uint32_t bit, int64_t upperBound, int64_t secondsToRelease) {
    // Equality counts as ahead because the alert timing opens a window only below its bound.
    return secondsToRelease >= upperBound ? bit : 0;
}

}  // namespace

uint32_t RearmedSteps(uint32_t firedSteps, int64_t newReleaseTime, int64_t now) {
    // With 1500 seconds left, steps 0-10 and both final steps are cleared; 11-16 keep their bits.
    const int64_t secondsToRelease = newReleaseTime - now;
    uint32_t cleared = 0;
    for (int step = 0; step < kMinuteSteps; ++step) {
        cleared |=
            BitIfWindowAhead(1u << step, kMinuteStepWindows[step].leadTime, secondsToRelease);
    }
    cleared |= BitIfWindowAhead(kJustBeforeStepBit, kJustBeforeSeconds, secondsToRelease);
    cleared |= BitIfWindowAhead(kAtReleaseStepBit, kAtReleaseSeconds, secondsToRelease);
    return firedSteps & ~cleared;
}
