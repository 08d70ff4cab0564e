// The line naming the next ticked release and the time left to it:
//   "次のアラート 米・雇用統計 まで 01:23:45"     (below 24 hours)
//   "次のアラート 米・雇用統計 まで 2日 03:04:05"  (from 24 hours on: whole days, then the rest)
// Rebuilt every second in a buffer of its own, without allocating, so that the pane repaints only
// when the text changed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "calendar/indicator_store.h"

class AlertCountdown {
  public:
    // The longest text; a name that does not fit is cut at a character's start.
    static constexpr size_t kCapacity = 256;

    // The text for `now` (the clock the alerts follow): the store's next alert candidate and the
    // seconds from now to its release (never 0: at its release second a release stops being the
    // candidate); empty without a candidate. True when the text differs from the one before.
    // Window's thread, as the store.
    bool Update(const IndicatorStore& store, int64_t now);

    std::string_view Text() const { return std::string_view(text_.data(), size_); }

  private:
    std::array<char, kCapacity> text_{};
    size_t size_ = 0;
};
