/*
 * Each tick takes the store's next candidate, plays the minute or final step that has come due and
 * marks it through the store so that it does not sound again. A chime starts a gap during which
 * later sounds wait in heldBack_, where an empty entry stands for a further chime's gap.
 * OnGapElapsed has to run when the gap timer ends, since it clears gapRunning_ and drains the
 * queue.
 */
#include "alerts/alert_timing.h"

#include "alerts/sound_slots.h"

namespace {

constexpr int kChimeGapMs = 2000;

// Bits i to 16: the step and every step with a longer lead time.
constexpr uint32_t StepAndLongerLeads(int step) {
    // For step 10, 0x1FFFF without its low ten bits is 0x1FC00: bits 10 to 16.
    return ((1u << kMinuteSteps) - 1) & ~((1u << step) - 1);
}

}  // namespace

AlertTiming::AlertTiming(Dependencies dependencies) : d_(std::move(dependencies)) {}

void AlertTiming::alertTick() {
    const IndicatorRecord* candidate = d_.store.nextAlertCandidate(d_.clock.Now());
    if (candidate == nullptr) {
        return;
    }
    minuteStepCheck(*candidate);
    finalStepCheck(*candidate);
}

void AlertTiming::minuteStepCheck(const IndicatorRecord& candidate) {
    const int64_t secondsToRelease = candidate.releaseTime - d_.clock.Now();
    for (int step = 0; step < kMinuteSteps; ++step) {
        const StepWindow& window = kMinuteStepWindows[step];
        // The windows do not overlap, so at most one step is due; at 1100 seconds it is step 10.
        const bool due = secondsToRelease < window.leadTime && secondsToRelease >= window.latest &&
                         (candidate.firedSteps & (1u << step)) == 0;
        if (!due) {
            continue;
        }
        if (isSlotEnabled(d_.settings, step)) {
            PlayChime();
            PlaySlot(step);
        }
        // Marked whether or not a sound played, so enabling the slot later in the window does not
        // sound it late.
        MarkSteps(candidate.releaseTime, StepAndLongerLeads(step));
        return;
    }
}

void AlertTiming::finalStepCheck(const IndicatorRecord& candidate) {
    const int64_t releaseTime = candidate.releaseTime;
    const int64_t secondsToRelease = releaseTime - d_.clock.Now();
    if (secondsToRelease < kJustBeforeSeconds && (candidate.firedSteps & kJustBeforeStepBit) == 0) {
        MarkSteps(releaseTime, kJustBeforeStepBit);
        PlayChime();
        if (isSlotEnabled(d_.settings, kSlotJustBefore)) {
            PlaySlot(kSlotJustBefore);
        }
    }
    // Not an else: if the first tick comes with 4 seconds left, both final steps run in this call,
    // just-before first.
    if (secondsToRelease < kAtReleaseSeconds && (candidate.firedSteps & kAtReleaseStepBit) == 0) {
        MarkSteps(releaseTime, kAtReleaseStepBit);
        if (isSlotEnabled(d_.settings, kSlotAtRelease)) {
            PlaySlot(kSlotAtRelease);
        }
    }
}

bool AlertTiming::Muted() const {
    return d_.mute != nullptr && d_.mute->IsMuted(d_.clock.Now());
}

void AlertTiming::MarkSteps(int64_t releaseTime, uint32_t bits) {
    const bool saved = d_.store.markSteps(releaseTime, bits, d_.storePath);
    if (d_.saves != nullptr) {
        d_.saves->Note(saved);
    }
}

void AlertTiming::PlayChime() {
    if (!isSlotEnabled(d_.settings, kSlotAnnouncementChime) || Muted()) {
        return;
    }
    // Played before gapRunning_ is set; otherwise the chime would wait behind its own gap.
    PlaySlot(kSlotAnnouncementChime);
    if (gapRunning_) {
        heldBack_.emplace_back(std::nullopt);  // this chime's gap follows the one running
    } else {
        gapRunning_ = true;
        d_.gapTimer.Start(kChimeGapMs);
    }
}

void AlertTiming::PlaySlot(int slot) {
    Play(d_.settings.soundFile[slot]);
}

void AlertTiming::Play(const std::string& path) {
    if (Muted()) {
        return;
    }
    if (gapRunning_) {
        heldBack_.push_back(path);
    } else {
        d_.player.playSound(path, 0);
    }
}

void AlertTiming::OnGapElapsed() {
    gapRunning_ = false;
    if (Muted()) {
        heldBack_.clear();  // chosen during the gap: what the chime announced stays silent
        return;
    }
    while (!heldBack_.empty()) {
        std::optional<std::string> path = std::move(heldBack_.front());
        heldBack_.pop_front();
        if (!path) {
            // With voice A, chime B, the empty entry and voice B held, the first two play now and
            // voice B waits another 2000 ms.
            gapRunning_ = true;
            d_.gapTimer.Start(kChimeGapMs);
            return;
        }
        d_.player.playSound(*path, 0);
    }
}
