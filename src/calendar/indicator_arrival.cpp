/*
 * Builds the arrival mark from two UTC times. An arrival of zero returns at once as never
 * received; otherwise local dates decide between a clock time and a date, while staleness is
 * judged on the UTC difference.
 */
#include "calendar/indicator_arrival.h"

#include <cstdio>

#include "common/os.h"

namespace {

constexpr char kMayBeMissing[] = "新しい指標や変更された指標が表示されていない可能性があります。";

// "12:34", or "12/16" for another day than `today`'s.
std::string ShortArrival(const LocalDateTime& arrived, const LocalDateTime& today) {
    char text[16];
    // The calendar date decides, not the time elapsed: data from 23:59 shows as a date two minutes
    // later.
    if (arrived.SameDate(today)) {
        std::snprintf(text, sizeof text, "%02d:%02d", arrived.hour, arrived.minute);
    } else {
        std::snprintf(text, sizeof text, "%d/%d", arrived.month, arrived.day);
    }
    return text;
}

std::string FullArrival(const LocalDateTime& arrived) {
    char text[32];
    std::snprintf(text, sizeof text, "%d/%02d/%02d %02d:%02d", arrived.year, arrived.month,
                  arrived.day, arrived.hour, arrived.minute);
    return text;
}

}  // namespace

ArrivalMark MarkIndicatorArrival(int64_t arrivedAt, int64_t now) {
    if (arrivedAt == 0) {
        return {"未受信", std::string("指標データをまだ受信していません。") + kMayBeMissing, true};
    }
    const LocalDateTime arrived = os::UtcToLocal(arrivedAt);
    const int64_t age = now - arrivedAt;
    ArrivalMark mark;
    mark.text = "受信 " + ShortArrival(arrived, os::UtcToLocal(now));
    // Exactly 3600 seconds is still fresh and 3601 is stale; a stamp 3601 seconds ahead gives an
    // age of -3601, which the second test catches.
    mark.stale = age > kIndicatorDataFreshSeconds || -age > kIndicatorDataFreshSeconds;
    mark.tooltip = mark.stale ? "指標データを1時間以上受信していません(最終受信 " +
                                    FullArrival(arrived) + ")。" + kMayBeMissing
                              : "指標データの最終受信 " + FullArrival(arrived);
    return mark;
}
