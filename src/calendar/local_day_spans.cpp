/*
 * Converts the local midnights around a run of days to UTC once, then places moments among them by
 * binary search. The constructor stores count + 1 boundaries, the last closing the final day. If
 * one conversion fails it drops them all, and DayIndexOf compares local dates instead.
 */
#include "calendar/local_day_spans.h"

#include <algorithm>

#include "common/os.h"

LocalDaySpans::LocalDaySpans(const CalendarDate& first, int count) : first_(first), count_(count) {
    for (int day = 0; day <= count; ++day) {
        LocalDateTime midnight;
        midnight.year = first.year;
        midnight.month = first.month;
        midnight.day = first.day + day;  // the day after the month's last is the next month's first
        const std::optional<int64_t> utc = os::LocalToUtc(midnight);
        if (!utc) {
            starts_.clear();
            return;
        }
        starts_.push_back(*utc);
    }
}

std::optional<int> LocalDaySpans::DayIndexOf(int64_t utc) const {
    if (starts_.empty()) {
        const CalendarDate date = LocalDateOf(utc);
        const int index = date.day - first_.day;
        if (date.year != first_.year || date.month != first_.month || index < 0 ||
            index >= count_) {
            return std::nullopt;
        }
        return index;
    }
    if (utc < starts_.front() || utc >= starts_.back()) {
        return std::nullopt;
    }
    // The first midnight after the moment closes its day, so a moment equal to starts_[2] finds
    // entry 3 and gives day 2.
    const auto next = std::upper_bound(starts_.begin(), starts_.end(), utc);
    return static_cast<int>(next - starts_.begin()) - 1;
}
