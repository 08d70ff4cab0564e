#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar/calendar_pointer.h"
#include "calendar/day_list.h"
#include "calendar/month_grid.h"
#include "common/os.h"

namespace {

struct GridCase {
    int year, month;
    int firstColumn;  // weekday of day 1
    int lastDay;
    int rows;
};

TEST(MonthGrid, DaysSitUnderTheirWeekdaysAndUseOnlyTheRowsTheyNeed) {
    const GridCase cases[] = {
        {2015, 8, 6, 31, 6},                         // 31 days starting on a Saturday
        {2015, 2, 0, 28, 4},                         // non-leap February starting on a Sunday
        {2026, 2, 0, 28, 4},  {2024, 2, 4, 29, 5},   // leap year
        {2026, 12, 2, 31, 5}, {2026, 11, 0, 30, 5},  // the month the clocks go back in New York
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month));
        const MonthGrid grid = BuildMonthGrid(c.year, c.month);
        EXPECT_EQ(grid.RowsUsed(), c.rows);
        EXPECT_EQ(grid.days[c.firstColumn], 1);
        for (int cell = 0; cell < c.firstColumn; ++cell) {
            EXPECT_EQ(grid.days[cell], 0);
        }
        const int lastCell = c.firstColumn + c.lastDay - 1;
        EXPECT_EQ(grid.days[lastCell], c.lastDay);
        for (int cell = lastCell + 1; cell < 42; ++cell) {
            EXPECT_EQ(grid.days[cell], 0);
        }
    }
}

TEST(CalendarPointer, CellsFollowTheGridGeometry) {
    EXPECT_TRUE(CellAt(13, 60).IsNone());
    EXPECT_EQ(CellAt(14, 50), (Cell{0, 0}));
    EXPECT_EQ(CellAt(43, 73), (Cell{0, 0}));
    EXPECT_EQ(CellAt(44, 74), (Cell{1, 1}));
    EXPECT_EQ(CellAt(14 + 30 * 6 + 29, 50 + 24 * 5 + 23), (Cell{6, 5}));
    EXPECT_TRUE(CellAt(14 + 30 * 7, 60).IsNone());
    EXPECT_TRUE(CellAt(20, 50 + 24 * 6).IsNone());
}

class CalendarPointerTest : public ::testing::Test {
  protected:
    // December 2026 begins on a Tuesday: day 12 is (6, 1), day 13 (0, 2); (0, 0) is empty.
    MonthGrid grid = BuildMonthGrid(2026, 12);
    CalendarPointer pointer;
    int picked = -1;
};

TEST_F(CalendarPointerTest, PressAndReleaseOnTheSameDaySelectsIt) {
    EXPECT_TRUE(pointer.Press({6, 1}));
    EXPECT_TRUE(pointer.Release({6, 1}, grid, picked));
    EXPECT_EQ(picked, 12);
}

TEST_F(CalendarPointerTest, ReleaseOnAnotherDayOrAnEmptyCellSelectsNothingButClearsTheMarks) {
    pointer.Move({6, 1});
    pointer.Press({6, 1});
    pointer.Move({0, 2});
    EXPECT_TRUE(pointer.Release({0, 2}, grid, picked));
    EXPECT_EQ(picked, 0);
    EXPECT_TRUE(pointer.Hovered().IsNone());
    EXPECT_TRUE(pointer.Pressed().IsNone());

    pointer.Press({0, 0});
    EXPECT_TRUE(pointer.Release({0, 0}, grid, picked));
    EXPECT_EQ(picked, 0);
}

TEST_F(CalendarPointerTest, EventsOutsideTheCellsAreNotTaken) {
    EXPECT_FALSE(pointer.Press({}));
    pointer.Press({2, 2});
    EXPECT_FALSE(pointer.Release({}, grid, picked));
    EXPECT_EQ(pointer.Pressed(), (Cell{2, 2}));  // the press waits for a release on a cell
}

TEST_F(CalendarPointerTest, MovesAskForARedrawOnlyWhenTheHoverChanges) {
    EXPECT_FALSE(pointer.Move({}));
    EXPECT_TRUE(pointer.Move({1, 1}));
    EXPECT_FALSE(pointer.Move({1, 1}));
    EXPECT_TRUE(pointer.Move({2, 1}));
    EXPECT_TRUE(pointer.Move({}));
    EXPECT_FALSE(pointer.Move({}));
}

