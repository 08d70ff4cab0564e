// The alert steps of a ticked release after an import moved its time: the steps still ahead under
// the new time are armed again, so the release is announced at its new time without a lead time
// sounding twice in a row or a step already heard being replayed at once.
#pragma once

#include <cstdint>

// `firedSteps` of a release moved to `newReleaseTime`, the import running at `now`. A step whose
// window under the new time has not begun yet (the seconds to the new time are at least its upper
// bound: the lead time for steps 0-16, 20 for the just-before step, 6 for the at-release step) is
// cleared; a step whose window is open now or over keeps its bit as it is. Other bits stay.
// For the import, on a ticked record whose release time it changed.
uint32_t RearmedSteps(uint32_t firedSteps, int64_t newReleaseTime, int64_t now);
