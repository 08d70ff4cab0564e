/*
 * Pins month paging and the midnight rollover of a selected date; FollowToday changes both
 * arguments, so the cases set lastSeen back to monday between calls.
 */
#include "model/calendar_date.h"

#include <gtest/gtest.h>

namespace {

TEST(CalendarDate, MonthPagingCarriesTheYearAndSelectsDayOne) {
    EXPECT_EQ(NextMonth({2014, 12, 17}), (CalendarDate{2015, 1, 1}));
    EXPECT_EQ(NextMonth({2015, 1, 31}), (CalendarDate{2015, 2, 1}));
    EXPECT_EQ(PreviousMonth({2015, 1, 20}), (CalendarDate{2014, 12, 1}));
    // March 31 pages back to February 1; day one exists in every month.
    EXPECT_EQ(PreviousMonth({2015, 3, 31}), (CalendarDate{2015, 2, 1}));
}

TEST(CalendarDate, FollowTodayMovesOnlyAUserLookingAtTheDayThatEnded) {
    const CalendarDate monday{2026, 12, 14};
    const CalendarDate tuesday{2026, 12, 15};

    CalendarDate selected = monday, lastSeen = monday;
    EXPECT_FALSE(FollowToday(selected, lastSeen, monday));
    EXPECT_TRUE(FollowToday(selected, lastSeen, tuesday));
    EXPECT_EQ(selected, tuesday);
    EXPECT_EQ(lastSeen, tuesday);

    CalendarDate other{2026, 12, 3};
    lastSeen = monday;
    // The selection is the 3rd, not the day last seen, so it stays, yet lastSeen still moves on to
    // the 15th.
    EXPECT_FALSE(FollowToday(other, lastSeen, tuesday));
    EXPECT_EQ(other, (CalendarDate{2026, 12, 3}));
    EXPECT_EQ(lastSeen, tuesday);

    // A day picked after midnight, before the tick saw the new day, stays picked.
    CalendarDate picked = tuesday;
    lastSeen = monday;
    EXPECT_FALSE(FollowToday(picked, lastSeen, tuesday));
}

}  // namespace
