/*
 * Checks the functions behind the auto-trade dialog's rows without opening a window. Upcoming
 * releases of enough importance are grouped into rows by moment, and each row carries the id of
 * its first release. That id then links the row to its entry in the list, which the column texts,
 * the currency choice, the link toggle and the clearing read or change. The release store is
 * needed to build rows and columns, while choices and toggles work on the list alone.
 */
#include "mt4/auto_trade_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/local_time.h"
#include "common/os.h"

namespace {

constexpr int64_t kNow = 1765800000;

class AutoTradeRowsTest : public ::testing::Test {
  protected:
    void Add(int32_t id, int64_t offset, int32_t importance, const std::string& name) {
        IndicatorRecord record;
        record.id = id;
        record.releaseTime = kNow + offset;
        record.importance = importance;
        record.name = name;
        store.add(record, nextId);
    }

    // Builds the expected label through the same local time conversion, so the tests hold in any
    // time zone. Month and day are not padded, hour and minute are, as in [3/7 09:05].
    static std::string Moment(int64_t offset) {
        const LocalDateTime local = os::UtcToLocal(kNow + offset);
        char text[32];
        std::snprintf(text, sizeof text, "[%d/%d %02d:%02d]", local.month, local.day, local.hour,
                      local.minute);
        return text;
    }

    IndicatorStore store;
    AutoTradeList list;
    int32_t nextId = 100;
};

TEST_F(AutoTradeRowsTest, ReleasesAtOneMomentShareARowThatKeepsTheFirstId) {
    Add(1, -60, 5, "過去");
    Add(2, 0, 5, "今");
    Add(3, 3600, 5, "雇用統計");
    Add(4, 3600, 1, "低い");
    Add(5, 3600, 3, "失業率");
    Add(6, 7200, 4, "GDP");
    // The release at exactly kNow gets no row, though NextArmedEntry would still accept one at
    // that moment. Id 4 shares the moment of 3 and 5 but is dropped for its importance.
    const std::vector<AutoTradeRow> rows = BuildAutoTradeRows(store, kNow, 3);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].indicatorId, 3);
    EXPECT_EQ(rows[0].text, Moment(3600) + "雇用統計,失業率");
    EXPECT_EQ(rows[1].indicatorId, 6);
    EXPECT_EQ(rows[1].text, Moment(7200) + "GDP");
    // No release reaches importance 6, so there are no rows.
    EXPECT_TRUE(BuildAutoTradeRows(store, kNow, 6).empty());
}

TEST_F(AutoTradeRowsTest, AnUnlistedReleasesEntryIsStillPublished) {
    Add(4, 3600, 1, "低い");
    list.FindOrCreate(4).words[AutoTradeEntry::kCurrencyLow] = 1;
    EXPECT_TRUE(BuildAutoTradeRows(store, kNow, 3).empty());
    // The search for the next armed entry takes no importance limit, so hiding a release from the
    // rows does not disarm it.
    ASSERT_NE(list.NextArmedEntry(store, kNow), nullptr);
    EXPECT_EQ(list.NextArmedEntry(store, kNow)->indicatorId(), 4);
}

TEST_F(AutoTradeRowsTest, TheCurrencyChoiceSetsTheOfferedBitsAndTheDirection) {
    Add(3, 3600, 5, "雇用統計");
    // Sets bit 0, which is offered as a pair, and bits 29 to 31, which are not.
    list.FindOrCreate(3).words[AutoTradeEntry::kCurrencyLow] = static_cast<int32_t>(0xE0000001u);
    CurrencyChoice choice = CurrentCurrencyChoice(list, 3);
    EXPECT_TRUE(choice.pairs[0]);
    choice.pairs.reset();
    choice.pairs[2] = true;   // AUDJPY
    choice.pairs[25] = true;  // USDJPY
    choice.direction = 2;
    ApplyCurrencyChoice(list, 3, choice);
    const AutoTradeEntry& entry = *list.Find(3);
    // Bits above XAUUSD are not offered and stay.
    EXPECT_EQ(static_cast<uint32_t>(entry.words[AutoTradeEntry::kCurrencyLow]),
              0xE0000000u | 1u << 2 | 1u << 25);
    const std::optional<AutoTradeColumns> columns = ColumnsOfRow(list, store, 3);
    ASSERT_TRUE(columns.has_value());
    // Only the first 13 characters are compared, because the kept bit 29 also names a pair and
    // adds to the text.
    EXPECT_EQ(columns->currencies.substr(0, 13), "AUDJPY,USDJPY");
    EXPECT_EQ(columns->direction, "買");
    EXPECT_EQ(CurrentCurrencyChoice(list, 3).direction, 2);
    // An id without an entry reads as no pairs and both sides.
    EXPECT_EQ(CurrentCurrencyChoice(list, 99).direction, 0);
    EXPECT_FALSE(CurrentCurrencyChoice(list, 99).pairs.any());
}

TEST_F(AutoTradeRowsTest, ColumnsOfARowWithoutAnEntryOrWithoutItsRelease) {
    Add(3, 3600, 5, "雇用統計");
    const std::optional<AutoTradeColumns> fresh = ColumnsOfRow(list, store, 3);
    ASSERT_TRUE(fresh.has_value());
    EXPECT_EQ(fresh->currencies, "設定無し");
    EXPECT_EQ(fresh->direction, "売買");
    EXPECT_EQ(fresh->eaLink, "");
    // A missing entry gives default texts, but an id the store does not know gives no columns at
    // all.
    EXPECT_FALSE(ColumnsOfRow(list, store, 77).has_value());
}

TEST_F(AutoTradeRowsTest, TheLinkTogglesAndClearingAllKeepsIt) {
    Add(3, 3600, 5, "雇用統計");
    Add(6, 7200, 4, "GDP");
    ToggleEaLink(list, 3);
    EXPECT_EQ(list.Find(3)->words[AutoTradeEntry::kEaLink], 1);
    CurrencyChoice sellOnly;
    sellOnly.pairs[14] = true;
    sellOnly.direction = 1;
    ApplyCurrencyChoice(list, 3, sellOnly);
    list.FindOrCreate(50).words[AutoTradeEntry::kCurrencyLow] = 8;  // not listed: left alone

    // Importance 0 lets both releases into the rows. Id 50 has no release, so no row leads to its
    // entry.
    ClearListedEntries(list, BuildAutoTradeRows(store, kNow, 0));
    EXPECT_EQ(list.Find(3)->words, (std::array<int32_t, 9>{3, 0, 0, 0, 0, 0, 0, 1, 0}));
    EXPECT_EQ(ColumnsOfRow(list, store, 3)->direction, "売買");
    EXPECT_EQ(ColumnsOfRow(list, store, 3)->eaLink, "○");
    EXPECT_EQ(list.Find(6), nullptr);  // clearing creates no entry
    EXPECT_EQ(list.Find(50)->words[AutoTradeEntry::kCurrencyLow], 8);
    // The second toggle takes the flag from 1 back to 0.
    ToggleEaLink(list, 3);
    EXPECT_EQ(list.Find(3)->words[AutoTradeEntry::kEaLink], 0);
}

}  // namespace
