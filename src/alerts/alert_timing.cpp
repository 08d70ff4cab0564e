#include "alerts/alert_timing.h"

#include <array>

#include "alerts/sound_slots.h"

namespace {

constexpr int kMinuteSteps = 17;  // step i plays slot i
constexpr int kChimeGapMs = 2000;
constexpr int64_t kJustBeforeSeconds = 20;
constexpr int64_t kAtReleaseSeconds = 6;

// Seconds to release in which a minute step is due: from `latest` (still worth sounding) up to
// below its lead time.
struct StepWindow {
    int64_t latest;
    int64_t leadTime;
};
constexpr std::array<StepWindow, kMinuteSteps> kStepWindows = {{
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

// Bits i to 16: the step and every step with a longer lead time.
constexpr uint32_t StepAndLongerLeads(int step) {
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
        const StepWindow& window = kStepWindows[step];
        const bool due = secondsToRelease < window.leadTime && secondsToRelease >= window.latest &&
                         (candidate.firedSteps & (1u << step)) == 0;
        if (!due) {
            continue;
        }
        if (isSlotEnabled(d_.settings, step)) {
            PlayChime();
            PlaySlot(step);
        }
        d_.store.markSteps(candidate.releaseTime, StepAndLongerLeads(step), d_.storePath);
        return;
    }
}

void AlertTiming::finalStepCheck(const IndicatorRecord& candidate) {
    const int64_t releaseTime = candidate.releaseTime;
    const int64_t secondsToRelease = releaseTime - d_.clock.Now();
    if (secondsToRelease < kJustBeforeSeconds && (candidate.firedSteps & kJustBeforeStepBit) == 0) {
        d_.store.markSteps(releaseTime, kJustBeforeStepBit, d_.storePath);
        PlayChime();
        if (isSlotEnabled(d_.settings, kSlotJustBefore)) {
            PlaySlot(kSlotJustBefore);
        }
    }
    if (secondsToRelease < kAtReleaseSeconds && (candidate.firedSteps & kAtReleaseStepBit) == 0) {
        d_.store.markSteps(releaseTime, kAtReleaseStepBit, d_.storePath);
        if (isSlotEnabled(d_.settings, kSlotAtRelease)) {
            PlaySlot(kSlotAtRelease);
        }
    }
}

void AlertTiming::PlayChime() {
    if (!isSlotEnabled(d_.settings, kSlotAnnouncementChime)) {
        return;
    }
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
    if (gapRunning_) {
        heldBack_.push_back(path);
    } else {
        d_.player.playSound(path, 0);
    }
}

void AlertTiming::OnGapElapsed() {
    gapRunning_ = false;
    while (!heldBack_.empty()) {
        std::optional<std::string> path = std::move(heldBack_.front());
        heldBack_.pop_front();
        if (!path) {
            gapRunning_ = true;
            d_.gapTimer.Start(kChimeGapMs);
            return;
        }
        d_.player.playSound(*path, 0);
    }
}
