// The sequence of sounds before every release the user ticked: one at each lead time from two
// hours down to one minute, one 20 seconds before and one 6 seconds before. Runs on the
// one-second tick; every step done is recorded in the store so it never sounds twice.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "alerts/alert_mute.h"
#include "alerts/alert_steps.h"
#include "alerts/sound_player.h"
#include "calendar/indicator_store.h"
#include "common/clock.h"
#include "common/save_report.h"
#include "model/settings.h"

// Starts a one-shot wait; the owner calls AlertTiming::OnGapElapsed when it is over.
class OneShotTimer {
  public:
    virtual ~OneShotTimer() = default;
    virtual void Start(int milliseconds) = 0;
};

class AlertTiming {
  public:
    struct Dependencies {
        IndicatorStore& store;
        const Settings& settings;
        SoundPlayer& player;
        const Clock& clock;
        OneShotTimer& gapTimer;
        std::string storePath;
        // While it is in force nothing plays (a sound held back for a chime's gap neither), but
        // steps are marked done as ever. None: never muted.
        const AlertMute* mute = nullptr;
        // Where the saves of the marks report. None: not reported.
        SaveReport* saves = nullptr;
    };

    explicit AlertTiming(Dependencies dependencies);

    // Every second: the earliest pending release with its alert on, its due step if any.
    void alertTick();

    // The 2-second gap after the announcement chime is over: the sounds held back play now.
    void OnGapElapsed();

  private:
    void minuteStepCheck(const IndicatorRecord& candidate);
    void finalStepCheck(const IndicatorRecord& candidate);

    bool Muted() const;
    // Marks and saves; a failed save is reported.
    void MarkSteps(int64_t releaseTime, uint32_t bits);
    // The chime (when enabled) and the gap after it.
    void PlayChime();
    void PlaySlot(int slot);
    void Play(const std::string& path);

    Dependencies d_;
    // Sounds requested while a gap runs wait here (nullopt: a further gap), so the order and the
    // gaps stay as they would with a wait, while the window keeps working.
    std::deque<std::optional<std::string>> heldBack_;
    bool gapRunning_ = false;
};
