/*
 * Turns a mute choice into a fixed end time, so asking whether it still holds is one comparison.
 */
#include "alerts/alert_mute.h"

#include "common/os.h"

namespace {

constexpr int64_t kThirtyMinutes = 1800;
constexpr int64_t kOneHour = 3600;

std::optional<int64_t> NextMorning(int64_t now) {
    LocalDateTime morning = os::UtcToLocal(now);
    morning.hour = kMuteMorningHour;
    morning.minute = 0;
    morning.second = 0;
    std::optional<int64_t> end = os::LocalToUtc(morning);
    // At 07:00:00 sharp the first result equals now and would end the mute at once, hence <=.
    if (end && *end <= now) {
        ++morning.day;  // the conversion carries a day past the month's end into the next month
        // Converted again, not moved by 86400 seconds, as a local day can last 23 or 25 hours.
        end = os::LocalToUtc(morning);
    }
    return end;
}

}  // namespace

std::optional<int64_t> MutedUntil(MuteChoice choice, int64_t now) {
    switch (choice) {
        case MuteChoice::Off:
            return std::nullopt;
        case MuteChoice::ThirtyMinutes:
            return now + kThirtyMinutes;
        case MuteChoice::OneHour:
            return now + kOneHour;
        case MuteChoice::UntilMorning:
            return NextMorning(now);
    }
    return std::nullopt;
}

bool IsMuted(std::optional<int64_t> mutedUntil, int64_t now) {
    return mutedUntil && now < *mutedUntil;
}
