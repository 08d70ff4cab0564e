/*
 * Checks the layout of a chart of past releases as plain data, with no drawing. Short text tables
 * become HistoryPoint values, LayOutHistoryChart turns those into grid lines and columns, and the
 * results are compared with the plot's edges. ColumnAt maps a pointer position back to a column,
 * and ChartPlace puts the popup next to the gadget. Points must come oldest first, because the one
 * at the end decides the unit and where the dates start.
 */
#include "gadget/history_chart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using history_chart::kDateRow;
using history_chart::kPlot;

// Tokyo 2025-12-15 12:00, and a month of 30 days.
constexpr int64_t kNoon = 1765767600;
constexpr int64_t kMonth = 30 * 86400;

struct Release {
    const char* actual;
    const char* forecast;
};

// Monthly releases up to kNoon, oldest first, as ReleaseHistory gives them.
std::vector<HistoryPoint> Points(const std::vector<Release>& releases) {
    std::vector<HistoryPoint> points;
    // Counts back from kNoon so that the last release lands on it: three releases start 60 days
    // earlier.
    int64_t time = kNoon - static_cast<int64_t>(releases.size() - 1) * kMonth;
    for (const Release& release : releases) {
        // The actual text must parse, since its value is dereferenced; a forecast may be empty,
        // which leaves the point without a forecast value.
        points.push_back({time, *ParseResultValue(release.actual),
                          ParseResultValue(release.forecast), release.actual, release.forecast});
        time += kMonth;
    }
    return points;
}

std::vector<std::string> Labels(const HistoryChart& chart) {
    std::vector<std::string> labels;
    for (const ChartGridLine& line : chart.gridLines) {
        labels.push_back(line.label);
    }
    return labels;
}

