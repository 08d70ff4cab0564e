/*
 * Checks the countdown line that names the nearest ticked release and the time left to it. The
 * tests fill the fixture's store through AddRelease, pass Update the second to treat as now, and
 * read the result back with Text. Because the time is an argument and not read from a clock, a
 * test can jump to any moment in any order.
 */
#include "alerts/alert_countdown.h"

#include <gtest/gtest.h>

#include <string>

#include "common/text.h"

namespace {

constexpr int64_t kRelease = 1765872000;  // 2025-12-16 17:00 JST

class AlertCountdownTest : public ::testing::Test {
  protected:
    void AddRelease(const std::string& name, int64_t releaseTime, bool alertOn = true) {
        IndicatorRecord record;
        record.name = name;
        record.releaseTime = releaseTime;
        record.country = 10;
        record.alertOn = alertOn;
        store.add(record, nextRecordId);
    }

    IndicatorStore store;
    int32_t nextRecordId = 1;
    AlertCountdown countdown;
};

TEST_F(AlertCountdownTest, NamesTheNextTickedReleaseAndTheTimeLeft) {
    AddRelease("米・雇用統計", kRelease);
    AddRelease("日銀政策金利", kRelease + 600);
    const struct {
        int64_t secondsBefore;
        std::string expected;
    } cases[] = {
        {1, "次のアラート 米・雇用統計 まで 00:00:01"},
        {59, "次のアラート 米・雇用統計 まで 00:00:59"},
        {5025, "次のアラート 米・雇用統計 まで 01:23:45"},
        {86399, "次のアラート 米・雇用統計 まで 23:59:59"},
        {86400, "次のアラート 米・雇用統計 まで 1日 00:00:00"},
        {2 * 86400 + 3 * 3600 + 4 * 60 + 5, "次のアラート 米・雇用統計 まで 2日 03:04:05"},
        {400 * 86400, "次のアラート 米・雇用統計 まで 400日 00:00:00"},
        // At its release second a release stops being the next: the one after it is.
        {0, "次のアラート 日銀政策金利 まで 00:10:00"},
        {-599, "次のアラート 日銀政策金利 まで 00:00:01"},
        {-600, ""},
    };
    // One countdown serves all the cases and the time jumps back and forth, so each text must
    // follow from the store and the given second alone. 5025 seconds, for example, are 3600 + 23 *
    // 60 + 45, hence 01:23:45.
    for (const auto& c : cases) {
        countdown.Update(store, kRelease - c.secondsBefore);
        EXPECT_EQ(countdown.Text(), c.expected) << c.secondsBefore;
    }
}

TEST_F(AlertCountdownTest, ReportsAChangeOnlyWhenTheTextChanged) {
    EXPECT_FALSE(countdown.Update(store, kRelease));  // empty, as before
    AddRelease("米・雇用統計", kRelease);
    EXPECT_TRUE(countdown.Update(store, kRelease - 10));
    EXPECT_FALSE(countdown.Update(store, kRelease - 10));
    EXPECT_TRUE(countdown.Update(store, kRelease - 9));
    EXPECT_TRUE(countdown.Update(store, kRelease));  // gone: empty again
    EXPECT_EQ(countdown.Text(), "");
    EXPECT_FALSE(countdown.Update(store, kRelease + 1));
}

TEST_F(AlertCountdownTest, AReleaseWithoutItsAlertIsNotTheNext) {
    AddRelease("通知なし", kRelease - 100, false);
    AddRelease("通知あり", kRelease);
    // The unticked release is nearer here, 100 seconds away, yet the text must count the 200
    // seconds to the ticked one.
    countdown.Update(store, kRelease - 200);
    EXPECT_EQ(countdown.Text(), "次のアラート 通知あり まで 00:03:20");
}

TEST_F(AlertCountdownTest, ANameTooLongIsCutBetweenCharacters) {
    std::string name;
    while (name.size() < 2 * AlertCountdown::kCapacity) {
        name += "統計";
    }
    name.insert(0, "A");  // every double-byte character now starts at an odd byte
    AddRelease(name, kRelease);
    countdown.Update(store, kRelease - 2 * 86400);
    const std::string_view text = countdown.Text();
    EXPECT_LE(text.size(), AlertCountdown::kCapacity);
    EXPECT_TRUE(text.ends_with(" まで 2日 00:00:00")) << text;
    // The tail after the name takes 18 bytes, with two for each Japanese character.
    const size_t nameEnd = text.size() - std::string_view(" まで 2日 00:00:00").size();
    EXPECT_GE(nameEnd, AlertCountdown::kCapacity - 40);  // the name takes what is left
    EXPECT_TRUE(text::BeginsCharacter(text, nameEnd));
    // An odd count of bytes after the "A" would mean that half a character was left at the cut.
    EXPECT_EQ((nameEnd - std::string_view("次のアラート A").size()) % 2, 0u);
}

}  // namespace
