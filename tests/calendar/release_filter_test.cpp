/*
 * Tests which releases a calendar shows: a filter by country and minimum importance, the list of a
 * day with its count of hidden releases, and the marked days of a month. The plain filter tests
 * ask about single records. The fixture fills a store with releases around 15 December 2026, which
 * the day and month functions then go through with a filter. Moments are written in local time and
 * converted to UTC for the store, so the month tests check that days are cut at local midnight,
 * also where the clocks change.
 */
#include "calendar/release_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar/day_list.h"
#include "calendar/indicator_store.h"
#include "common/os.h"

namespace {

constexpr int32_t kJapan = 7;
constexpr int32_t kUnitedStates = 10;
constexpr int32_t kEuroArea = 2;

IndicatorRecord Release(const std::string& name, int32_t country, int32_t importance,
                        int64_t releaseTime = 0) {
    IndicatorRecord record;
    record.name = name;
    record.country = country;
    record.importance = importance;
    record.releaseTime = releaseTime;
    return record;
}

struct ShowsCase {
    // No value means every country, while an empty list means none at all.
    std::optional<std::vector<int32_t>> countries;
    int32_t minimumImportance;
    int32_t country;
    int32_t importance;
    bool shown;
};

TEST(ReleaseFilter, ShowsTheChosenCountriesFromTheMinimumImportance) {
    // 10 stands before 7 here, so the filter has to accept a choice that is not sorted.
    const std::vector<int32_t> japanAndUs = {kUnitedStates, kJapan};
    const ShowsCase cases[] = {
        {std::nullopt, 1, kEuroArea, 1, true},  // every country
        {std::nullopt, 1, -1, 0, true},         // the lowest minimum shows releases without stars
        {std::nullopt, 3, kEuroArea, 3, true},
        {std::nullopt, 3, kEuroArea, 2, false},
        {std::nullopt, 3, kEuroArea, 0, false},
        {japanAndUs, 1, kJapan, 1, true},
        {japanAndUs, 1, kUnitedStates, 5, true},
        {japanAndUs, 1, kEuroArea, 5, false},
        {japanAndUs, 1, -1, 5, false},  // no country is not a chosen one
        {japanAndUs, 4, kJapan, 3, false},
        {japanAndUs, 4, kUnitedStates, 4, true},
        {std::vector<int32_t>{}, 1, kJapan, 5, false},  // nothing chosen
    };
    for (const ShowsCase& c : cases) {
        SCOPED_TRACE("country " + std::to_string(c.country) + ", importance " +
                     std::to_string(c.importance) + ", minimum " +
                     std::to_string(c.minimumImportance));
        const ReleaseFilter filter(c.countries, c.minimumImportance);
        EXPECT_EQ(filter.Shows(Release("指標名", c.country, c.importance)), c.shown);
    }
}

TEST(ReleaseFilter, TheDefaultAndTheExtrasDefaultsShowEverything) {
    // Settings that nobody has changed must act like no filter. The loops include unknown
    // countries and importances of 0 and -1, which a plain comparison with a minimum of 1 would
    // hide.
    for (const ReleaseFilter& filter : {ReleaseFilter(), ReleaseFilter(ExtraSettings())}) {
        for (const int32_t country : {-1, 0, 15, 99}) {
            for (const int32_t importance : {-1, 0, 1, 5}) {
                EXPECT_TRUE(filter.Shows(Release("指標名", country, importance)))
                    << country << " " << importance;
            }
        }
    }
}

TEST(ReleaseFilter, FollowsTheUsersChoiceInTheExtras) {
    ExtraSettings extras;
    extras.shownCountries = std::vector<int32_t>{kJapan};
    extras.minimumImportance = 3;
    const ReleaseFilter filter(extras);
    // The second check fails on importance alone and the third on country alone, so both
    // conditions have to hold for a release to be shown.
    EXPECT_TRUE(filter.Shows(Release("日銀短観", kJapan, 3)));
    EXPECT_FALSE(filter.Shows(Release("日銀短観", kJapan, 2)));
    EXPECT_FALSE(filter.Shows(Release("雇用統計", kUnitedStates, 5)));
}

TEST(ReleaseFilter, HiddenNoteCountsWhatIsHidden) {
    // With nothing hidden the note is empty rather than a text that counts zero.
    EXPECT_EQ(HiddenNote(0), "");
    EXPECT_EQ(HiddenNote(1), "1件非表示");
    EXPECT_EQ(HiddenNote(3), "3件非表示");
    EXPECT_EQ(HiddenNote(12), "12件非表示");
}

int64_t At(const LocalDateTime& local) {
    // The result is dereferenced at once, so callers must pass a moment that exists in the local
    // zone.
    return *os::LocalToUtc(local);
}

int64_t LocalTime(int day, int hour) {
    LocalDateTime local;
    local.year = 2026;
    local.month = 12;
    local.day = day;
    local.hour = hour;
    return *os::LocalToUtc(local);
}

class FilteredDayTest : public ::testing::Test {
  protected:
    // The first release is an hour before the 15th begins and the last falls on the midnight that
    // ends it; both belong to other days. The four between them are on the 15th.
    void SetUp() override {
        Add(Release("前日・日本", kJapan, 1, LocalTime(14, 23)));
        Add(Release("米国・重要", kUnitedStates, 5, LocalTime(15, 8)));
        Add(Release("ユーロ圏・重要", kEuroArea, 5, LocalTime(15, 9)));
        Add(Release("日本・低", kJapan, 1, LocalTime(15, 10)));
        Add(Release("日本・重要", kJapan, 4, LocalTime(15, 11)));
        Add(Release("翌日・ユーロ圏", kEuroArea, 1, LocalTime(16, 0)));
    }

