// What the indicator list shows for one local day, and which days of a month the calendar marks.
#pragma once

#include <bitset>
#include <cstdint>
#include <vector>

#include "calendar/indicator_store.h"
#include "calendar/release_filter.h"
#include "model/calendar_date.h"

struct DayListing {
    // Ids, not records: the list keeps them across store rebuilds and looks each one up when it
    // draws or acts. In store order.
    std::vector<int32_t> shownIds;
    int hiddenCount = 0;  // released that day but hidden by the filter
};

// The records released on `date` in local time that `filter` shows, and how many it hides; one
// walk of the store for both.
DayListing ListDay(const IndicatorStore& store, const CalendarDate& date,
                   const ReleaseFilter& filter);

// The ids of every record released on `date` in local time, in store order (nothing filtered).
std::vector<int32_t> RecordIdsOnDate(const IndicatorStore& store, const CalendarDate& date);

// Bit d set: day d of the month has a release to show.
using MarkedDays = std::bitset<32>;

// The days of a month (local time) with at least one release that `filter` shows; one walk of
// the store for the whole month.
MarkedDays DaysWithShownReleases(const IndicatorStore& store, int year, int month,
                                 const ReleaseFilter& filter);
