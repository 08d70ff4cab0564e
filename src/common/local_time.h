// Local calendar time, converted through the PC's time zone (daylight saving decided by the
// system).
#pragma once

#include <cstdint>
#include <optional>

struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 0;  // 0 Sunday .. 6 Saturday; filled by conversions from UTC

    bool SameDate(const LocalDateTime& other) const {
        return year == other.year && month == other.month && day == other.day;
    }
};

// Calendar arithmetic without any time zone: a date and time counted as if it were UTC.
LocalDateTime CivilFromSeconds(int64_t seconds);
int64_t SecondsFromCivil(const LocalDateTime& civil);

// The same moment with every field in range: 2024-01-32 becomes 2024-02-01, 25:00 the next day.
LocalDateTime Normalized(const LocalDateTime& local);
