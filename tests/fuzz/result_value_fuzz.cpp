// The actual, forecast and previous values of the indicator feed, read as numbers to mark a
// result against its forecast: whatever the feed holds, a value that reads is a number (not NaN),
// a value compares equal with itself, and the comparison turns round with its arguments.
// The input is two values, split at its first line feed.
#include <cmath>
#include <string>

#include "calendar/result_value.h"
#include "fuzz_support.h"

namespace {

ResultComparison Reversed(ResultComparison comparison) {
    switch (comparison) {
        case ResultComparison::Above:
            return ResultComparison::Below;
        case ResultComparison::Below:
            return ResultComparison::Above;
        default:
            return comparison;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input = fuzz::Text(data, size);
    const size_t split = input.find('\n');
    const std::string_view actual = input.substr(0, split);
    const std::string_view forecast =
        split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
    for (const std::string_view value : {actual, forecast}) {
        const std::optional<ResultValue> read = ParseResultValue(value);
        if (read) {
            FUZZ_CHECK(!std::isnan(read->number));
        }
        FUZZ_CHECK(CompareResult(value, value) ==
                   (read ? ResultComparison::Equal : ResultComparison::Unknown));
    }
    const ResultComparison comparison = CompareResult(actual, forecast);
    FUZZ_CHECK(CompareResult(forecast, actual) == Reversed(comparison));
    return 0;
}
