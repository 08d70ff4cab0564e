/*
 * Checks the three numbers published for the next order: release time, pair bits and side code.
 * They come from the first armed entry whose release lies within the look-ahead window, and are
 * zeros when there is none. Each test fills the store first, because the id it returns is what
 * ties an entry to its release.
 */
#include "mt4/exchange_values.h"

#include <gtest/gtest.h>

namespace {

constexpr int64_t kNow = 1765800000;

class ExchangeValuesTest : public ::testing::Test {
  protected:
    int32_t AddRelease(int64_t time) {
        IndicatorRecord record;
        record.name = "release " + std::to_string(time);
        record.country = 1;
        record.releaseTime = time;
        return store.add(record, nextId).id;
    }
    void Arm(int32_t id, int32_t currencies, int32_t direction) {
        AutoTradeEntry& entry = list.FindOrCreate(id);
        entry.words[AutoTradeEntry::kCurrencyLow] = currencies;
        entry.words[AutoTradeEntry::kDirection] = direction;
    }

    IndicatorStore store;
    AutoTradeList list;
    int32_t nextId = 1;
};

TEST_F(ExchangeValuesTest, NothingArmedPublishesZeros) {
    AddRelease(kNow + 60);
    EXPECT_EQ(NextOrderValues(store, list, kNow), (std::array<int32_t, 3>{0, 0, 0}));
}

TEST_F(ExchangeValuesTest, TheNextArmedReleaseWithItsPairsAndSide) {
    const int32_t unarmed = AddRelease(kNow + 60);
    // An entry with no pair bits is passed over, although its release comes first.
    list.FindOrCreate(unarmed);
    const int32_t armed = AddRelease(kNow + 3600);
    Arm(armed, 0x4001, 1);
    Arm(AddRelease(kNow + 7200), 0x2, 2);
    EXPECT_EQ(NextOrderValues(store, list, kNow),
              (std::array<int32_t, 3>{static_cast<int32_t>(kNow + 3600), 0x4001, kTradeSellOnly}));
}

TEST_F(ExchangeValuesTest, SideCodesOfTheDirections) {
    const int32_t id = AddRelease(kNow + 10);
    const struct {
        int32_t direction, side;
    } cases[] = {{0, kTradeBothSides}, {1, 2}, {2, 1}, {7, kTradeBothSides}};
    for (const auto& c : cases) {
        Arm(id, 1, c.direction);
        EXPECT_EQ(NextOrderValues(store, list, kNow)[2], c.side) << c.direction;
    }
}

TEST_F(ExchangeValuesTest, ReleasesBeyondSevenDaysAreNotPublished) {
    // One second past the window, so the time stays 0 although a pair is set.
    Arm(AddRelease(kNow + kAutoTradeLookAhead + 1), 1, 0);
    EXPECT_EQ(NextOrderValues(store, list, kNow)[0], 0);
}

}  // namespace
