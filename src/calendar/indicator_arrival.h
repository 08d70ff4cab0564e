// The mark in the indicator pane that tells when the indicator data last arrived, and warns when
// that is so long ago that releases may be missing.
#pragma once

#include <cstdint>
#include <string>

// The data is fetched every 15 minutes: an hour without it is three fetches missed.
inline constexpr int64_t kIndicatorDataFreshSeconds = 3600;

struct ArrivalMark {
    // "受信 12:34"; "受信 12/16" when it arrived on another day; "未受信" when it never did.
    std::string text;
    // The arrival in full, and what being stale means for the user.
    std::string tooltip;
    bool stale = false;

    bool operator==(const ArrivalMark&) const = default;
};

// The mark at `now` for data that arrived at `arrivedAt` (seconds since 1970 UTC, 0 never),
// local times by the PC's time zone. Stale when it never arrived or arrived more than
// kIndicatorDataFreshSeconds from now, either way: a stamp far ahead of the clock was made by a
// clock that was wrong, and says nothing of what arrived lately.
ArrivalMark MarkIndicatorArrival(int64_t arrivedAt, int64_t now);
