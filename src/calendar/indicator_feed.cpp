#include "calendar/indicator_feed.h"

#include <array>
#include <optional>

#include "common/os.h"
#include "common/record_format.h"
#include "common/text.h"
#include "net/feed_body.h"
#include "net/server_resources.h"

namespace {

constexpr std::string_view kFieldSeparator = "##";
constexpr size_t kFieldCount = 9;
// A new release needs a title of at least this many bytes (two double-byte characters).
constexpr size_t kShortestNewName = 4;

using Fields = std::array<std::string_view, kFieldCount>;

Fields SplitFields(std::string_view line) {
    Fields fields;
    for (size_t i = 0; i < kFieldCount; ++i) {
        const size_t end = line.find(kFieldSeparator);
        if (end == line.npos || i == kFieldCount - 1) {
            fields[i] = line;
            break;
        }
        fields[i] = line.substr(0, end);
        line.remove_prefix(end + kFieldSeparator.size());
    }
    return fields;
}

// Reads "%d" numbers separated by `separator` as scanf does: blanks before a number are
// skipped, a sign is allowed, and reading stops at the first non-digit.
template <size_t N>
std::optional<std::array<int, N>> ScanNumbers(std::string_view text, char separator) {
    std::array<int, N> numbers{};
    size_t i = 0;
    for (size_t n = 0; n < N; ++n) {
        if (n > 0) {
            if (i >= text.size() || text[i] != separator) {
                return std::nullopt;
            }
            ++i;
        }
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' ||
                                   text[i] == '\n' || text[i] == '\v' || text[i] == '\f')) {
            ++i;
        }
        const size_t start = i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
            ++i;
        }
        const size_t digits = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            ++i;
        }
        if (i == digits) {
            return std::nullopt;
        }
        numbers[n] = record::ParseDecimal(text.substr(start, i - start));
    }
    return numbers;
}

std::optional<int64_t> ReleaseTime(std::string_view dateField, std::string_view timeField) {
    const auto date = ScanNumbers<3>(dateField, '/');
    const auto time = ScanNumbers<2>(timeField, ':');
    if (!date || !time) {
        return std::nullopt;
    }
    const auto [year, month, day] = *date;
    const auto [hour, minute] = *time;
    if (year < 1900 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59) {
        return std::nullopt;
    }
    // A day past the month's end rolls into the next month.
    return os::LocalToUtc(LocalDateTime{year, month, day, hour, minute});
}

// False when the line's date or time cannot be read.
bool ImportLine(std::string_view line, const ImportContext& context) {
    const Fields fields = SplitFields(line);
    const auto releaseTime = ReleaseTime(fields[0], fields[1]);
    if (!releaseTime) {
        return false;
    }
    IndicatorRecord record;
    record.releaseTime = *releaseTime;
    record.country = record::ParseDecimal(fields[2]);
    std::string name = record::StorableText(fields[3]);
    text::ReplaceAll(name, "&amp;", "&");
    record.name = name;
    record.highlight = record::ParseDecimal(fields[4]);
    record.actual = record::StorableText(fields[5]);
    record.forecast = record::StorableText(fields[6]);
    record.previous = record::StorableText(fields[7]);
    record.importance = record::ParseDecimal(fields[8]);

    if (IndicatorRecord* known = context.store.findSame(record)) {
        const int64_t previousTime = known->releaseTime;
        const bool hadResult = !known->actual.empty();
        context.store.refreshFrom(*known, record);
        if (known->alertOn && context.tickedChanges != nullptr) {
            using Kind = TickedReleaseChange::Kind;
            if (known->releaseTime != previousTime) {
                context.tickedChanges->push_back({Kind::Moved, known->id, previousTime});
            }
            if (!hadResult && !known->actual.empty()) {
                context.tickedChanges->push_back({Kind::ResultArrived, known->id});
            }
        }
    } else if (record.name.size() >= kShortestNewName) {
        record.alertOn = record.importance >= context.alertRank;
        context.store.add(record, context.nextRecordId);
    }
    return true;
}

// The release lines: what follows the header block (lines ended by an empty line), when the
// feed opens with one.
std::string_view ReleaseLines(std::string_view body) {
    constexpr std::string_view kHeaderEnd = "\r\n\r\n";
    if (const size_t headerEnd = body.find(kHeaderEnd); headerEnd != body.npos) {
        body.remove_prefix(headerEnd + kHeaderEnd.size());
    }
    return body;
}

}  // namespace

bool IsIndicatorFeed(std::string_view body) {
    if (!HasWholeFeedLines(body)) {
        return false;
    }
    const std::string_view releases = ReleaseLines(body);
    // A header block and nothing after it is a feed of no releases.
    if (releases.size() < body.size() &&
        releases.find_first_not_of("\r\n") == std::string_view::npos) {
        return body.find_first_not_of("\r\n") < body.size() - releases.size();
    }
    for (size_t start = 0, end; (end = releases.find('\n', start)) != releases.npos;
         start = end + 1) {
        const Fields fields = SplitFields(releases.substr(start, end - start));
        if (ReleaseTime(fields[0], fields[1])) {
            return true;
        }
    }
    return false;
}

std::string feedUrl(std::string_view serverBaseUrl) {
    return server::ResourceUrl(serverBaseUrl, server::kIndicatorFeed);
}

bool importText(std::string_view body, const ImportContext& context) {
    body = ReleaseLines(body);
    while (true) {
        const size_t end = body.find('\n');
        const std::string_view line = body.substr(0, end);
        if (!line.empty() && !ImportLine(line, context)) {
            context.messages.ShowError(kIndicatorFeedDateError);
            return false;
        }
        if (end == body.npos) {
            break;
        }
        body.remove_prefix(end + 1);
    }
    // Writing out and reading back puts moved releases in order and drops expired and duplicate
    // ones. Done in memory: the caller saves everything next, and a failed write can then never
    // bring back the file's older state in place of what was just imported.
    context.store.rebuild(context.now, context.nextRecordId);
    return true;
}
