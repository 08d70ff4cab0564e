/*
 * Checks the text that ExportTickedReleases makes from a store, a current time and a lead in
 * minutes. One test compares a whole calendar byte for byte, which fixes which releases are
 * exported and how each event and its alarm are written. The others look at the empty calendar, a
 * negative lead, folding of long lines and escaping. Expected text is built as UTF-8, while
 * records are filled from ordinary literals, so the conversion is tested along the way.
 * PhysicalLines sees the lines as written, and Unfolded restores the logical ones.
 */
#include "calendar/ical_export.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int64_t kNow = 1767571200;  // 2026-01-05 00:00:00 UTC
constexpr int32_t kUnitedStates = 10;

// The expected text is UTF-8 whatever the program's literals are.
std::string Utf8(std::u8string_view text) {
    // A u8 literal has char8_t elements and does not convert to std::string by itself, so its
    // bytes are copied over unchanged.
    return std::string(text.begin(), text.end());
}

IndicatorRecord Release(int32_t id, int64_t releaseTime, int32_t country, const std::string& name,
                        bool alertOn) {
    IndicatorRecord record;
    record.id = id;
    record.releaseTime = releaseTime;
    record.country = country;
    record.name = name;
    record.alertOn = alertOn;
    return record;
}

std::vector<std::string> PhysicalLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // Only CR LF ends a line here, so a lone line feed stays inside its line. Text left after the
    // last CR LF fails the check below, while an empty text gives no lines and passes.
    for (size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    EXPECT_EQ(start, text.size()) << "text after the last CRLF";
    return lines;
}

// Folded lines joined again, as a reader does.
std::string Unfolded(std::string text) {
    // The search resumes at the place of the cut, because the text that followed the fold has
    // moved there.
    for (size_t at = text.find("\r\n "); at != std::string::npos; at = text.find("\r\n ", at)) {
        text.erase(at, 3);
    }
    return text;
}

// Whole UTF-8 sequences only: nothing starts or ends in the middle of one.
bool IsWholeUtf8(std::string_view line) {
    for (size_t at = 0; at < line.size();) {
        const auto lead = static_cast<unsigned char>(line[at]);
        // The lead byte gives the length of the sequence, for example 0xE6 gives 3. A continuation
        // byte in lead position gives 0, which must be refused below, or the loop would never
        // advance.
        const size_t length = lead < 0x80    ? 1
                              : lead >= 0xF0 ? 4
                              : lead >= 0xE0 ? 3
                              : lead >= 0xC0 ? 2
                                             : 0;
        // The length is checked against the end before the following bytes are read, so a sequence
        // cut off by a fold is reported and not read past.
        if (length == 0 || at + length > line.size()) {
            return false;
        }
        for (size_t i = 1; i < length; ++i) {
            if ((static_cast<unsigned char>(line[at + i]) & 0xC0) != 0x80) {
                return false;
            }
        }
        at += length;
    }
    return true;
}

TEST(ICalendarExport, WritesTheTickedReleasesStillToCome) {
    IndicatorStore store;
    int32_t nextId = 100;
    // 1767965400 is 4 days, 13 hours and 30 minutes after kNow, which is the DTSTART of
    // 20260109T133000Z expected below.
    IndicatorRecord unemployment = Release(41, 1767965400, kUnitedStates, "失業率", true);
    unemployment.forecast = "4.1%";
    unemployment.previous = "4.2%";
    // The records bring their own ids. The UIDs 41 and 7 expected below show that these are kept
    // and not replaced by numbers drawn from nextId.
    store.add(unemployment, nextId);
    store.add(Release(7, 1768434600, -1, "要人発言", true), nextId);  // no country
    store.add(Release(50, 1768434600, kUnitedStates, "未チェック", false), nextId);
    store.add(Release(51, kNow - 3600, kUnitedStates, "発表済み", true), nextId);
    // A release at exactly the current time counts as past and is left out, so the comparison with
    // now is strict.
    store.add(Release(52, kNow, kUnitedStates, "今この瞬間", true), nextId);
    IndicatorRecord silenced = Release(53, 1768434600, kUnitedStates, "消音", true);
    // Being ticked is not enough: a silenced release stays out of the export although its alertOn
    // is set.
    silenced.silenced = true;
    store.add(silenced, nextId);

    // The UID joins id and release time, and DTSTAMP is the time passed as now. Country -1 puts no
    // prefix before the name. A missing forecast or previous value leaves its label with nothing
    // after it, and the doubled backslash in the literal is iCalendar's own escape for a line
    // break inside a text.
    EXPECT_EQ(ExportTickedReleases(store, kNow, 10),
              Utf8(u8"BEGIN:VCALENDAR\r\n"
                   u8"VERSION:2.0\r\n"
                   u8"PRODID:-//Ticklark//Indicator Alerts//JA\r\n"
                   u8"BEGIN:VEVENT\r\n"
                   u8"UID:41-1767965400@ticklark\r\n"
                   u8"DTSTAMP:20260105T000000Z\r\n"
                   u8"DTSTART:20260109T133000Z\r\n"
                   u8"DURATION:PT15M\r\n"
                   u8"SUMMARY:米国 失業率\r\n"
                   u8"DESCRIPTION:予想:4.1%\\n前回値:4.2%\r\n"
                   u8"BEGIN:VALARM\r\n"
                   u8"ACTION:DISPLAY\r\n"
                   u8"TRIGGER:-PT10M\r\n"
                   u8"DESCRIPTION:米国 失業率\r\n"
                   u8"END:VALARM\r\n"
                   u8"END:VEVENT\r\n"
                   u8"BEGIN:VEVENT\r\n"
                   u8"UID:7-1768434600@ticklark\r\n"
                   u8"DTSTAMP:20260105T000000Z\r\n"
                   u8"DTSTART:20260114T235000Z\r\n"
                   u8"DURATION:PT15M\r\n"
                   u8"SUMMARY:要人発言\r\n"
                   u8"DESCRIPTION:予想:\\n前回値:\r\n"
                   u8"BEGIN:VALARM\r\n"
                   u8"ACTION:DISPLAY\r\n"
                   u8"TRIGGER:-PT10M\r\n"
                   u8"DESCRIPTION:要人発言\r\n"
                   u8"END:VALARM\r\n"
                   u8"END:VEVENT\r\n"
                   u8"END:VCALENDAR\r\n"));
}

