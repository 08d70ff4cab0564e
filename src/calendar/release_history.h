// The recent results of one indicator, for the chart beside its details.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/indicator_record.h"
#include "calendar/indicator_store.h"
#include "calendar/result_value.h"

inline constexpr size_t kHistoryLength = 12;

struct HistoryPoint {
    int64_t releaseTime = 0;
    ResultValue actual;
    std::optional<ResultValue> forecast;  // nullopt when the forecast gives no number
    // The values as the feed wrote them ("22.5万件"), for the chart's text.
    std::string shownActual;
    std::string shownForecast;
};

// The name of the series a release belongs to: its name without a last bracketed period label,
// "(11月)", "（7-9月期・速報値）", "(12/13終了週)", and the blanks before it. The store knows an
// indicator by name and country, and keeps one record of each, so the feed names every release
// of a series by its period; a bracket holding no digit, or no date or period word, is part of
// the name ("(前年比)", "(U6)").
std::string_view SeriesName(std::string_view name);

// The newest kHistoryLength releases of the same series as `selected` (same country, same
// SeriesName, `selected` itself included) released by `now` (release time at or before it),
// oldest first. A release whose actual result gives no number (not published yet, "未定",
// garbage) is left out: the chart has nothing to draw for it, and it does not take one of the
// places. Releases at the same time keep their store order.
std::vector<HistoryPoint> ReleaseHistory(const IndicatorStore& store,
                                         const IndicatorRecord& selected, int64_t now);
