/*
 * Turns past releases into the pixel layout of a column chart, and works out the column under a
 * point, the texts for one release and the chart's place on the screen. The layout keeps the
 * points that share the newest result's unit, finds the range of their results and forecasts, and
 * rounds it to a scale. Grid lines and columns are both placed by that scale. Nothing is drawn
 * here.
 */
#include "gadget/history_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/os.h"

namespace {

// About this many steps of the scale fill the plot's height.
constexpr double kScaleSteps = 4;
// The least room between two dates below the columns.
constexpr int kDateGap = 4;

// 1, 2 or 5 times a power of ten, the nearest at or above `rough`.
double RoundStep(double rough) {
    // `rough` must be above zero for the logarithm, which ScaleOver ensures. For 30 the power is
    // 10, and 5 is the first factor that reaches it, giving 50.
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0}) {
        // The small tolerance keeps a rounding error from pushing an exact step up to the next
        // factor.
        if (rough <= factor * power * (1 + 1e-9)) {
            return factor * power;
        }
    }
    return 10 * power;
}

// The decimals a step needs: none for 1 or 50, one for 0.5, two for 0.05.
int DecimalsOf(double step) {
    // The subtraction keeps 0.1 at one decimal even if its logarithm comes out slightly past 1.
    return std::max(0, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
}

std::string FormatNumber(double value, int decimals) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string formatted = text;
    // With one decimal -0.04 prints as "-0.0" and ends as "0.0".
    if (formatted.find_first_not_of("-0.") == std::string::npos && formatted[0] == '-') {
        formatted.erase(0, 1);  // "-0.0" is 0
    }
    return formatted;
}

struct Scale {
    double lowest = 0;
    double highest = 0;
    double step = 1;
};

Scale ScaleOver(double low, double high) {
    // Without a range the step would be 0. A single 50 becomes 45 to 55, with a step of 5.
    if (high - low <= 0) {
        // One value: a scale around it, a tenth of it either way.
        const double margin = low != 0 ? std::fabs(low) / 10 : 1;
        low -= margin;
        high += margin;
    }
    const double step = RoundStep((high - low) / kScaleSteps);
    // Both ends move outward to multiples of the step: 1.2 to 3.7 has the step 1 and becomes 1 to
    // 4. The 1e-9 keeps an end that already is a multiple in place.
    return {std::floor(low / step + 1e-9) * step, std::ceil(high / step - 1e-9) * step, step};
}

std::string DateOf(int64_t releaseTime, bool withYear) {
    const LocalDateTime local = os::UtcToLocal(releaseTime);
    char text[24];
    if (withYear) {
        std::snprintf(text, sizeof text, "%d/%02d/%02d", local.year, local.month, local.day);
    } else {
        std::snprintf(text, sizeof text, "%d/%d", local.month, local.day);
    }
    return text;
}

}  // namespace

