/*
 * Turns the next armed entry and its release into three plain numbers, with zeros when either is
 * lacking.
 */
#include "mt4/exchange_values.h"

namespace {

// The entry's direction (0 both, 1 sell only, 2 buy only) as the expert adviser's side code.
int32_t SideCode(int32_t direction) {
    // The two numberings cross: sell is 1 in the entry but code 2, and buy is 2 but code 1. Other
    // values mean both sides.
    switch (direction) {
        case 1:
            return kTradeSellOnly;
        case 2:
            return kTradeBuyOnly;
        default:
            return kTradeBothSides;
    }
}

}  // namespace

std::array<int32_t, 3> NextOrderValues(const IndicatorStore& store, const AutoTradeList& list,
                                       int64_t now) {
    const AutoTradeEntry* entry = list.NextArmedEntry(store, now);
    const IndicatorRecord* record = entry ? store.findById(entry->indicatorId()) : nullptr;
    if (record == nullptr) {
        return {0, 0, 0};
    }
    return {static_cast<int32_t>(record->releaseTime), entry->words[AutoTradeEntry::kCurrencyLow],
            SideCode(entry->words[AutoTradeEntry::kDirection])};
}
