// The recent results of one indicator, for the chart beside its details.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "calendar/indicator_record.h"
#include "calendar/indicator_store.h"
#include "calendar/result_value.h"

inline constexpr size_t kHistoryLength = 12;

struct HistoryPoint {
    int64_t releaseTime = 0;
    ResultValue actual;
    std::optional<ResultValue> forecast;  // nullopt when the forecast gives no number
};

// The newest kHistoryLength releases of the same indicator as `selected` (same name and
// country, `selected` itself included) released by `now` (release time at or before it), oldest
// first. A release whose actual result gives no number (not published yet, "未定", garbage) is
// left out: the chart has nothing to draw for it, and it does not take one of the places.
// Releases at the same time keep their store order.
std::vector<HistoryPoint> ReleaseHistory(const IndicatorStore& store,
                                         const IndicatorRecord& selected, int64_t now);