TEST_F(CalendarPointerTest, MarkersShowSelectionThenPressThenHover) {
    pointer.Move({3, 3});
    EXPECT_EQ(MarkerOf({3, 3}, false, pointer), CellMarker::Hovered);
    EXPECT_EQ(MarkerOf({3, 3}, true, pointer), CellMarker::Selected);
    pointer.Press({3, 3});
    EXPECT_EQ(MarkerOf({3, 3}, false, pointer), CellMarker::Pressed);
    pointer.Move({4, 3});
    EXPECT_EQ(MarkerOf({3, 3}, false, pointer), CellMarker::None);  // pressed, not hovered
    EXPECT_EQ(MarkerOf({4, 3}, false, pointer), CellMarker::Hovered);
}

IndicatorRecord ReleaseAt(const std::string& name, const LocalDateTime& local) {
    IndicatorRecord record;
    record.name = name;
    record.country = 0;
    record.releaseTime = *os::LocalToUtc(local);
    return record;
}

// The names of the listed releases; "?" for an id the store does not hold.
std::vector<std::string> Names(const IndicatorStore& store, const std::vector<int32_t>& ids) {
    std::vector<std::string> names;
    for (const int32_t id : ids) {
        const IndicatorRecord* record = store.findById(id);
        names.push_back(record != nullptr ? record->name.str() : "?");
    }
    return names;
}

// The day list by local date: a release late in the evening belongs to that local day even
// where the UTC date has moved on, and one early in the morning where it has not yet.
void ExpectListedByLocalDate() {
    IndicatorStore store;
    int32_t nextId = 1;
    store.add(ReleaseAt("before", {2026, 12, 14, 23, 59, 59}), nextId);
    store.add(ReleaseAt("midnight", {2026, 12, 15, 0, 0, 0}), nextId);
    store.add(ReleaseAt("morning", {2026, 12, 15, 7, 0, 0}), nextId);
    store.add(ReleaseAt("late", {2026, 12, 15, 23, 30, 0}), nextId);
    store.add(ReleaseAt("after", {2026, 12, 16, 0, 0, 0}), nextId);
    EXPECT_EQ(Names(store, RecordIdsOnDate(store, {2026, 12, 15})),
              (std::vector<std::string>{"midnight", "morning", "late"}));
    EXPECT_TRUE(RecordIdsOnDate(store, {2026, 12, 17}).empty());
}

TEST(TokyoTime, DayListTakesTheLocalDate) {
    ExpectListedByLocalDate();
}
TEST(NewYorkTime, DayListTakesTheLocalDate) {
    ExpectListedByLocalDate();
}

TEST(NewYorkTime, DayListOfTheDayTheClocksGoBackHoldsAllItsHours) {
    IndicatorStore store;
    int32_t nextId = 1;
    store.add(ReleaseAt("early", {2026, 11, 1, 0, 30, 0}), nextId);
    store.add(ReleaseAt("late", {2026, 11, 1, 23, 30, 0}), nextId);
    store.add(ReleaseAt("next", {2026, 11, 2, 0, 30, 0}), nextId);
    EXPECT_EQ(Names(store, RecordIdsOnDate(store, {2026, 11, 1})),
              (std::vector<std::string>{"early", "late"}));
}

// The list keeps the ids it was filled with while the feed refreshes and the store is rebuilt
// (every record copied to a new place): each id still finds its release, refreshed and wherever
// it moved; a release the rebuild dropped finds nothing.
TEST(TokyoTime, DayListIdsFindTheirReleasesAcrossARebuild) {
    IndicatorStore store;
    int32_t nextId = 1;
    store.add(ReleaseAt("early", {2026, 12, 15, 0, 30, 0}), nextId);
    store.add(ReleaseAt("moved", {2026, 12, 15, 9, 0, 0}), nextId);
    store.add(ReleaseAt("late", {2026, 12, 15, 21, 0, 0}), nextId);
    const std::vector<int32_t> listed = RecordIdsOnDate(store, {2026, 12, 15});
    ASSERT_EQ(Names(store, listed), (std::vector<std::string>{"early", "moved", "late"}));

    IndicatorRecord newer = ReleaseAt("moved", {2026, 12, 15, 23, 0, 0});
    newer.forecast = "1.5%";
    store.refreshFrom(*store.findById(listed[1]), newer);
    // Just late enough for the first release to expire.
    store.rebuild(store.findById(listed[0])->releaseTime + INDICATOR_RETENTION, nextId);

    EXPECT_EQ(Names(store, listed), (std::vector<std::string>{"?", "moved", "late"}));
    const IndicatorRecord* moved = store.findById(listed[1]);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->forecast, "1.5%");
    EXPECT_EQ(moved->releaseTime, newer.releaseTime);
    // Filled again, the list shows the new store order.
    EXPECT_EQ(RecordIdsOnDate(store, {2026, 12, 15}), (std::vector<int32_t>{listed[2], listed[1]}));
}

}  // namespace
