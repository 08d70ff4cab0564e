// The releases the indicator list shows for one local day.
#pragma once

#include <cstdint>
#include <vector>

#include "calendar/calendar_date.h"
#include "calendar/indicator_store.h"

// The ids of every record released on `date` in local time, in store order. Ids, not records:
// the list keeps them across store rebuilds and looks each one up when it draws or acts.
std::vector<int32_t> RecordIdsOnDate(const IndicatorStore& store, const CalendarDate& date);
