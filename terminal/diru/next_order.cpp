/*
 * Turns the three published numbers into an order with a full release time, and matches symbols
 * against the pairs its bits select.
 */
#include "diru/next_order.h"

#include <string>

#include "diru/symbols.h"
#include "mt4/auto_trade_list.h"

namespace diru {

std::optional<NextOrder> DecodeNextOrder(const PublishedValues& values, int64_t now) {
    if (values[1] == 0) {
        return std::nullopt;
    }
    return NextOrder{ReleaseTimeNear(values[0], now), values[1], static_cast<int32_t>(values[2])};
}

// For now = 0x100000005 and low = 0xFFFFFFFE the difference is -7, giving 0xFFFFFFFE, just before
// the 32-bit wrap.
int64_t ReleaseTimeNear(uint32_t low, int64_t now) {
    // The difference of the low halves, taken as a signed 32-bit number.
    return now + static_cast<int32_t>(low - static_cast<uint32_t>(now));
}

bool TradesSymbol(uint32_t currencyBits, std::wstring_view symbol) {
    for (size_t bit = 0; bit < kCurrencyPairs.size(); ++bit) {
        const std::string_view pair = kCurrencyPairs[bit];
        if ((currencyBits >> bit & 1) != 0 &&
            SymbolIsPair(symbol, std::wstring(pair.begin(), pair.end()))) {
            return true;
        }
    }
    return false;
}

}  // namespace diru
