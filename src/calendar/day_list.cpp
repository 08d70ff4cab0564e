/*
 * Walks the whole store, places each release in a local day through LocalDaySpans and applies the
 * filter to those that fall inside. ListDay spans one day and the month walk spans the whole
 * month. RecordIdsOnDate reuses ListDay with a default filter.
 */
#include "calendar/day_list.h"

#include "calendar/local_day_spans.h"

DayListing ListDay(const IndicatorStore& store, const CalendarDate& date,
                   const ReleaseFilter& filter) {
    DayListing listing;
    const LocalDaySpans day(date, 1);
    for (const auto& [key, record] : store.records()) {
        if (!day.DayIndexOf(record.releaseTime)) {
            continue;
        }
        if (filter.Shows(record)) {
            listing.shownIds.push_back(record.id);
        } else {
            ++listing.hiddenCount;
        }
    }
    return listing;
}

std::vector<int32_t> RecordIdsOnDate(const IndicatorStore& store, const CalendarDate& date) {
    return ListDay(store, date, ReleaseFilter()).shownIds;
}

MarkedDays DaysWithShownReleases(const IndicatorStore& store, int year, int month,
                                 const ReleaseFilter& filter) {
    MarkedDays marked;
    const LocalDaySpans days({year, month, 1}, DaysInMonth(year, month));
    for (const auto& [key, record] : store.records()) {
        if (const std::optional<int> index = days.DayIndexOf(record.releaseTime);
            index && filter.Shows(record)) {
            // Indexes count from 0 and days from 1: index 3 sets bit 4, and bit 0 stays clear.
            marked.set(*index + 1);
        }
    }
    return marked;
}
