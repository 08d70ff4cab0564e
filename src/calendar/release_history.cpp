#include "calendar/release_history.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "common/text.h"

namespace {

constexpr std::string_view kOpenings[] = {"(", "（"};
constexpr std::string_view kClosings[] = {")", "）"};
constexpr std::string_view kBlanks[] = {" ", "　"};
constexpr std::string_view kDigits[] = {"0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",
                                        "０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
// What a period label names besides its numbers: a date, a month, a week, a quarter, a year.
constexpr std::string_view kPeriodMarks[] = {"/", "／", "月", "週", "期", "年", "日", "Q"};

template <size_t N>
bool IsOneOf(std::string_view character, const std::string_view (&set)[N]) {
    return std::find(std::begin(set), std::end(set), character) != std::end(set);
}

using CharacterIterator = std::vector<std::string_view>::const_iterator;

bool IsPeriodLabel(CharacterIterator first, CharacterIterator last) {
    const auto any = [first, last](const auto& set) {
        return std::any_of(first, last, [&set](std::string_view c) { return IsOneOf(c, set); });
    };
    return any(kDigits) && any(kPeriodMarks);
}

}  // namespace

std::string_view SeriesName(std::string_view name) {
    const std::vector<std::string_view> characters = text::Characters(name);
    if (characters.empty() || !IsOneOf(characters.back(), kClosings)) {
        return name;
    }
    const auto opening = std::find_if(characters.rbegin() + 1, characters.rend(),
                                      [](std::string_view c) { return IsOneOf(c, kOpenings); });
    if (opening == characters.rend() || !IsPeriodLabel(opening.base(), characters.end() - 1)) {
        return name;
    }
    // The label's opening bracket and the blanks before it go.
    auto end = std::prev(opening.base());
    while (end != characters.begin() && IsOneOf(*std::prev(end), kBlanks)) {
        --end;
    }
    if (end == characters.begin()) {
        return name;  // nothing but a label
    }
    return name.substr(0, end->data() - name.data());
}

std::vector<HistoryPoint> ReleaseHistory(const IndicatorStore& store,
                                         const IndicatorRecord& selected, int64_t now) {
    const std::string_view series = SeriesName(selected.name);
    std::vector<HistoryPoint> points;
    for (const auto& [key, record] : store.records()) {
        // The name's start rules out nearly every other series before its label is looked at.
        if (record.country != selected.country || record.releaseTime > now ||
            !std::string_view(record.name).starts_with(series) ||
            SeriesName(record.name) != series) {
            continue;
        }
        std::optional<ResultValue> actual = ParseResultValue(record.actual);
        if (actual) {
            points.push_back({record.releaseTime, std::move(*actual),
                              ParseResultValue(record.forecast), record.actual.str(),
                              record.forecast.str()});
        }
    }
    // Store order is the order of the times the records were added with; the feed may have moved
    // a release since.
    std::stable_sort(
        points.begin(), points.end(),
        [](const HistoryPoint& a, const HistoryPoint& b) { return a.releaseTime < b.releaseTime; });
    if (points.size() > kHistoryLength) {
        points.erase(points.begin(), points.end() - kHistoryLength);
    }
    return points;
}
