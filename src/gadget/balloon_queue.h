// Balloons of the notification area, one at a time. The shell replaces a balloon that is up by
// the next one of the same icon at once (Wine even drops the first when the second comes within
// two seconds), so a moved release told at start would vanish under the notices' balloon that
// comes a moment later. A balloon that comes while another is up waits its turn, as does one
// that comes before the icon is there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "ui/app_messages.h"

struct Balloon {
    BalloonKind kind = BalloonKind::None;
    std::string title;
    std::string text;
    int timeoutMs = 0;
};

// The shortest time a shell keeps a balloon up: the next one waits this long after it.
inline constexpr int64_t kBalloonTurnMs = 10000;
// Balloons that wait beyond this many: the oldest waiting one is dropped, so that a feed that
// goes wild cannot fill the queue for hours.
inline constexpr size_t kMostWaitingBalloons = 8;

class BalloonQueue {
  public:
    // Puts `balloon` behind the ones waiting.
    void Add(Balloon balloon);
    // The waiting balloon whose turn has come at `nowMs` (a steady clock's milliseconds), if any:
    // the first one at once, each next one kBalloonTurnMs after the one before.
    std::optional<Balloon> Next(int64_t nowMs);

  private:
    std::deque<Balloon> waiting_;
    std::optional<int64_t> lastShownMs_;
};
