// A day of the calendar as the user sees it (local time), and the moves the gadget makes with
// it: month paging and following today across midnight.
#pragma once

#include <cstdint>

struct CalendarDate {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31

    bool operator==(const CalendarDate&) const = default;
};

// The local date of a moment.
CalendarDate LocalDateOf(int64_t utc);

int DaysInMonth(int year, int month);

// Day 1 of the following or preceding month, with the year carried.
CalendarDate NextMonth(const CalendarDate& date);
CalendarDate PreviousMonth(const CalendarDate& date);

// Called every second with today's date. When the day has changed while the user was looking
// at the day that ended (`selected` equal to `lastSeen`), `selected` moves to today and true is
// returned. `lastSeen` becomes today in every case.
bool FollowToday(CalendarDate& selected, CalendarDate& lastSeen, const CalendarDate& today);
