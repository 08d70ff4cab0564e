/*
 * Words the title and text of a notice about a ticked release. Both functions treat a kind other
 * than Moved as an arrived result.
 */
#include "calendar/ticked_change_text.h"

#include <cstdio>

#include "common/os.h"

namespace {

std::string LocalTime(int64_t time) {
    const LocalDateTime local = os::UtcToLocal(time);
    char text[32];
    // Only the hour and minute are padded: 5 January, five past nine, reads "1/5 09:05".
    std::snprintf(text, sizeof text, "%d/%d %02d:%02d", local.month, local.day, local.hour,
                  local.minute);
    return text;
}

}  // namespace

std::string_view TickedChangeTitle(TickedReleaseChange::Kind kind) {
    return kind == TickedReleaseChange::Kind::Moved ? kReleaseMovedTitle : kResultArrivedTitle;
}

std::string TickedChangeText(const TickedReleaseChange& change, const IndicatorRecord& release) {
    // The old time comes from the change and the new one from the record, so the record must
    // already hold the new time.
    if (change.kind == TickedReleaseChange::Kind::Moved) {
        return release.name + "\n" + LocalTime(change.previousTime) + " → " +
               LocalTime(release.releaseTime);
    }
    return release.name + "\n結果:" + release.actual + "　予想:" + release.forecast +
           "　前回値:" + release.previous;
}
