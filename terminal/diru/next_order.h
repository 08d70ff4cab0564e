// The next armed auto-trade order as the gadget publishes it, decoded for the expert adviser,
// and which of the terminal's symbols it trades.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace diru {

// The user data of the three chained windows, as a 32-bit reader sees it: the release time's
// low 32 bits, the currency bits, the side code.
using PublishedValues = std::array<uint32_t, 3>;

struct NextOrder {
    int64_t releaseTime = 0;    // seconds since 1970 UTC
    uint32_t currencyBits = 0;  // bit i trades kCurrencyPairs[i]
    int32_t side = 0;           // kTradeBothSides, kTradeBuyOnly or kTradeSellOnly
};

// The order, or nullopt when nothing is armed: the gadget then publishes zeros, and an armed
// entry always trades at least one pair.
std::optional<NextOrder> DecodeNextOrder(const PublishedValues& values, int64_t now);

// The time whose low 32 bits are `low` that lies nearest to `now`: the gadget publishes only
// releases a few days ahead, so this stays right past 2038.
int64_t ReleaseTimeNear(uint32_t low, int64_t now);

// Whether the symbol is one of the pairs the currency bits trade.
bool TradesSymbol(uint32_t currencyBits, std::wstring_view symbol);

}  // namespace diru
