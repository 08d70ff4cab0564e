// What the gadget shows: the content view and the selections in it. Kept for the run only:
// every start shows the calendar at today.
#pragma once

#include <cstdint>
#include <optional>

#include "model/calendar_date.h"
#include "model/view_mode.h"

struct ViewState {
    ViewMode mode = ViewMode::Calendar;
    int newsPage = 0;  // 0 = the five newest
    // The day the indicator list shows, and today as the second's tick last saw it.
    CalendarDate selectedDate;
    CalendarDate lastSeenToday;
    // The id picked in the indicator list; an id stays valid across store rebuilds, a record
    // pointer would not.
    std::optional<int32_t> shownIndicatorId;
};