HistoryChart LayOutHistoryChart(const std::vector<HistoryPoint>& points, int dateWidth) {
    const ChartBox& plot = history_chart::kPlot;
    HistoryChart chart;
    if (points.empty()) {
        return chart;
    }
    // The points must come oldest first, as the last one sets the unit and scale for the whole
    // chart.
    const ResultValue& newest = points.back().actual;
    // The newest point passes its own test, so chart.points has at least one entry. Columns are
    // numbered by this filtered list, not by `points`.
    std::copy_if(points.begin(), points.end(), std::back_inserter(chart.points),
                 [&newest](const HistoryPoint& p) { return p.actual.unit == newest.unit; });
    chart.unit = newest.scale + newest.unit;

    // Everything in the newest result's scale, so the numbers read as its text does.
    const double divisor = std::pow(10.0, newest.scaleExponent);
    // A forecast in another unit counts as none, both for the scale and for its column.
    const auto forecastOf = [&newest](const HistoryPoint& p) -> std::optional<double> {
        if (!p.forecast || p.forecast->unit != newest.unit) {
            return std::nullopt;
        }
        return p.forecast->number;
    };
    // With a scale exponent of 3, a number of 250000 is charted as 250.
    double low = chart.points.front().actual.number / divisor;
    double high = low;
    for (const HistoryPoint& point : chart.points) {
        for (const std::optional<double> value :
             {std::optional(point.actual.number), forecastOf(point)}) {
            if (value) {
                low = std::min(low, *value / divisor);
                high = std::max(high, *value / divisor);
            }
        }
    }
    const Scale scale = ScaleOver(low, high);
    const int height = plot.bottom - plot.top;
    const auto yOf = [&](double value) {
        // ScaleOver returns a highest above its lowest, so the divisor is not 0. Screen rows grow
        // downward, hence the subtraction from the bottom.
        const double share = (value / divisor - scale.lowest) / (scale.highest - scale.lowest);
        return plot.bottom - static_cast<int>(std::lround(share * height));
    };
    // Rounded, because the quotient may fall just short of a whole number and a plain cast would
    // lose the top line.
    const int steps = static_cast<int>(std::lround((scale.highest - scale.lowest) / scale.step));
    for (int n = 0; n <= steps; ++n) {
        const double value = scale.lowest + n * scale.step;
        chart.gridLines.push_back(
            {plot.bottom - static_cast<int>(std::lround(static_cast<double>(n) * height / steps)),
             FormatNumber(value, DecimalsOf(scale.step))});
    }

    const int count = static_cast<int>(chart.points.size());
    const int width = plot.right - plot.left;
    // Every how many columns a date is written, counting back from the newest.
    const int dateEvery = std::max(1, ((dateWidth + kDateGap) * count + width - 1) / width);
    for (int n = 0; n < count; ++n) {
        const HistoryPoint& point = chart.points[n];
        ChartColumn column;
        // Both edges use one formula, so neighbours meet without a gap: three columns over 100
        // pixels have edges at 0, 33, 66 and 100.
        column.left = plot.left + width * n / count;
        column.right = plot.left + width * (n + 1) / count;
        column.centre = (column.left + column.right) / 2;
        column.actualY = yOf(point.actual.number);
        if (const std::optional<double> forecast = forecastOf(point)) {
            column.forecastY = yOf(*forecast);
        }
        column.comparison = CompareResult(point.shownActual, point.shownForecast);
        // dateEvery is rounded up. Dates 26 wide plus the gap of 4, for 20 columns over 300
        // pixels, give 2: the newest column and every second one before it.
        if ((count - 1 - n) % dateEvery == 0) {
            column.date = DateOf(point.releaseTime, false);
        }
        chart.columns.push_back(std::move(column));
    }
    return chart;
}

std::optional<size_t> ColumnAt(const HistoryChart& chart, int x, int y) {
    using history_chart::kDateRow;
    using history_chart::kPlot;
    // The date row below the plot counts as part of its column.
    if (y < kPlot.top || y >= kDateRow.bottom) {
        return std::nullopt;
    }
    for (size_t n = 0; n < chart.columns.size(); ++n) {
        // The right edge is exclusive, so a shared edge belongs to the column on its right.
        if (x >= chart.columns[n].left && x < chart.columns[n].right) {
            return n;
        }
    }
    return std::nullopt;
}

ChartValues ValuesOf(const HistoryPoint& point) {
    ChartValues values;
    values.date = DateOf(point.releaseTime, true);
    values.comparison = CompareResult(point.shownActual, point.shownForecast);
    values.result = "結果 " + point.shownActual;
    // The space is added only together with a mark, so a result without one has no trailing blank.
    if (const std::string_view mark = ComparisonMark(values.comparison); !mark.empty()) {
        values.result += " ";
        values.result += mark;
    }
    values.forecast = "予想 " + (point.shownForecast.empty() ? "-" : point.shownForecast);
    return values;
}

std::string ChartTitle(std::string_view seriesName, size_t releases) {
    return std::string(seriesName) + " 過去" + std::to_string(releases) + "回";
}

ScreenPoint ChartPlace(const ChartBox& gadget, int top, const ChartBox& workArea) {
    using history_chart::kGap;
    using history_chart::kHeight;
    using history_chart::kWidth;
    int x = gadget.right + kGap;
    // The left side is taken only if the right one overflows and the left one fits; otherwise the
    // clamp below pushes the chart into the work area.
    if (const int left = gadget.left - kGap - kWidth;
        x + kWidth > workArea.right && left >= workArea.left) {
        x = left;
    }
    // std::clamp needs its upper bound not below its lower one; the max ensures this when the work
    // area is narrower than the chart.
    x = std::clamp(x, workArea.left, std::max(workArea.left, workArea.right - kWidth));
    const int y = std::clamp(top, workArea.top, std::max(workArea.top, workArea.bottom - kHeight));
    return {x, y};
}
