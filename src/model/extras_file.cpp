/*
 * Turns the extra settings into lines of key=value and back, and loads and saves that text. Parse
 * starts from the defaults and passes over what it cannot read instead of failing. Entries with
 * unknown keys are kept in `otherEntries` and written after the known ones, so they survive a load
 * and a save; comments and blank lines do not.
 */
#include "model/extras_file.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "common/files.h"
#include "common/os.h"
#include "common/text.h"

namespace ExtrasFile {
namespace {

// Both ReadKnown and Format use these names. Renaming one would make the entry in existing files
// an unknown key, and its value would no longer reach the setting.
constexpr std::string_view kShownCountries = "shownCountries";
constexpr std::string_view kMinimumImportance = "minimumImportance";
constexpr std::string_view kMuteUntil = "muteUntil";
constexpr std::string_view kClockOffsetMs = "clockOffsetMs";
constexpr std::string_view kIndicatorDataArrivedAt = "indicatorDataArrivedAt";

// A whole decimal number, nothing before or after it.
template <typename Number>
std::optional<Number> WholeNumber(std::string_view value) {
    Number number{};
    const char* const end = value.data() + value.size();
    const auto [stop, error] = std::from_chars(value.data(), end, number);
    // An empty text or a number too large for the type sets `error`; "12x" parses as 12 but stops
    // before the end, so it is refused too.
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return number;
}

// "7, 10,2" -> {7, 10, 2}; "" -> {}; nullopt when an item is not a number.
std::optional<std::vector<int32_t>> CountryList(std::string_view value) {
    std::vector<int32_t> codes;
    std::string rest(value);
    text::Trim(rest);
    while (!rest.empty()) {
        std::string item;
        if (!text::Cut(rest, item, ",")) {
            // Without a further comma the remainder is the last item, and emptying `rest` ends the
            // loop.
            item = std::exchange(rest, {});
        }
        text::Trim(item);
        const std::optional<int32_t> code = WholeNumber<int32_t>(item);
        if (!code) {
            return std::nullopt;
        }
        codes.push_back(*code);
    }
    return codes;
}

// Treats a negative number like an unreadable one, so that the callers' value_or(0) turns both
// into 0.
std::optional<int64_t> NotNegative(std::string_view value) {
    const std::optional<int64_t> number = WholeNumber<int64_t>(value);
    return number && *number >= 0 ? number : std::nullopt;
}

// Takes one known key's value into `extras`; false for a key this version does not know.
bool ReadKnown(std::string_view key, std::string_view value, ExtraSettings& extras) {
    if (key == kShownCountries) {
        // An empty value gives a list that is present but empty, an unreadable one gives no list
        // at all. Format keeps the two apart by writing the line only when there is a list.
        extras.shownCountries = CountryList(value);
    } else if (key == kMinimumImportance) {
        const std::optional<int32_t> stars = WholeNumber<int32_t>(value);
        // A number outside the range leaves the default in place.
        if (stars && *stars >= kLowestImportanceChoice && *stars <= kHighestImportanceChoice) {
            extras.minimumImportance = *stars;
        }
    } else if (key == kMuteUntil) {
        extras.muteUntil = NotNegative(value).value_or(0);
    } else if (key == kClockOffsetMs) {
        extras.clockOffsetMs = WholeNumber<int64_t>(value);
    } else if (key == kIndicatorDataArrivedAt) {
        extras.indicatorDataArrivedAt = NotNegative(value).value_or(0);
    } else {
        return false;
    }
    // True means that the key is known, even if its value was refused. Otherwise the bad entry
    // would land in `otherEntries` and be written a second time beside the known one.
    return true;
}

void AppendEntry(std::string& text, std::string_view key, std::string_view value) {
    text.append(key);
    text += '=';
    text.append(value);
    text += '\n';
}

std::string JoinedCodes(const std::vector<int32_t>& codes) {
    std::string joined;
    for (const int32_t code : codes) {
        if (!joined.empty()) {
            joined += ',';
        }
        joined += std::to_string(code);
    }
    return joined;
}

}  // namespace

std::string Path(const ProgramFolders& folders) {
    return folders.SettingFile(kFileName);
}

std::string Format(const ExtraSettings& extras) {
    std::string text;
    // A missing line stands for an optional setting without a value, so nothing is written for it.
    if (extras.shownCountries) {
        AppendEntry(text, kShownCountries, JoinedCodes(*extras.shownCountries));
    }
    AppendEntry(text, kMinimumImportance, std::to_string(extras.minimumImportance));
    AppendEntry(text, kMuteUntil, std::to_string(extras.muteUntil));
    if (extras.clockOffsetMs) {
        AppendEntry(text, kClockOffsetMs, std::to_string(*extras.clockOffsetMs));
    }
    AppendEntry(text, kIndicatorDataArrivedAt, std::to_string(extras.indicatorDataArrivedAt));
    for (const auto& [key, value] : extras.otherEntries) {
        AppendEntry(text, key, value);
    }
    return text;
}

ExtraSettings Parse(std::string_view text) {
    ExtraSettings extras;
    std::vector<std::string> seenKeys;
    std::string withLastLine(text);
    withLastLine += '\n';  // a file edited by hand may lack the last line feed
    for (std::string line : files::SplitLines(withLastLine)) {
        text::Trim(line);
        std::string key;
        // Cut moves the part before the '=' into `key` and leaves the value in `line`; a line
        // without one is skipped.
        if (line.empty() || line[0] == ';' || line[0] == '#' || !text::Cut(line, key, "=")) {
            continue;
        }
        text::Trim(key);
        text::Trim(line);
        // The first entry of a key wins, even when its value turns out to be unreadable. This also
        // keeps an unknown key from being stored twice.
        if (key.empty() || std::find(seenKeys.begin(), seenKeys.end(), key) != seenKeys.end()) {
            continue;
        }
        seenKeys.push_back(key);
        if (!ReadKnown(key, line, extras)) {
            // `seenKeys` holds its own copy of the key, so the original can be moved away here.
            extras.otherEntries.emplace_back(std::move(key), std::move(line));
        }
    }
    return extras;
}

bool Load(const std::string& path, ExtraSettings& extras) {
    std::string text;
    if (files::ReadWhole(path, text, files::Mode::Text)) {
        extras = Parse(text);
        return true;
    }
    extras = ExtraSettings();
    // A file that does not exist yet counts as success with the defaults; false is left for one
    // that is there but could not be read.
    return !os::PathExists(path);
}

// Writes only what `extras` holds, so unknown entries of an existing file last only if `extras`
// came from loading it.
bool Save(const std::string& path, const ExtraSettings& extras) {
    return files::SaveText(path, Format(extras));
}

}  // namespace ExtrasFile
