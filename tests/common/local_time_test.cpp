/*
 * Checks calendar arithmetic on plain field values: fields out of range carry into their
 * neighbours, and dates convert to and from a signed count of seconds that is 0 at the start of
 * 1970.
 */
#include "common/local_time.h"

#include <gtest/gtest.h>

namespace {

TEST(LocalTime, NormalizedCarriesOverflowingFields) {
    struct Case {
        LocalDateTime in;
        LocalDateTime out;
    };
    const Case cases[] = {
        {{2024, 1, 32, 0, 0, 0}, {2024, 2, 1, 0, 0, 0}},
        {{2024, 2, 30, 0, 0, 0}, {2024, 3, 1, 0, 0, 0}},  // leap year
        {{2023, 2, 29, 0, 0, 0}, {2023, 3, 1, 0, 0, 0}},
        {{2026, 12, 31, 24, 0, 0}, {2027, 1, 1, 0, 0, 0}},
        {{2026, 13, 1, 0, 0, 0}, {2027, 1, 1, 0, 0, 0}},
        {{2026, 3, 0, 0, 0, 0}, {2026, 2, 28, 0, 0, 0}},
        {{2026, 1, 1, 0, 0, -1}, {2025, 12, 31, 23, 59, 59}},
    };
    for (const Case& c : cases) {
        const LocalDateTime n = Normalized(c.in);
        EXPECT_EQ(
            std::tie(n.year, n.month, n.day, n.hour, n.minute, n.second),
            std::tie(c.out.year, c.out.month, c.out.day, c.out.hour, c.out.minute, c.out.second))
            << c.in.year << "-" << c.in.month << "-" << c.in.day;
    }
}

TEST(LocalTime, CivilArithmeticAndWeekdays) {
    EXPECT_EQ(SecondsFromCivil({1970, 1, 1, 0, 0, 0}), 0);
    // 2147483648 is 2^31, one more than a signed 32-bit integer holds, so the count has to be
    // wider.
    EXPECT_EQ(SecondsFromCivil({2038, 1, 19, 3, 14, 8}), 2147483648LL);
    EXPECT_EQ(SecondsFromCivil({1969, 12, 31, 23, 59, 59}), -1);
    EXPECT_EQ(CivilFromSeconds(0).weekday, 4);                                 // Thursday
    EXPECT_EQ(CivilFromSeconds(SecondsFromCivil({2026, 12, 15})).weekday, 2);  // Tuesday
    // Weekdays count from Sunday as 0. A day before the epoch's Thursday (4) is Wednesday (3), so
    // negative counts must not give a negative weekday.
    EXPECT_EQ(CivilFromSeconds(-86400).weekday, 3);
}

}  // namespace
