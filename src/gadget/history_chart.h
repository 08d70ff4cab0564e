// The chart of an indicator's recent results against their forecasts, in the popup beside the
// gadget: where each of its parts goes, in the popup's pixels (the skins' pixels, as the panes
// use them, so the chart looks the same on every screen).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/release_history.h"
#include "calendar/result_value.h"
#include "gadget/view_layout.h"

struct ChartBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const ChartBox&) const = default;
};

namespace history_chart {

inline constexpr int kWidth = 300;
inline constexpr int kHeight = 206;
// The series' name and how many releases the chart shows.
inline constexpr ChartBox kTitleArea = {8, 4, 292, 22};
// The values of the hovered release, else of the newest.
inline constexpr ChartBox kValuesArea = {8, 24, 292, 40};
// The unit of the scale, above its numbers.
inline constexpr ChartBox kUnitArea = {4, 40, 120, 52};
// The marks; the scale's numbers stand left of it, the dates below.
inline constexpr ChartBox kPlot = {48, 60, 290, 160};
inline constexpr ChartBox kDateRow = {48, 164, 290, 178};
inline constexpr ChartBox kLegendArea = {8, 184, 292, 200};
// The gap between the gadget and the chart.
inline constexpr int kGap = 4;

}  // namespace history_chart

// One release's place in the chart.
struct ChartColumn {
    int left = 0;  // the column's band, left to right, which the pointer hovers
    int right = 0;
    int centre = 0;
    int actualY = 0;
    std::optional<int> forecastY;  // none without a forecast in the result's unit
    ResultComparison comparison = ResultComparison::Unknown;
    std::string date;  // "12/16" below the column; empty where the dates leave one out
};

struct ChartGridLine {
    int y = 0;
    std::string label;  // the value in the scale's unit: "4.2", "-100", "22.5"
};

struct HistoryChart {
    // In time order, one per release drawn: those whose result has the unit of the newest one
    // (numbers of different units share no scale).
    std::vector<HistoryPoint> points;
    std::vector<ChartColumn> columns;
    std::vector<ChartGridLine> gridLines;  // bottom up
    std::string unit;                      // "万件", "%", "K"; empty for plain numbers
};

// The chart of `points` (oldest first) in history_chart::kPlot, with the dates below it
// (`dateWidth`: the widest date's drawn width) kept apart: every column's when they fit, else
// every second, third ... counting back from the newest, which always has its date. The scale
// runs over round steps (1, 2 or 5 times a power of ten) that take in every result and
// forecast, in the newest result's scale ("22.5万件" gives numbers of 万).
HistoryChart LayOutHistoryChart(const std::vector<HistoryPoint>& points, int dateWidth);

// The column whose band holds x, when (x, y) lies within the plot or the date row below it.
std::optional<size_t> ColumnAt(const HistoryChart& chart, int x, int y);

// The values line: "2025/12/16", "結果 4.3% ▲", "予想 4.2%" ("予想 -" without one), drawn
// one after the other, the result in the colour of its comparison.
struct ChartValues {
    std::string date;
    std::string result;
    std::string forecast;
    ResultComparison comparison = ResultComparison::Unknown;
};
ChartValues ValuesOf(const HistoryPoint& point);

// The title: the series' name and the number of releases, "米・失業率 過去12回".
std::string ChartTitle(std::string_view seriesName, size_t releases);

// Where the popup goes on the screen: right of the gadget, or left of it when only that side
// has room, its top level with `top` (the details' top), kept inside the work area.
ScreenPoint ChartPlace(const ChartBox& gadget, int top, const ChartBox& workArea);
