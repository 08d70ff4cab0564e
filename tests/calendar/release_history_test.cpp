#include "calendar/release_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int64_t kMonth = 30 * 86400;
constexpr int64_t kNow = 1765000000;
constexpr int32_t kUnitedStates = 10;
constexpr int32_t kCanada = 0;

class ReleaseHistoryTest : public ::testing::Test {
  protected:
    // A release of the unemployment rate `monthsAgo` months before now (negative: to come).
    IndicatorRecord& Add(int monthsAgo, const std::string& actual, const std::string& forecast,
                         int32_t country = kUnitedStates, const std::string& name = "失業率") {
        IndicatorRecord record;
        record.name = name;
        record.country = country;
        record.releaseTime = kNow - monthsAgo * kMonth;
        record.actual = actual;
        record.forecast = forecast;
        return store.add(record, nextId);
    }

    std::vector<int64_t> Times(const std::vector<HistoryPoint>& points) const {
        std::vector<int64_t> times;
        for (const HistoryPoint& point : points) {
            times.push_back(point.releaseTime);
        }
        return times;
    }

    IndicatorStore store;
    int32_t nextId = 1;
};

TEST_F(ReleaseHistoryTest, TakesTheSameIndicatorReleasedByNowOldestFirst) {
    Add(2, "4.1%", "4.0%");
    const IndicatorRecord& selected = Add(0, "4.3%", "4.2%");  // released this very second
    Add(1, "4.2%", "");                                        // no forecast: still a point
    Add(1, "6.8%", "6.9%", kCanada);                           // same name, another country
    Add(1, "3.9%", "3.9%", kUnitedStates, "失業率(U6)");       // another name
    Add(-1, "", "4.3%");                                       // to come
    Add(3, "", "4.0%");                                        // never published
    Add(4, "未定", "4.0%");                                    // no number to draw

    const std::vector<HistoryPoint> history = ReleaseHistory(store, selected, kNow);
    ASSERT_EQ(Times(history), (std::vector<int64_t>{kNow - 2 * kMonth, kNow - kMonth, kNow}));
    EXPECT_EQ(history[0].actual.number, 4.1);
    EXPECT_EQ(history[0].actual.unit, "%");
    ASSERT_TRUE(history[0].forecast.has_value());
    EXPECT_EQ(history[0].forecast->number, 4.0);
    EXPECT_FALSE(history[1].forecast.has_value());
    EXPECT_EQ(history[2].actual.number, 4.3);
    EXPECT_EQ(history[2].shownActual, "4.3%");
    EXPECT_EQ(history[2].shownForecast, "4.2%");
}

TEST(SeriesName, DropsALastPeriodLabelOnly) {
    const struct {
        const char* name;
        const char* series;
    } cases[] = {
        {"米・失業率(11月)", "米・失業率"},
        {"米・平均時給(前年比)(11月)", "米・平均時給(前年比)"},
        {"米・実質GDP(前期比年率)(7-9月期・速報値)", "米・実質GDP(前期比年率)"},
        {"米・新規失業保険申請件数(12/13終了週)", "米・新規失業保険申請件数"},
        {"日・日銀短観(12月調査)", "日・日銀短観"},
        {"英・GDP（２０２５年第３四半期）", "英・GDP"},
        {"独・IFO景況感指数 (11月)", "独・IFO景況感指数"},
        {"独・IFO景況感指数　(11月)", "独・IFO景況感指数"},
        {"米・FOMC議事録(11月開催分)", "米・FOMC議事録"},
        // No digit, or no date or period word: part of the name.
        {"米・平均時給(前年比)", "米・平均時給(前年比)"},
        {"米・失業率(U6)", "米・失業率(U6)"},
        {"米・小売売上高(自動車除く)", "米・小売売上高(自動車除く)"},
        {"米・30年債入札", "米・30年債入札"},
        // Not at the end, unclosed, or nothing else.
        {"米・失業率(11月)速報", "米・失業率(11月)速報"},
        {"米・失業率(11月", "米・失業率(11月"},
        {"(11月)", "(11月)"},
        {"", ""},
        // "ゲ" is 0x83 0x51, whose second byte is no "Q".
        {"米・指数(3ゲ)", "米・指数(3ゲ)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SeriesName(c.name), c.series) << c.name;
    }
}

TEST_F(ReleaseHistoryTest, TakesTheReleasesOfTheSeriesUnderTheirPeriodNames) {
    // The store keeps one record per name and country: a series' releases carry their periods.
    Add(2, "4.1%", "4.0%", kUnitedStates, "米・失業率(9月)");
    Add(1, "4.2%", "4.1%", kUnitedStates, "米・失業率(10月)");
    const IndicatorRecord& selected = Add(0, "4.3%", "4.3%", kUnitedStates, "米・失業率(11月)");
    Add(1, "7.9%", "8.0%", kUnitedStates, "米・失業率(U6)(10月)");  // another series
    Add(1, "6.8%", "6.9%", kCanada, "米・失業率(10月)");            // another country

    const std::vector<HistoryPoint> history = ReleaseHistory(store, selected, kNow);
    EXPECT_EQ(Times(history), (std::vector<int64_t>{kNow - 2 * kMonth, kNow - kMonth, kNow}));
}

TEST_F(ReleaseHistoryTest, KeepsTheNewestTwelveInTimeOrder) {
    std::vector<IndicatorRecord*> byMonthsAgo;
    for (int monthsAgo = 0; monthsAgo < 20; ++monthsAgo) {
        byMonthsAgo.push_back(&Add(monthsAgo, std::to_string(monthsAgo) + ".0%", ""));
    }
    // The feed moved the oldest release to half a month ago: it keeps its place first in store
    // order.
    IndicatorRecord moved = *byMonthsAgo[19];
    moved.releaseTime = kNow - kMonth / 2;
    store.refreshFrom(*byMonthsAgo[19], moved);

    const std::vector<HistoryPoint> history = ReleaseHistory(store, *byMonthsAgo[0], kNow);
    std::vector<int64_t> expectedTimes;
    std::vector<double> expectedActuals;
    for (int monthsAgo = 10; monthsAgo >= 1; --monthsAgo) {
        expectedTimes.push_back(kNow - monthsAgo * kMonth);
        expectedActuals.push_back(monthsAgo);
    }
    expectedTimes.insert(expectedTimes.end(), {kNow - kMonth / 2, kNow});
    expectedActuals.insert(expectedActuals.end(), {19, 0});
    ASSERT_EQ(history.size(), kHistoryLength);
    EXPECT_EQ(Times(history), expectedTimes);
    for (size_t i = 0; i < history.size(); ++i) {
        EXPECT_EQ(history[i].actual.number, expectedActuals[i]) << i;
    }
}

TEST_F(ReleaseHistoryTest, NothingReleasedYetGivesNoPoints) {
    const IndicatorRecord& selected = Add(-1, "", "4.3%");
    EXPECT_TRUE(ReleaseHistory(store, selected, kNow).empty());
}

}  // namespace
