/*
 * Checks the one-line text form of a stored release: Put writes it, Parse reads it, and a few
 * helpers predict what a write followed by a read does to a record. The line holds the time, four
 * texts and six numbers, each ended by 0x07, with the time and numbers as eight hexadecimal
 * digits. The first two tests fix each direction against literal lines. The last sends records
 * through both and compares them with records changed by the helpers alone, which is what lets a
 * rebuild in memory replace the trip through a file.
 */
#include "calendar/indicator_line.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr int64_t kNow = 1765800000;  // 2025-12-15 12:00 UTC
constexpr int64_t k32Bits = int64_t{1} << 32;

IndicatorRecord Release(const std::string& name, int64_t releaseTime) {
    IndicatorRecord record;
    record.name = name;
    record.releaseTime = releaseTime;
    record.country = 10;
    return record;
}

auto Fields(const IndicatorRecord& r) {
    // The tuple holds references, so the record must outlive it. A field that is not listed here
    // goes unnoticed by the comparisons below.
    return std::tie(r.releaseTime, r.name, r.forecast, r.actual, r.previous, r.country,
                    r.importance, r.highlight, r.firedSteps, r.alertOn, r.silenced, r.id);
}

// The line Put writes, from a buffer of exactly PutLimit bytes (a build with AddressSanitizer
// reports a write past it).
std::string PutLine(const IndicatorRecord& record) {
    std::vector<char> buffer(indicator_line::PutLimit(record));
    char* end = indicator_line::Put(buffer.data(), record);
    EXPECT_LE(end, buffer.data() + buffer.size());
    return std::string(buffer.data(), end);
}

// A release with every field set, past 2038 (2100-01-01).
IndicatorRecord EveryField(std::string actual) {
    // 4102444800 is above the signed 32-bit range but fits the unsigned one, so it is written as
    // F4865700 without loss.
    IndicatorRecord record = Release("GDP", 4102444800);
    record.country = -1;
    record.forecast = "+2.0";
    record.actual = std::move(actual);
    record.previous = "-1.5";
    record.importance = 5;
    record.highlight = 1;
    // The value is wider than 16 bits, so a field cut to a shorter width would show up in the
    // expected 00C1FFFF.
    record.firedSteps = 0xC1FFFF;
    record.alertOn = true;
    record.silenced = true;
    record.id = 77;
    return record;
}

TEST(IndicatorLine, PutWritesEveryFieldAsItGoesToDisk) {
    const IndicatorRecord full = EveryField("");
    IndicatorRecord alertOnly = Release("A", 0x69400000);
    alertOnly.alertOn = true;
    IndicatorRecord silencedOnly = Release("S", 0x69400000);
    silencedOnly.silenced = true;
    IndicatorRecord lineBreaks = Release("\n", 0x69400000);
    lineBreaks.forecast = "1\n2";
    lineBreaks.actual = "\n\n";
    // Each line feed grows to CR LF, so a text of nothing else doubles in size, and PutLimit has
    // to allow for that.
    IndicatorRecord onlyLineFeeds = Release("\n", 0x69400000);  // the most bytes Put writes
    onlyLineFeeds.forecast = "\n\n";
    onlyLineFeeds.previous = "\n";
    // The texts stand in the order name, forecast, actual, previous, and the numbers in the order
    // country, importance, highlight, fired steps, flags, id. In the flags alertOn counts 1 and
    // silenced 2, so both together give 3. Country -1 appears as FFFFFFFF.
    const struct {
        const char* what;
        IndicatorRecord record;
        std::string line;
    } cases[] = {
        {"every field; the time's low 32 bits", full,
         "F4865700\aGDP\a+2.0\a\a-1.5\aFFFFFFFF\a00000005\a00000001\a00C1FFFF\a00000003\a0000004D"
         "\a\r\n"},
        {"alert on", alertOnly,
         "69400000\aA\a\a\a\a0000000A\a00000000\a00000000\a00000000\a00000001\a00000000\a\r\n"},
        {"silenced", silencedOnly,
         "69400000\aS\a\a\a\a0000000A\a00000000\a00000000\a00000000\a00000002\a00000000\a\r\n"},
        {"texts' line feeds as a text-mode write puts them", lineBreaks,
         "69400000\a\r\n\a1\r\n2\a\r\n\r\n\a\a0000000A\a00000000\a00000000\a00000000\a00000000"
         "\a00000000\a\r\n"},
        {"texts of line feeds only", onlyLineFeeds,
         "69400000\a\r\n\a\r\n\r\n\a\a\r\n\a0000000A\a00000000\a00000000\a00000000\a00000000"
         "\a00000000\a\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PutLine(c.record), c.line);
    }
}

TEST(IndicatorLine, ParseSetsEveryFieldOfTheRecordItReuses) {
    const IndicatorRecord full = EveryField("2.1");
    IndicatorRecord shortLine = Release("", 0x69400000);  // a field without 0x07 reads as empty
    // The line has no country field, and a missing number reads as 0, so the 10 that Release fills
    // in has to be replaced.
    shortLine.country = 0;
    IndicatorRecord silenced = Release("S", 0x69400000);
    silenced.silenced = true;
    silenced.id = 3;
    IndicatorRecord decoded = Release("S&P&amp;500", 0x69400000);  // one pass per read
    // 0x26 is the ampersand's byte, but after 0x81 it is the second half of a character, so the
    // "amp;" behind it must stay while the later escape is decoded. The literal is split because
    // "a" is a hexadecimal digit and would otherwise be taken into the \x26 escape.
    IndicatorRecord secondByte = Release(std::string("\x81\x26") + "amp;x&y", 0x69400000);
    // In the order parsed into one record: each must set what the one before left.
    const struct {
        const char* what;
        std::string line;
        IndicatorRecord record;
    } cases[] = {
        {"every field",
         "F4865700\aGDP\a+2.0\a2.1\a-1.5\aFFFFFFFF\a00000005\a00000001\a00C1FFFF\a00000003"
         "\a0000004D\a",
         full},
        {"a short line", "69400000\ashort line", shortLine},
        {"silenced", "69400000\aS\a\a\a\a0000000A\a\a\a\a00000002\a00000003\a", silenced},
        {"escaped ampersands decoded once", "69400000\aS&amp;P&amp;amp;500\a\a\a\a0000000A\a",
         decoded},
        {"no ampersand on a double-byte character's second byte",
         "69400000\a" + std::string("\x81\x26") + "amp;x&amp;y\a\a\a\a0000000A\a", secondByte},
    };
    IndicatorRecord record;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        indicator_line::Parse(c.line, record);
        EXPECT_EQ(Fields(record), Fields(c.record));
    }
}