    void Add(const IndicatorRecord& record) { store.add(record, nextId); }

    std::vector<std::string> Names(const std::vector<int32_t>& ids) const {
        std::vector<std::string> names;
        for (const int32_t id : ids) {
            // The look-up is dereferenced, so the ids must come from this store, as those of a
            // listing do.
            names.push_back(store.findById(id)->name.str());
        }
        return names;
    }

    IndicatorStore store;
    int32_t nextId = 1;
};

TEST_F(FilteredDayTest, ListsTheShownReleasesOfTheDayAndCountsTheHiddenOnes) {
    // Of the day's four releases, the euro area one is hidden by its country and the Japanese one
    // with importance 1 by its stars. Two stay, in order of time.
    const ReleaseFilter filter(std::vector<int32_t>{kJapan, kUnitedStates}, 3);
    const DayListing listing = ListDay(store, {2026, 12, 15}, filter);
    EXPECT_EQ(Names(listing.shownIds), (std::vector<std::string>{"米国・重要", "日本・重要"}));
    EXPECT_EQ(listing.hiddenCount, 2);  // the other days' releases are not counted
    EXPECT_EQ(HiddenNote(listing.hiddenCount), "2件非表示");

    const DayListing everything = ListDay(store, {2026, 12, 15}, ReleaseFilter());
    // Without a filter the listing must equal the plain list of the day, order included.
    EXPECT_EQ(everything.shownIds, RecordIdsOnDate(store, {2026, 12, 15}));
    EXPECT_EQ(everything.shownIds.size(), 4u);
    EXPECT_EQ(everything.hiddenCount, 0);
}

TEST_F(FilteredDayTest, AHiddenReleaseStillSoundsItsAlert) {
    // At 7:00 it comes before every other release of the 15th, so it is the first that an alert
    // could be due for.
    IndicatorRecord ticked = Release("ユーロ圏・アラート", kEuroArea, 1, LocalTime(15, 7));
    ticked.alertOn = true;
    Add(ticked);
    const ReleaseFilter japanOnly(std::vector<int32_t>{kJapan}, 1);
    const DayListing listing = ListDay(store, {2026, 12, 15}, japanOnly);
    ASSERT_EQ(Names(listing.shownIds), (std::vector<std::string>{"日本・低", "日本・重要"}));

    // The search for the next alert takes no filter: what the list hides is still found here.
    const IndicatorRecord* next = store.nextAlertCandidate(LocalTime(15, 0));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->name, "ユーロ圏・アラート");
}

// The marked days as numbers, in order.
std::vector<int> Days(const MarkedDays& marked) {
    std::vector<int> days;
    // The index is the day of the month itself, so the 15th is at 15 and not at 14.
    for (int day = 0; day < static_cast<int>(marked.size()); ++day) {
        if (marked.test(day)) {
            days.push_back(day);
        }
    }
    return days;
}

struct MarksCase {
    const char* what;
    ReleaseFilter filter;
    std::vector<int> days;
};

