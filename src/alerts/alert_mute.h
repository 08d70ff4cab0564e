// The user's silence for the alerts, chosen from the menu for a while. While it lasts the alert
// timing plays nothing but still marks every step done, so nothing is replayed when it ends.
#pragma once

#include <cstdint>
#include <optional>

enum class MuteChoice {
    Off,
    ThirtyMinutes,
    OneHour,
    UntilMorning,  // the next 07:00 local time
};

inline constexpr int kMuteMorningHour = 7;

// When a mute chosen at `now` ends, seconds since 1970 UTC; nullopt for Off (and when the local
// morning cannot be converted). UntilMorning ends at the first local 07:00:00 after now: chosen
// at 02:00 that is the same day's, at 07:00 or 23:00 the next day's. It goes through the PC's
// time zone, so on a day when daylight saving begins or ends the mute is an hour shorter or
// longer and still ends at 07:00 on the wall clock.
std::optional<int64_t> MutedUntil(MuteChoice choice, int64_t now);

// True while `now` is before `mutedUntil`.
bool IsMuted(std::optional<int64_t> mutedUntil, int64_t now);

// The mute in force, kept on the window's thread (where the menu chooses and the alert timing
// asks).
class AlertMute {
  public:
    void Choose(MuteChoice choice, int64_t now) { mutedUntil_ = MutedUntil(choice, now); }
    // A mute chosen in an earlier run.
    void Restore(std::optional<int64_t> mutedUntil) { mutedUntil_ = mutedUntil; }
    std::optional<int64_t> Until() const { return mutedUntil_; }
    bool IsMuted(int64_t now) const { return ::IsMuted(mutedUntil_, now); }

  private:
    std::optional<int64_t> mutedUntil_;
};
