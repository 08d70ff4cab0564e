#include "calendar/release_history.h"

#include <algorithm>
#include <utility>

std::vector<HistoryPoint> ReleaseHistory(const IndicatorStore& store,
                                         const IndicatorRecord& selected, int64_t now) {
    std::vector<HistoryPoint> points;
    for (const auto& [key, record] : store.records()) {
        if (!record.SameIndicator(selected) || record.releaseTime > now) {
            continue;
        }
        std::optional<ResultValue> actual = ParseResultValue(record.actual);
        if (actual) {
            points.push_back(
                {record.releaseTime, std::move(*actual), ParseResultValue(record.forecast)});
        }
    }
    // Store order is the order of the times the records were added with; the feed may have moved
    // a release since.
    std::stable_sort(
        points.begin(), points.end(),
        [](const HistoryPoint& a, const HistoryPoint& b) { return a.releaseTime < b.releaseTime; });
    if (points.size() > kHistoryLength) {
        points.erase(points.begin(), points.end() - kHistoryLength);
    }
    return points;
}
