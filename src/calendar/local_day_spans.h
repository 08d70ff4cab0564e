// Consecutive local days as spans of UTC seconds. Each day boundary is converted once, so that a
// walk of the store asks the time zone nothing per record; where the clocks change, a day lasts
// 23 or 25 hours and keeps all of them.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "model/calendar_date.h"

class LocalDaySpans {
  public:
    // `count` days from `first`, all in first's month.
    LocalDaySpans(const CalendarDate& first, int count);

    // Which of the days (0 for `first`) the moment falls on in local time; nullopt outside them.
    std::optional<int> DayIndexOf(int64_t utc) const;

  private:
    CalendarDate first_;
    int count_;
    // Local midnight of each day and of the day after the last, in UTC; empty when one of them
    // could not be converted: each moment's own local date decides then.
    std::vector<int64_t> starts_;
};