// A rebuild in memory stands for a Put and a Parse: the helpers must tell what those do.
TEST(IndicatorLine, ReadingBackDoesWhatTheRebuildIsToldItDoes) {
    IndicatorRecord values = Release("CPI", kNow);
    values.forecast = "1.5%";
    values.actual = "1.7%";
    values.previous = "x\r";  // not at the line's end: kept
    values.alertOn = true;
    values.id = 9;
    IndicatorRecord lineFeed = Release("line feed", kNow);
    lineFeed.forecast = "1\n2";
    // Only the low 32 bits of a time survive: -100 comes back as 2^32 - 100, and kNow + 2^32 as
    // kNow. A text with a line feed or a 0x07 does not survive, as the line is cut there or the
    // later fields shift by one.
    const struct {
        const char* what;
        IndicatorRecord record;
        bool whole;  // TextsReadBackWhole
        int64_t time;
        const char* name;
    } cases[] = {
        {"every value as it was", values, true, kNow, "CPI"},
        {"a time before 1970", Release("early", -100), true, k32Bits - 100, "early"},
        {"a time past 2106", Release("late", kNow + k32Bits), true, kNow, "late"},
        {"an escaped ampersand", Release("S&amp;amp;P", kNow), true, kNow, "S&amp;P"},
        {"a plain ampersand", Release("S&P", kNow), true, kNow, "S&P"},
        {"a line feed in a text", lineFeed, false, kNow, "line feed"},
        {"a field end in a text", Release("field\aend", kNow), false, kNow, "field"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(indicator_line::TextsReadBackWhole(c.record), c.whole);
        // As a load reads a line: up to the first line feed, without the carriage return.
        std::string line = PutLine(c.record);
        // The -1 removes the CR that Put writes before each line feed. With a line feed inside the
        // forecast the cut falls there, so the forecast has no end mark and all later fields are
        // lost.
        line.resize(line.find('\n') - 1);
        IndicatorRecord read;
        indicator_line::Parse(line, read);
        EXPECT_EQ(read.releaseTime, c.time);
        EXPECT_EQ(read.name, c.name);

        // From here the record is changed by the helpers alone, without writing or parsing a line,
        // to be compared with the one read back.
        IndicatorRecord rebuilt = c.record;
        rebuilt.releaseTime = indicator_line::StoredTime(rebuilt.releaseTime);
        if (indicator_line::NameHoldsAnEscape(rebuilt)) {
            indicator_line::DecodeName(rebuilt);
        }
        if (c.whole) {
            EXPECT_EQ(Fields(read), Fields(rebuilt));
        } else {
            // A false answer must be deserved: the record read back really has to differ, or the
            // helper would be refusing texts that survive.
            EXPECT_NE(Fields(read), Fields(rebuilt));
        }
    }
}

}  // namespace
