#include "calendar/ical_export.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "calendar/country_names.h"
#include "common/local_time.h"
#include "common/os.h"
#include "common/text.h"

namespace {

constexpr size_t kMaxLineOctets = 75;  // without the CRLF
constexpr std::string_view kEventDuration = "PT15M";

// "YYYYMMDDTHHMMSSZ".
std::string UtcStamp(int64_t utc) {
    const LocalDateTime civil = CivilFromSeconds(utc);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02dT%02d%02d%02dZ", civil.year, civil.month,
                  civil.day, civil.hour, civil.minute, civil.second);
    return stamp;
}

// Octets of the UTF-8 sequence that `lead` begins.
size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) {
        return 4;
    }
    if (lead >= 0xE0) {
        return 3;
    }
    return lead >= 0xC0 ? 2 : 1;
}

// A TEXT value: code page 932 to UTF-8, then backslash, semicolon, comma and line breaks
// escaped, other control characters dropped. Converted first: in code page 932 the byte of "\"
// is also the second byte of characters such as "表".
std::string TextValue(std::string_view cp932) {
    const std::string utf8 = text::Utf16ToUtf8(os::Cp932ToUtf16(cp932));
    std::string escaped;
    for (size_t at = 0; at < utf8.size(); ++at) {
        const char c = utf8[at];
        if (c == '\\' || c == ';' || c == ',') {
            escaped += '\\';
            escaped += c;
        } else if (c == '\n' || c == '\r') {
            escaped += "\\n";
            if (c == '\r' && at + 1 < utf8.size() && utf8[at + 1] == '\n') {
                ++at;  // CR LF is one line break
            }
        } else if (c == '\t' || (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)) {
            escaped += c;
        }
    }
    return escaped;
}

// Appends one content line, folded so that no line holds more than 75 octets: a continuation
// line starts with a space, and a UTF-8 sequence is never split.
void AppendLine(std::string& out, std::string_view name, std::string_view value) {
    const std::string line = std::string(name) + ":" + std::string(value);
    size_t lineOctets = 0;
    for (size_t at = 0; at < line.size();) {
        const size_t length =
            std::min(SequenceLength(static_cast<unsigned char>(line[at])), line.size() - at);
        if (lineOctets + length > kMaxLineOctets) {
            out += "\r\n ";
            lineOctets = 1;
        }
        out.append(line, at, length);
        lineOctets += length;
        at += length;
    }
    out += "\r\n";
}

std::string Summary(const IndicatorRecord& record) {
    const std::string_view country = CountryName(record.country);
    return country.empty() ? record.name.str() : std::string(country) + " " + record.name;
}

void AppendEvent(std::string& out, const IndicatorRecord& record, const std::string& stamp,
                 int leadMinutes) {
    const std::string summary = TextValue(Summary(record));
    AppendLine(out, "BEGIN", "VEVENT");
    AppendLine(out, "UID",
               std::to_string(record.id) + "-" + std::to_string(record.releaseTime) + "@ticklark");
    AppendLine(out, "DTSTAMP", stamp);
    AppendLine(out, "DTSTART", UtcStamp(record.releaseTime));
    AppendLine(out, "DURATION", kEventDuration);
    AppendLine(out, "SUMMARY", summary);
    AppendLine(out, "DESCRIPTION",
               TextValue("予想:" + record.forecast + "\n前回値:" + record.previous));
    AppendLine(out, "BEGIN", "VALARM");
    AppendLine(out, "ACTION", "DISPLAY");
    AppendLine(out, "TRIGGER", "-PT" + std::to_string(leadMinutes) + "M");
    AppendLine(out, "DESCRIPTION", summary);
    AppendLine(out, "END", "VALARM");
    AppendLine(out, "END", "VEVENT");
}

}  // namespace

std::string ExportTickedReleases(const IndicatorStore& store, int64_t now, int leadMinutes) {
    const std::string stamp = UtcStamp(now);
    std::string out;
    AppendLine(out, "BEGIN", "VCALENDAR");
    AppendLine(out, "VERSION", "2.0");
    AppendLine(out, "PRODID", "-//Ticklark//Indicator Alerts//JA");
    for (const auto& [key, record] : store.records()) {
        if (record.alertOn && !record.silenced && record.releaseTime > now) {
            AppendEvent(out, record, stamp, std::max(leadMinutes, 0));
        }
    }
    AppendLine(out, "END", "VCALENDAR");
    return out;
}
