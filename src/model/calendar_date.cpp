/*
 * Turns moments into local dates, pages by month and moves the selected day along when today
 * changes.
 */
#include "model/calendar_date.h"

#include "common/os.h"

CalendarDate LocalDateOf(int64_t utc) {
    const LocalDateTime local = os::UtcToLocal(utc);
    return {local.year, local.month, local.day};
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2) {
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    // Adding 12 before the remainder lets a month one step outside the year wrap: 0 reads December
    // and 13 January.
    return kDays[(month - 1 + 12) % 12];
}

CalendarDate NextMonth(const CalendarDate& date) {
    return date.month >= 12 ? CalendarDate{date.year + 1, 1, 1}
                            : CalendarDate{date.year, date.month + 1, 1};
}

CalendarDate PreviousMonth(const CalendarDate& date) {
    return date.month <= 1 ? CalendarDate{date.year - 1, 12, 1}
                           : CalendarDate{date.year, date.month - 1, 1};
}

bool FollowToday(CalendarDate& selected, CalendarDate& lastSeen, const CalendarDate& today) {
    // Must be worked out before `lastSeen` is overwritten. A user looking at the 3rd while today
    // goes from the 4th to the 5th stays on the 3rd.
    const bool moved = today != selected && lastSeen == selected;
    if (moved) {
        selected = today;
    }
    lastSeen = today;
    return moved;
}
