#include "calendar/day_list.h"

#include <optional>

#include "common/os.h"

namespace {

std::optional<int64_t> LocalMidnight(const CalendarDate& date) {
    LocalDateTime midnight;
    midnight.year = date.year;
    midnight.month = date.month;
    midnight.day = date.day;
    return os::LocalToUtc(midnight);  // day 32 is the next month's first
}

}  // namespace

DayListing ListDay(const IndicatorStore& store, const CalendarDate& date,
                   const ReleaseFilter& filter) {
    DayListing listing;
    // One conversion per day boundary instead of one per record; when a boundary cannot be
    // converted, each record's own local date decides.
    const std::optional<int64_t> begin = LocalMidnight(date);
    const std::optional<int64_t> end = LocalMidnight({date.year, date.month, date.day + 1});
    for (const auto& [key, record] : store.records()) {
        const bool onDate = begin && end ? record.releaseTime >= *begin && record.releaseTime < *end
                                         : LocalDateOf(record.releaseTime) == date;
        if (!onDate) {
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
