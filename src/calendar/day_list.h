// The releases the indicator list shows for one local day.
#pragma once

#include <vector>

#include "calendar/calendar_date.h"
#include "calendar/indicator_store.h"

// Every record released on `date` in local time, in store order.
std::vector<const IndicatorRecord*> RecordsOnDate(const IndicatorStore& store,
                                                  const CalendarDate& date);