TEST(HistoryChart, TheScaleRunsInRoundStepsOverEveryResultAndForecast) {
    // Lines stand on whole multiples of the step and enclose the values. In the second case 4.0 to
    // 4.6 spans 0.6 and gets steps of 0.2, while the 0.3 of the first gets 0.1. A single value has
    // no span of its own, but must still get several lines around it.
    const struct {
        const char* what;
        std::vector<Release> releases;
        std::vector<std::string> labels;
        std::string unit;
    } cases[] = {
        {"percentages", {{"4.1%", "4.0%"}, {"4.3%", "4.2%"}}, {"4.0", "4.1", "4.2", "4.3"}, "%"},
        {"a forecast beyond every result",
         {{"4.1%", "4.0%"}, {"4.3%", "4.6%"}},
         {"4.0", "4.2", "4.4", "4.6"},
         "%"},
        {"in the newest result's scale",
         {{"21.0万件", "22.0万件"}, {"23.5万件", "22.5万件"}},
         {"21", "22", "23", "24"},
         "万件"},
        {"plain numbers across zero",
         {{"-100", "50"}, {"300", "120"}},
         {"-100", "0", "100", "200", "300"},
         ""},
        {"one value", {{"4.1%", ""}}, {"3.5", "4.0", "4.5", "5.0"}, "%"},
        {"one value of zero", {{"0", "0"}}, {"-1.0", "-0.5", "0.0", "0.5", "1.0"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const HistoryChart chart = LayOutHistoryChart(Points(c.releases), 20);
        EXPECT_EQ(Labels(chart), c.labels);
        EXPECT_EQ(chart.unit, c.unit);
        ASSERT_FALSE(chart.gridLines.empty());
        // y grows downwards, so the first and lowest label sits on kPlot.bottom and the last on
        // kPlot.top; the scale has no margin beyond its end lines.
        EXPECT_EQ(chart.gridLines.front().y, kPlot.bottom);
        EXPECT_EQ(chart.gridLines.back().y, kPlot.top);
        for (const ChartColumn& column : chart.columns) {
            EXPECT_GE(column.actualY, kPlot.top);
            EXPECT_LE(column.actualY, kPlot.bottom);
        }
    }
}

TEST(HistoryChart, MarksStandWhereTheirValuesAreOnTheScale) {
    const HistoryChart chart =
        LayOutHistoryChart(Points({{"4.0%", "4.2%"}, {"4.2%", "4.2%"}, {"4.4%", ""}}), 20);
    ASSERT_EQ(chart.columns.size(), 3u);
    const int height = kPlot.bottom - kPlot.top;  // the scale runs 4.0 to 4.4
    EXPECT_EQ(chart.columns[0].actualY, kPlot.bottom);
    EXPECT_EQ(chart.columns[0].forecastY, kPlot.bottom - height / 2);
    EXPECT_EQ(chart.columns[1].actualY, kPlot.bottom - height / 2);
    EXPECT_EQ(chart.columns[2].actualY, kPlot.top);
    EXPECT_EQ(chart.columns[2].forecastY, std::nullopt);
    EXPECT_EQ(chart.columns[0].comparison, ResultComparison::Below);
    EXPECT_EQ(chart.columns[1].comparison, ResultComparison::Equal);
    EXPECT_EQ(chart.columns[2].comparison, ResultComparison::Unknown);
}

TEST(HistoryChart, ColumnsShareThePlotsWidthInTimeOrder) {
    for (const size_t count : {size_t{1}, size_t{5}, kHistoryLength}) {
        SCOPED_TRACE(count);
        const HistoryChart chart =
            LayOutHistoryChart(Points(std::vector<Release>(count, {"1.0%", "1.0%"})), 20);
        ASSERT_EQ(chart.columns.size(), count);
        EXPECT_EQ(chart.columns.front().left, kPlot.left);
        EXPECT_EQ(chart.columns.back().right, kPlot.right);
        for (size_t n = 0; n < count; ++n) {
            const ChartColumn& column = chart.columns[n];
            EXPECT_LT(column.left, column.centre);
            EXPECT_LT(column.centre, column.right);
            if (n > 0) {
                // Shared edges mean that rounding in the division of the width leaves no gap or
                // overlap for the pointer to fall into.
                EXPECT_EQ(column.left, chart.columns[n - 1].right);
            }
        }
    }
}

TEST(HistoryChart, DatesAreWrittenWhereTheyFitCountingBackFromTheNewest) {
    const std::vector<HistoryPoint> twelve =
        Points(std::vector<Release>(kHistoryLength, {"1.0%", "1.0%"}));
    // The three widths below are set against the column's own: 8 pixels narrower fits under each
    // column, 2 wider needs every second one, and 2 more than two columns needs every third.
    const int columnWidth = (kPlot.right - kPlot.left) / static_cast<int>(kHistoryLength);
    const struct {
        int dateWidth;
        size_t every;
    } cases[] = {{columnWidth - 8, 1}, {columnWidth + 2, 2}, {2 * columnWidth + 2, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dateWidth);
        const HistoryChart chart = LayOutHistoryChart(twelve, c.dateWidth);
        for (size_t n = 0; n < kHistoryLength; ++n) {
            // The distance from the newest decides: with every = 3 the columns 0, 3, 6 and so on
            // back from the end have a date, and the rest are empty.
            EXPECT_EQ(chart.columns[n].date.empty(), (kHistoryLength - 1 - n) % c.every != 0) << n;
        }
    }
    EXPECT_EQ(LayOutHistoryChart(twelve, 20).columns.back().date, "12/15");
}

TEST(HistoryChart, ReleasesInAnotherUnitThanTheNewestAreLeftOut) {
    // The feed wrote one result as a percentage, and one forecast in another unit: numbers that
    // share no scale with the rest.
    const HistoryChart chart = LayOutHistoryChart(
        Points({{"150K", "140K"}, {"0.1%", "0.1%"}, {"160K", "2%"}, {"0.17M", "165K"}}), 20);
    // 0.1% is dropped whole, as its result has no place on the scale, but 160K stays and loses
    // just its 2% forecast. K and M are one scale, so 0.17M stands beside 160K as 170K, and the
    // newest release gives the unit M.
    ASSERT_EQ(chart.points.size(), 3u);
    EXPECT_EQ(chart.points[1].shownActual, "160K");
    ASSERT_EQ(chart.columns.size(), 3u);
    EXPECT_EQ(chart.columns[1].forecastY, std::nullopt);
    EXPECT_TRUE(chart.columns[2].forecastY.has_value());
    EXPECT_EQ(chart.unit, "M");
}

TEST(HistoryChart, NoReleasesGiveAnEmptyChart) {
    const HistoryChart chart = LayOutHistoryChart({}, 20);
    EXPECT_TRUE(chart.columns.empty());
    EXPECT_TRUE(chart.gridLines.empty());
}

TEST(HistoryChart, ThePointerFindsTheColumnOverThePlotAndItsDates) {
    const HistoryChart chart =
        LayOutHistoryChart(Points({{"1%", "1%"}, {"2%", "1%"}, {"3%", "1%"}}), 20);
    for (size_t n = 0; n < 3; ++n) {
        const ChartColumn& column = chart.columns[n];
        EXPECT_EQ(ColumnAt(chart, column.left, kPlot.top), n);
        // Right and bottom edges are exclusive, so the last pixel inside is one less; a column
        // reaches from the top of the plot down through the date row.
        EXPECT_EQ(ColumnAt(chart, column.right - 1, kDateRow.bottom - 1), n);
    }
    EXPECT_EQ(ColumnAt(chart, kPlot.left - 1, kPlot.top), std::nullopt);
    EXPECT_EQ(ColumnAt(chart, kPlot.right, kPlot.top), std::nullopt);
    EXPECT_EQ(ColumnAt(chart, kPlot.left, kPlot.top - 1), std::nullopt);
    EXPECT_EQ(ColumnAt(chart, kPlot.left, kDateRow.bottom), std::nullopt);
}

TEST(HistoryChart, ValuesAndTitleTexts) {
    const std::vector<HistoryPoint> points = Points({{"22.5万件", "22.0万件"}, {"4.1%", ""}});
    const ChartValues above = ValuesOf(points[0]);
    EXPECT_EQ(above.date, "2025/11/15");
    EXPECT_EQ(above.result, "結果 22.5万件 ▲");
    EXPECT_EQ(above.forecast, "予想 22.0万件");
    EXPECT_EQ(above.comparison, ResultComparison::Above);
    const ChartValues alone = ValuesOf(points[1]);
    EXPECT_EQ(alone.result, "結果 4.1%");
    EXPECT_EQ(alone.forecast, "予想 -");
    EXPECT_EQ(ChartTitle("米・失業率", 12), "米・失業率 過去12回");
}

TEST(HistoryChart, ThePopupGoesBesideTheGadgetInsideTheWorkArea) {
    using history_chart::kGap;
    using history_chart::kHeight;
    using history_chart::kWidth;
    const ChartBox screen = {0, 0, 1280, 1000};
    // The right side is preferred, and the left is taken when the popup would cross the work
    // area's edge. In the last case 140 pixels are free on the right and 20 on the left, so lying
    // whole inside the work area comes before keeping the gap to the gadget.
    const struct {
        const char* what;
        ChartBox gadget;
        int top;
        ChartBox work;
        ScreenPoint place;
    } cases[] = {
        {"right of it", {100, 50, 340, 584}, 500, screen, {340 + kGap, 500}},
        {"left of it at the right edge",
         {1000, 50, 1240, 584},
         500,
         screen,
         {1000 - kGap - kWidth, 500}},
        {"kept above the bottom", {100, 400, 340, 934}, 900, screen, {340 + kGap, 1000 - kHeight}},
        {"kept below the top", {100, -300, 340, 234}, -100, screen, {340 + kGap, 0}},
        {"no room either side", {20, 0, 260, 534}, 0, {0, 0, 400, 600}, {400 - kWidth, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ChartPlace(c.gadget, c.top, c.work), c.place);
    }
}

}  // namespace
