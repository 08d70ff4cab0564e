// What the feed targets run beside in place of the gadget: a clock that stands still and a
// player that plays nothing.
#pragma once

#include <cstdint>
#include <string>

#include "alerts/sound_player.h"
#include "common/clock.h"

namespace fuzz {

inline constexpr int64_t kNow = 1765800000;  // 2025-12-15 12:00 UTC

class SilentPlayer final : public SoundPlayer {
  public:
    void playSound(const std::string&, int) override {}
};

class FixedClock final : public Clock {
  public:
    int64_t Now() const override { return kNow; }
};

}  // namespace fuzz
