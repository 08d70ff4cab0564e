/*
 * Checks how one comma-separated signal line is split into columns and turned into an action, a
 * side, three prices and a time, or into the verdict that says why it cannot be used. Line()
 * builds many of the inputs from a fixed frame, so that a case spells out just the columns it
 * varies. Usable lines and unusable ones have a table each, and the column splitter is also tried
 * alone. The last test joins writer and reader: a feed line goes through the store into the copy
 * file's text, is decoded from code page 932 and must parse back to the same values.
 */
#include "diru/signal_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/os.h"
#include "mt4/exchange_values.h"
#include "mt4/signal_copy_file.h"

namespace {

using diru::LineVerdict;
using diru::SignalAction;

// A line as the gadget writes it, with the columns that the cases vary.
std::wstring Line(const std::wstring& action, const std::wstring& side, const std::wstring& prices,
                  const std::wstring& time) {
    // `prices` carries its own two commas, which makes 11 columns with the time as the ninth. A
    // price text with another number of commas would shift the time, and the case would then fail
    // for a reason it does not mean to test.
    return L"FXラボ,USDJPY," + action + L"," + side + L"," + prices + L",0.10," + time + L",101,7";
}

const std::wstring kPrices = L"150.125,149.825,150.725";
const std::wstring kTime = L"2026.01.15 09:30:05";
// Midnight of that day is 1768435200, and 9 * 3600 + 30 * 60 + 5 = 34205 seconds come on top.
constexpr int64_t kTimeAsDatetime = 1768469405;  // 2026-01-15 09:30:05 counted as UTC

TEST(ParseSignalLine, ReadsTheValuesOfAUsableLine) {
    const struct {
        // Empty price columns still count as columns: "193.5,," fills three of them, so the time
        // stays in ninth place.
        std::wstring line;
        // The letter is matched by its exact case: N opens and C closes, while M and even a
        // lower-case n come out as Change.
        SignalAction action;
        // 0 means a letter that is neither B nor S. It does not make the line unusable, as the
        // case with X shows.
        int32_t side;
        // An empty price reads as 0, and a dot needs digits on one side only: "5." is 5 and ".5"
        // is 0.5. The arrays are compared with ==, so the parser must give the very double that
        // the literal gives.
        std::array<double, 3> prices;
        // The written clock time is counted as if it were UTC. The start of 1970 therefore gives
        // 0, which is an ordinary time here and no mark of an error.
        int64_t time;
    } cases[] = {
        {Line(L"N", L"B", kPrices, kTime),
         SignalAction::Open,
         kTradeBuyOnly,
         {150.125, 149.825, 150.725},
         kTimeAsDatetime},
        {Line(L"C", L"S", L"1.08512,0.00000,0.00000", L"2024.02.29 12:00:00"),
         SignalAction::Close,
         kTradeSellOnly,
         {1.08512, 0, 0},
         1709208000},
        {Line(L"M", L"B", L"193.5,,", kTime),
         SignalAction::Change,
         kTradeBuyOnly,
         {193.5, 0, 0},
         kTimeAsDatetime},
        {Line(L"n", L"X", L"5.,.5,0", L"1970.01.01 00:00:00"),
         SignalAction::Change,
         0,
         {5, 0.5, 0},
         0},
        {Line(L"N", L"S", kPrices, L"2026.12.31 23:59:59") + L"\r\n",
         SignalAction::Open,
         kTradeSellOnly,
         {150.125, 149.825, 150.725},
         1798761599},
        // The line ends at the time: the columns after it may be missing or empty.
        {L"a,EURUSD,N,B,1.2,1.1,1.3,0.10," + kTime + L",,,",
         SignalAction::Open,
         kTradeBuyOnly,
         {1.2, 1.1, 1.3},
         kTimeAsDatetime},
    };
    for (const auto& c : cases) {
        const diru::ParsedSignal parsed = diru::ParseSignalLine(c.line);
        // Leaves the test at the first line that is not usable, since the values compared below
        // mean something for a usable line only.
        ASSERT_EQ(parsed.verdict, LineVerdict::Usable) << c.line;
        EXPECT_EQ(parsed.line.action, c.action) << c.line;
        EXPECT_EQ(parsed.line.side, c.side) << c.line;
        EXPECT_EQ(parsed.line.prices, c.prices) << c.line;
        EXPECT_EQ(parsed.line.time, c.time) << c.line;
    }
}

// A line needs nine columns after trailing empty ones are dropped: eight columns followed by
// ",,,," are still eight. A price is made of ASCII digits with at most one dot and at least one
// digit, so a sign, an exponent, a space or a full-width digit spoils it. A time has a fixed width
// and must be a real calendar date from 1970 on; February 29 fails in 2026 but passes in 2024 in
// the table above.
TEST(ParseSignalLine, RejectsShortLinesBadPricesAndBadTimes) {
    const struct {
        std::wstring line;
        // A missing time counts as too few columns, not as a bad time. No case has both a bad
        // price and a bad time, so the table does not settle which of the two is reported first.
        LineVerdict verdict;
    } cases[] = {
        {L"", LineVerdict::TooFewColumns},
        {L"a,USDJPY,N,B,150.1,150.0,150.2,0.10", LineVerdict::TooFewColumns},
        {L"a,USDJPY,N,B,150.1,150.0,150.2,0.10,,,,", LineVerdict::TooFewColumns},
        {L"a,USDJPY,N,B,150.1,150.0,150.2,0.10,\r\n", LineVerdict::TooFewColumns},
        {Line(L"N", L"B", L"abc,1,1", kTime), LineVerdict::BadPrice},
        {Line(L"N", L"B", L"1,-1.5,1", kTime), LineVerdict::BadPrice},
        {Line(L"N", L"B", L"1,1,1e5", kTime), LineVerdict::BadPrice},
        {Line(L"N", L"B", L".,1,1", kTime), LineVerdict::BadPrice},
        {Line(L"N", L"B", L"1.2.3,1,1", kTime), LineVerdict::BadPrice},
        {Line(L"N", L"B", L" 150.1,1,1", kTime), LineVerdict::BadPrice},
        {Line(L"N", L"B", L"１５０,1,1", kTime), LineVerdict::BadPrice},
        {Line(L"N", L"B", kPrices, L"2026/01/15 09:30:05"), LineVerdict::BadTime},
        {Line(L"N", L"B", kPrices, L"2026.1.15 09:30:05"), LineVerdict::BadTime},
        {Line(L"N", L"B", kPrices, L"2026.01.15T09:30:05"), LineVerdict::BadTime},
        {Line(L"N", L"B", kPrices, L"2026.01.15 09:30:05 "), LineVerdict::BadTime},
        {Line(L"N", L"B", kPrices, L"2026.02.29 10:00:00"), LineVerdict::BadTime},
        {Line(L"N", L"B", kPrices, L"2026.04.31 10:00:00"), LineVerdict::BadTime},
        {Line(L"N", L"B", kPrices, L"2026.13.01 10:00:00"), LineVerdict::BadTime},
        {Line(L"N", L"B", kPrices, L"2026.01.00 10:00:00"), LineVerdict::BadTime},
        {Line(L"N", L"B", kPrices, L"2026.01.15 24:00:00"), LineVerdict::BadTime},
        {Line(L"N", L"B", kPrices, L"2026.01.15 09:60:00"), LineVerdict::BadTime},
        {Line(L"N", L"B", kPrices, L"2026.01.15 09:30:60"), LineVerdict::BadTime},
        {Line(L"N", L"B", kPrices, L"1969.12.31 23:59:59"), LineVerdict::BadTime},
        {Line(L"N", L"B", kPrices, L"2026.0a.15 09:30:05"), LineVerdict::BadTime},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(diru::ParseSignalLine(c.line).verdict, c.verdict) << c.line;
    }
}

// Empty columns in the middle or at the front keep their place, because later columns are found by
// position; only those at the end go. Thus "a,,b,,," gives three columns and ",,," gives none.
// Text after the first line end is ignored.
TEST(SignalColumns, SplitsAtCommasWithoutTheLineEndAndTrailingEmptyColumns) {
    const struct {
        std::wstring line;
        std::vector<std::wstring> columns;
    } cases[] = {
        {L"為替ラボ東京,USDJPY,N", {L"為替ラボ東京", L"USDJPY", L"N"}},
        {L"a,,b,,,\r\n", {L"a", L"", L"b"}},
        {L",a", {L"", L"a"}},
        {L"a\r\nb,c", {L"a"}},
        {L",,,", {}},
        {L"", {}},
    };
    for (const auto& c : cases) {
        // The columns are views that own no text, so the line must outlive them. They are copied
        // into strings below to be compared with the expected ones.
        const std::vector<std::wstring_view> columns = diru::SignalColumns(c.line);
        EXPECT_EQ(std::vector<std::wstring>(columns.begin(), columns.end()), c.columns) << c.line;
    }
}

// The terminal reads the file as code page 932 into UTF-16.
std::wstring AsTerminalReads(const std::string& cp932) {
    // The units are copied one by one because the two string types differ even where wchar_t has
    // 16 bits. The characters used here take one unit each, so the copy also holds where wchar_t
    // is wider.
    const std::u16string utf16 = os::Cp932ToUtf16(cp932);
    return std::wstring(utf16.begin(), utf16.end());
}

TEST(SignalColumns, ReadTheLinesTheGadgetWrites) {
    SignalStore store;
    // The feed line has three more columns in front (7,7,1768469405) and two empty ones at the
    // end. The eleven in between are what must be read back.
    store.AddFeedLines(
        {"7,7,1768469405,為替ラボ東京,EURJPY,N,S,162.345,162.845,161.345,0.10,"
         "2026.01.15 18:30:05,102,9001,,"});
    const std::string text = mt4::SignalCopyText(store);
    // Takes the first line without its '\n'; a '\r' before it would stay and is left to the
    // parser. Without a '\n', find gives npos and substr takes the whole text.
    const std::wstring line = AsTerminalReads(text.substr(0, text.find('\n')));

    const diru::ParsedSignal parsed = diru::ParseSignalLine(line);
    ASSERT_EQ(parsed.verdict, LineVerdict::Usable) << line;
    EXPECT_EQ(parsed.line.action, SignalAction::Open);
    EXPECT_EQ(parsed.line.side, kTradeSellOnly);
    EXPECT_EQ(parsed.line.prices, (std::array<double, 3>{162.345, 162.845, 161.345}));
    // The line says 18:30:05, nine hours after the 09:30:05 of the constant. The parser applies no
    // time zone, so those nine hours stay in the result.
    EXPECT_EQ(parsed.line.time, kTimeAsDatetime + 9 * 3600);
    const std::vector<std::wstring_view> columns = diru::SignalColumns(line);
    const std::vector<std::wstring> expected = {L"為替ラボ東京",
                                                L"EURJPY",
                                                L"N",
                                                L"S",
                                                L"162.345",
                                                L"162.845",
                                                L"161.345",
                                                L"0.10",
                                                L"2026.01.15 18:30:05",
                                                L"102",
                                                L"9001"};
    EXPECT_EQ(std::vector<std::wstring>(columns.begin(), columns.end()), expected);
}

}  // namespace
