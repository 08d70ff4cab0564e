// The releases the indicator list shows for one local day.
#pragma once

#include <cstdint>
#include <vector>

#include "calendar/calendar_date.h"
#include "calendar/indicator_store.h"
#include "calendar/release_filter.h"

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