TEST(ICalendarExport, NothingTickedGivesAnEmptyCalendarAndANegativeLeadIsNone) {
    IndicatorStore store;
    int32_t nextId = 1;
    EXPECT_EQ(ExportTickedReleases(store, kNow, 10),
              "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Ticklark//Indicator Alerts//JA\r\n"
              "END:VCALENDAR\r\n");
    store.add(Release(1, kNow + 60, kUnitedStates, "失業率", true), nextId);
    // A negative lead is treated as 0. Written as it stands, -5 would put a second minus sign into
    // the duration.
    EXPECT_NE(ExportTickedReleases(store, kNow, -5).find("\r\nTRIGGER:-PT0M\r\n"),
              std::string::npos);
}

TEST(ICalendarExport, LongLinesAreFoldedBetweenCharacters) {
    const std::string name =
        "消費者物価指数(CPIコア・除く食品及びエネルギー)(前年同月比・季節調整済み)速報値("
        "改定前の数値)";
    IndicatorStore store;
    int32_t nextId = 1;
    store.add(Release(1, kNow + 60, kUnitedStates, name, true), nextId);
    const std::string exported = ExportTickedReleases(store, kNow, 10);

    const std::vector<std::string> lines = PhysicalLines(exported);
    size_t foldedLines = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        // The 75 bytes count the leading space of a continuation line but not the CR LF, which
        // PhysicalLines has removed.
        EXPECT_LE(lines[i].size(), 75u);
        EXPECT_TRUE(IsWholeUtf8(lines[i]));
        const bool continued = i + 1 < lines.size() && lines[i + 1].starts_with(' ');
        if (continued) {
            ++foldedLines;
            // The characters here take at most three bytes. With 72 bytes used, another would
            // still fit (72 + 3 = 75), so a folded line must hold at least 73.
            EXPECT_GT(lines[i].size(), 72u);  // folded only when a character no longer fits
        }
    }
    EXPECT_GE(foldedLines, 4u);  // the summary and the alarm's description, two each at least

    const std::string summary = Utf8(
        u8"米国 "
        u8"消費者物価指数(CPIコア・除く食品及びエネルギー)(前年同月比・季節調整済み)速報値("
        u8"改定前の数値)");
    EXPECT_NE(Unfolded(exported).find("\r\nSUMMARY:" + summary + "\r\n"), std::string::npos);
    // The trailing END:VALARM picks out the alarm's description. The event's own description is
    // followed by BEGIN:VALARM instead.
    EXPECT_NE(Unfolded(exported).find("\r\nDESCRIPTION:" + summary + "\r\nEND:VALARM"),
              std::string::npos);
}

TEST(ICalendarExport, EscapesTextAfterConvertingIt) {
    IndicatorStore store;
    int32_t nextId = 1;
    // "表" and "ソ" end in the byte of "\": they are characters, not backslashes.
    IndicatorRecord record = Release(1, kNow + 60, -1, "A\\B;C,D 表ソ", true);
    record.forecast = "1,000";
    // Both kinds of line end are present, CR LF and a bare line feed, and each must come out as a
    // single escaped line break.
    record.previous = "a;b\r\nc\nd";
    store.add(record, nextId);
    const std::string exported = Unfolded(ExportTickedReleases(store, kNow, 10));

    // Escaping has to work on the UTF-8 text. Done byte by byte on the double-byte text, it would
    // find a backslash in the second half of 表 and add another, which breaks the character.
    EXPECT_NE(exported.find(Utf8(u8"\r\nSUMMARY:A\\\\B\\;C\\,D 表ソ\r\n")), std::string::npos);
    EXPECT_NE(exported.find(Utf8(u8"\r\nDESCRIPTION:予想:1\\,000\\n前回値:a\\;b\\nc\\nd\r\n")),
              std::string::npos);
}

}  // namespace
