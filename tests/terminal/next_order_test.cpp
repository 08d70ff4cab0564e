/*
 * Tests the decoding functions directly, without windows and with the current time passed in.
 * DecodeNextOrder is fed the output of NextOrderValues, so encoder and decoder are held to each
 * other and a change to the format on one side alone shows up here.
 */
#include "diru/next_order.h"

#include <gtest/gtest.h>

#include "mt4/exchange_values.h"

namespace {

constexpr int64_t kNow = 1765800000;

// The values as the gadget's windows hold them: what ExchangeWindows::Publish stores.
diru::PublishedValues AsPublished(const std::array<int32_t, 3>& values) {
    // The casts keep the bit pattern, so a negative value such as -1 becomes 0xFFFFFFFF.
    return {static_cast<uint32_t>(values[0]), static_cast<uint32_t>(values[1]),
            static_cast<uint32_t>(values[2])};
}

TEST(DecodeNextOrder, ReadsWhatTheGadgetEncodes) {
    IndicatorStore store;
    int32_t nextId = 1;
    IndicatorRecord record;
    record.name = "release";
    record.country = 1;
    record.releaseTime = kNow + 3600;
    const int32_t id = store.add(record, nextId).id;
    AutoTradeList list;
    // The third case sets bit 31, which makes the stored word negative; the bits must still come
    // back as 0xA0000000.
    const struct {
        int32_t currencies, direction, side;
    } cases[] = {{0x4001, 0, kTradeBothSides},
                 {0x02004001, 1, kTradeSellOnly},
                 {static_cast<int32_t>(0x80000000u | 0x20000000), 2, kTradeBuyOnly}};
    for (const auto& c : cases) {
        AutoTradeEntry& entry = list.FindOrCreate(id);
        entry.words[AutoTradeEntry::kCurrencyLow] = c.currencies;
        entry.words[AutoTradeEntry::kDirection] = c.direction;
        const auto order =
            diru::DecodeNextOrder(AsPublished(NextOrderValues(store, list, kNow)), kNow);
        // Stops the test here if nothing was decoded, since the lines below dereference the
        // result.
        ASSERT_TRUE(order.has_value()) << c.currencies;
        EXPECT_EQ(order->releaseTime, kNow + 3600);
        EXPECT_EQ(order->currencyBits, static_cast<uint32_t>(c.currencies));
        EXPECT_EQ(order->side, c.side);
    }
    list.Clear();
    EXPECT_FALSE(diru::DecodeNextOrder(AsPublished(NextOrderValues(store, list, kNow)), kNow));
}

TEST(ReleaseTimeNear, TakesTheFullTimeNearestToNow) {
    // A time cut to 32 bits repeats after this many seconds.
    constexpr int64_t kWrap = int64_t{1} << 32;
    const struct {
        int64_t release, now;
    } cases[] = {
        {kNow + 60, kNow},
        {kNow, kNow},
        {kNow - 5, kNow},                                     // just due
        {kNow + 604800, kNow},                                // seven days ahead
        {(int64_t{1} << 31) + 100, (int64_t{1} << 31) - 50},  // across 2038
        {kWrap + 30, kWrap - 30},                             // across 2106
        {3 * kWrap + 12345, 3 * kWrap + 10000},
    };
    for (const auto& c : cases) {
        // Only the low 32 bits go in, and now has to supply the rest. For the release at kWrap +
        // 30 the function sees 30; with now at kWrap - 30, the candidate kWrap + 30 is 60 seconds
        // away and 30 is almost a whole wrap away.
        EXPECT_EQ(diru::ReleaseTimeNear(static_cast<uint32_t>(c.release), c.now), c.release)
            << c.release << " at " << c.now;
    }
}

TEST(TradesSymbol, MatchesThePairsOfTheSetBits) {
    // Bit i is kCurrencyPairs[i]: 0 AUDCAD, 14 EURUSD, 25 USDJPY, 29 XAGUSD.
    const uint32_t bits = 1u << 0 | 1u << 14 | 1u << 29;
    // A pair must stand at the start of the symbol, in either case, and may have a suffix. EURUS
    // is too short and mEURUSD has a letter in front, so both fail although bit 14 is set.
    const struct {
        const wchar_t* symbol;
        bool traded;
    } cases[] = {{L"AUDCAD", true},  {L"EURUSD", true},  {L"eurusd.pro", true},
                 {L"XAGUSDm", true}, {L"USDJPY", false}, {L"AUDCHF", false},
                 {L"EURUS", false},  {L"", false},       {L"mEURUSD", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(diru::TradesSymbol(bits, c.symbol), c.traded) << c.symbol;
    }
    EXPECT_FALSE(diru::TradesSymbol(0, L"EURUSD"));
    // USDJPY was refused above only because its bit was clear; with bit 25 set it matches.
    EXPECT_TRUE(diru::TradesSymbol(1u << 25, L"USDJPY"));
}

}  // namespace
