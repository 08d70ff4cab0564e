// Local-time conversion through the system's zone. ctest runs each suite with TZ set to its
// zone (and, under Wine, a wineserver started with it).
#include <gtest/gtest.h>

#include "app/terms.h"
#include "common/os.h"

namespace {

LocalDateTime At(int year, int month, int day, int hour = 0, int minute = 0) {
    return LocalDateTime{year, month, day, hour, minute};
}

void ExpectLocal(int64_t utc, const LocalDateTime& expected) {
    const LocalDateTime local = os::UtcToLocal(utc);
    EXPECT_EQ(std::tie(local.year, local.month, local.day, local.hour, local.minute),
              std::tie(expected.year, expected.month, expected.day, expected.hour, expected.minute))
        << utc;
}

TEST(TokyoTime, IsNineHoursAheadAllYear) {
    EXPECT_EQ(os::LocalToUtc(At(2026, 1, 15, 9)), 1768435200);  // 00:00 UTC
    EXPECT_EQ(os::LocalToUtc(At(2026, 7, 15, 9)), 1784073600);
    ExpectLocal(1768435200, At(2026, 1, 15, 9));
    EXPECT_EQ(os::UtcToLocal(1768435200).weekday, 4);  // Thursday
    // A day past the end of the month is the next month's first day.
    EXPECT_EQ(os::LocalToUtc(At(2026, 1, 32, 9)), os::LocalToUtc(At(2026, 2, 1, 9)));
}

TEST(TokyoTime, TermsGateOpensAtMidnightOfTheTermsDate) {
    const int32_t effective = 1378220400;  // 2013-09-04 00:00 JST
    EXPECT_TRUE(TermsAcceptanceNeeded(0));
    EXPECT_TRUE(TermsAcceptanceNeeded(effective - 1));
    EXPECT_FALSE(TermsAcceptanceNeeded(effective));
    EXPECT_FALSE(TermsAcceptanceNeeded(1765800000));
    EXPECT_TRUE(TermsAcceptanceNeeded(-5));  // a negative stored time is before 1970
}

TEST(NewYorkTime, FollowsDaylightSavingOfTheDate) {
    EXPECT_EQ(os::LocalToUtc(At(2026, 1, 15, 12)), 1768496400);  // EST, UTC-5
    EXPECT_EQ(os::LocalToUtc(At(2026, 7, 15, 12)), 1784131200);  // EDT, UTC-4
    ExpectLocal(1768496400, At(2026, 1, 15, 12));
    ExpectLocal(1784131200, At(2026, 7, 15, 12));
    // 2026-03-08 02:00 EST is the switch: 06:59 UTC is 01:59 EST, 07:00 UTC is 03:00 EDT.
    ExpectLocal(1772953140, At(2026, 3, 8, 1, 59));
    ExpectLocal(1772953200, At(2026, 3, 8, 3, 0));
    // An earlier year uses its own rules: in 2006 summer time began on 2 April.
    EXPECT_EQ(os::LocalToUtc(At(2006, 3, 20, 12)), 1142874000);  // still EST
}

TEST(NewYorkTime, TermsGateOpensAtMidnightOfTheTermsDate) {
    const int32_t effective = 1378267200;  // 2013-09-04 00:00 EDT
    EXPECT_TRUE(TermsAcceptanceNeeded(effective - 1));
    EXPECT_FALSE(TermsAcceptanceNeeded(effective));
}

}  // namespace
