/*
 * Converts between a count of seconds and calendar fields by integer arithmetic, without loops or
 * a table of month lengths. Both directions count years from 1 March, which puts the leap day
 * last, and work in 400-year eras of 146097 days each. Normalized goes through both, so
 * overflowing fields carry over and the weekday is filled in.
 */
#include "common/local_time.h"

#include "common/os.h"

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (month and day may be out of range).
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
    // Month 14 of 2023 becomes February 2024; month 0 is left at 0 by the remainder and becomes
    // December of the year before.
    year += (month - 1) / 12;
    month = (month - 1) % 12 + 1;
    if (month <= 0) {
        month += 12;
        --year;
    }
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

int64_t FloorDiv(int64_t a, int64_t b) {
    // Division in C++ rounds toward zero; rounding down puts second -1 on day -1, at 23:59:59.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

}  // namespace

LocalDateTime CivilFromSeconds(int64_t seconds) {
    const int64_t days = FloorDiv(seconds, 86400);
    const int64_t secondOfDay = seconds - days * 86400;
    const int64_t z = days + 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t dayOfEra = z - era * 146097;
    // The corrections take out leap days before dividing by 365: day 1460, the leap day ending the
    // fourth year, gives 1459 / 365 = 3, not 4.
    const int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t mp = (5 * dayOfYear + 2) / 153;
    LocalDateTime result;
    result.day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    result.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    result.year = static_cast<int>(yearOfEra + era * 400 + (result.month <= 2));
    result.hour = static_cast<int>(secondOfDay / 3600);
    result.minute = static_cast<int>(secondOfDay / 60 % 60);
    result.second = static_cast<int>(secondOfDay % 60);
    result.weekday = static_cast<int>(((days + 4) % 7 + 7) % 7);  // 1970-01-01 was a Thursday
    return result;
}

int64_t SecondsFromCivil(const LocalDateTime& civil) {
    return DaysFromCivil(civil.year, civil.month, civil.day) * 86400 + int64_t{civil.hour} * 3600 +
           int64_t{civil.minute} * 60 + civil.second;
}

LocalDateTime Normalized(const LocalDateTime& local) {
    return CivilFromSeconds(SecondsFromCivil(local));
}
