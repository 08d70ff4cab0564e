// One release of an economic indicator.
#pragma once

#include <cstdint>

#include "common/compact_text.h"

struct IndicatorRecord {
    int64_t releaseTime = 0;  // seconds since 1970 UTC
    // Compact: the store keeps tens of thousands of records.
    CompactText name;
    CompactText forecast;
    CompactText actual;
    CompactText previous;
    int32_t country = -1;  // 0..15, -1 none
    int32_t importance = 0;
    int32_t highlight = 0;    // non-zero: the name is drawn in red
    uint32_t firedSteps = 0;  // alert steps done: bits 0-16 minute steps, 22 and 23 the final ones
    bool alertOn = false;
    bool silenced = false;
    int32_t id = 0;  // 0: not yet assigned

    // Two records describe the same indicator when name and country are equal.
    bool SameIndicator(const IndicatorRecord& other) const {
        return country == other.country && name == other.name;
    }
};
