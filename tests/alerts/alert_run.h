// An AlertTiming driven second by second on a fake clock, with what it plays recorded by slot,
// for tests that follow a release's whole alert sequence.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "alerts/alert_timing.h"
#include "alerts/sound_slots.h"
#include "support/fake_clock.h"
#include "support/temp_folder.h"

class AlertRun : public SoundPlayer, public OneShotTimer {
  public:
    struct Played {
        int64_t at;  // the clock when it started
        int slot;
        bool operator==(const Played&) const = default;
    };

    explicit AlertRun(int64_t start, const AlertMute* mute = nullptr)
        : clock(start), timing({store, settings, *this, clock, *this, storePath, mute}) {}

    IndicatorRecord& AddRelease(const std::string& name, int64_t releaseTime) {
        IndicatorRecord record;
        record.name = name;
        record.releaseTime = releaseTime;
        record.country = 10;
        record.alertOn = true;
        return store.add(record, nextRecordId_);
    }

    // One timer tick per second from `from` to `to`, the chime's gap ending as a window timer
    // would end it.
    void Tick(int64_t from, int64_t to) {
        for (int64_t now = from; now <= to; ++now) {
            clock.Set(now);
            if (gapEndsAt_ && *gapEndsAt_ <= now) {
                gapEndsAt_.reset();
                timing.OnGapElapsed();
            }
            timing.alertTick();
        }
    }

    // The slots of the steps played, in order, without the chimes.
    std::vector<int> StepSlots() const {
        std::vector<int> slots;
        for (const Played& sound : played) {
            if (sound.slot != kSlotAnnouncementChime) {
                slots.push_back(sound.slot);
            }
        }
        return slots;
    }

    FakeClock clock;
    TempFolder folder;
    std::string storePath = folder.File("iaindex2.dat");
    IndicatorStore store;
    Settings settings;
    std::vector<Played> played;
    AlertTiming timing;

  private:
    void playSound(const std::string& path, int delayMs) override {
        EXPECT_EQ(delayMs, 0);
        for (int slot = 0; slot < kSoundSlotCount; ++slot) {
            if (settings.soundFile[slot] == path) {
                played.push_back({clock.Now(), slot});
                return;
            }
        }
        ADD_FAILURE() << "not a slot's file: " << path;
    }
    void Start(int milliseconds) override { gapEndsAt_ = clock.Now() + milliseconds / 1000; }

    int32_t nextRecordId_ = 1;
    std::optional<int64_t> gapEndsAt_;
};

inline std::ostream& operator<<(std::ostream& out, const AlertRun::Played& sound) {
    return out << "{" << sound.at << ", slot " << sound.slot << "}";
}
