// What the user is told of a change to a release they ticked, in a balloon.
#pragma once

#include <string>
#include <string_view>

#include "calendar/indicator_feed.h"
#include "calendar/indicator_record.h"

inline constexpr std::string_view kReleaseMovedTitle = "発表時刻が変更されました";
inline constexpr std::string_view kResultArrivedTitle = "指標の結果が発表されました";

std::string_view TickedChangeTitle(TickedReleaseChange::Kind kind);

// Moved: the name, then the old and the new local time ("12/15 21:30 → 12/15 22:29").
// Result: the name, then the actual result, the forecast and the previous value.
std::string TickedChangeText(const TickedReleaseChange& change, const IndicatorRecord& release);