TEST_F(FilteredDayTest, MarksTheDaysOfTheMonthWithAShownRelease) {
    // Both pass several of the filters below but lie in the months beside, so neither 20 nor 2 may
    // turn up among the marks.
    Add(Release("前月・米国", kUnitedStates, 5, At({2026, 11, 20, 12, 0, 0})));
    Add(Release("翌月・米国", kUnitedStates, 5, At({2027, 1, 2, 12, 0, 0})));
    const MarksCase cases[] = {
        {"everything", ReleaseFilter(), {14, 15, 16}},
        {"US and Japan from 3 stars",
         ReleaseFilter(std::vector<int32_t>{kJapan, kUnitedStates}, 3),
         {15}},
        {"euro area", ReleaseFilter(std::vector<int32_t>{kEuroArea}, 1), {15, 16}},
        {"Japan, any stars", ReleaseFilter(std::vector<int32_t>{kJapan}, 1), {14, 15}},
        {"no country", ReleaseFilter(std::vector<int32_t>{}, 1), {}},
        {"more stars than any release", ReleaseFilter(std::nullopt, 6), {}},
    };
    for (const MarksCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Days(DaysWithShownReleases(store, 2026, 12, c.filter)), c.days);
    }
}

struct MonthCase {
    const char* what;
    int year, month;
    std::vector<LocalDateTime> releases;  // one at each moment, every country shown
    std::vector<int> marked;
};

void ExpectMarkedDays(const MonthCase& c) {
    SCOPED_TRACE(c.what);
    // A new store for each case, so that releases of one case cannot mark days in the next.
    IndicatorStore store;
    int32_t nextId = 1;
    for (const LocalDateTime& moment : c.releases) {
        // All share one name and country. The store keeps them as separate records when they are
        // added, so each can still mark its own day.
        store.add(Release("指標", kJapan, 3, At(moment)), nextId);
    }
    EXPECT_EQ(Days(DaysWithShownReleases(store, c.year, c.month, ReleaseFilter())), c.marked);
}

// The month's first and last seconds belong to it, the seconds around them to the months beside.
void ExpectMarksTheLocalDaysAtTheMonthsEdges() {
    const MonthCase cases[] = {
        {"first day", 2026, 12, {{2026, 11, 30, 23, 59, 59}, {2026, 12, 1, 0, 0, 0}}, {1}},
        {"last day", 2026, 12, {{2026, 12, 31, 23, 59, 59}, {2027, 1, 1, 0, 0, 0}}, {31}},
        {"leap February", 2024, 2, {{2024, 2, 29, 12, 0, 0}, {2024, 3, 1, 0, 0, 0}}, {29}},
    };
    for (const MonthCase& c : cases) {
        ExpectMarkedDays(c);
    }
}

TEST(TokyoTime, MonthMarksTakeTheLocalDate) {
    // Tokyo is nine hours ahead of UTC: 1 December 00:00 there is 30 November 15:00 UTC, so going
    // by the UTC date would lose the mark on the 1st.
    ExpectMarksTheLocalDaysAtTheMonthsEdges();
}
TEST(NewYorkTime, MonthMarksTakeTheLocalDate) {
    // New York is five hours behind UTC in December: 31 December 23:59:59 there is already 1
    // January in UTC, so the UTC date would lose the mark on the 31st.
    ExpectMarksTheLocalDaysAtTheMonthsEdges();
}

// The day the clocks go back lasts 25 hours and the one they go forward 23: a late release stays
// on its day, and the days after are not shifted by the hour.
TEST(NewYorkTime, MonthMarksFollowTheDaysTheClocksChange) {
    // Counting spans of 24 hours from the start of the month would fail here. 1 November 23:30 is
    // 24.5 hours after its midnight and would land on the 2nd; 10 March 00:00 is 215 hours after
    // the month began and would land on the 9th. The times chosen on the days of change stay clear
    // of the hour that is repeated or skipped, so each names exactly one moment.
    const MonthCase cases[] = {
        {"clocks back on the 1st",
         2026,
         11,
         {{2026, 10, 31, 23, 59, 59},
          {2026, 11, 1, 23, 30, 0},
          {2026, 11, 4, 23, 30, 0},
          {2026, 11, 30, 23, 59, 59},
          {2026, 12, 1, 0, 0, 0}},
         {1, 4, 30}},
        {"clocks forward on the 8th",
         2026,
         3,
         {{2026, 2, 28, 23, 59, 59},
          {2026, 3, 8, 0, 30, 0},
          {2026, 3, 8, 23, 30, 0},
          {2026, 3, 10, 0, 0, 0},
          {2026, 4, 1, 0, 0, 0}},
         {8, 10}},
    };
    for (const MonthCase& c : cases) {
        ExpectMarkedDays(c);
    }
}

}  // namespace
