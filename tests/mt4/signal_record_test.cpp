/*
 * Checks how one comma-separated signal record is read and turned into text for display. Action
 * and side select the labels and the mark, the values are joined or shortened, and the time is
 * parsed strictly. SignalHeaderText and SignalPaneLines combine these results, so the later tests
 * depend on the rules checked in the earlier ones.
 */
#include "mt4/signal_record.h"

#include <gtest/gtest.h>

#include "common/os.h"

namespace {

// A record with the given action, side, values and time; the other fields fixed.
std::string Record(std::string_view action, std::string_view side, std::string_view value1,
                   std::string_view value2, std::string_view value3, std::string_view time) {
    // Counted from 0, the action is field 3, the side field 4, the values fields 5 to 7 and the
    // time field 9. The last field shows that text after the time does no harm.
    std::string record = "501,EA1,USDJPY,";
    record += std::string(action) + "," + std::string(side) + "," + std::string(value1) + "," +
              std::string(value2) + "," + std::string(value3) + ",pass," + std::string(time) +
              ",tail";
    return record;
}

constexpr std::string_view kTime = "2026.01.15 09:30:05";

TEST(SignalRecord, ActionKindFollowsActionAndSideExactly) {
    struct Case {
        std::string_view action;
        std::string_view side;
        std::string_view longLabel;
        std::string_view shortLabel;
        std::string_view mark;
    };
    // "C" wins whatever the side. "N" with exactly "B" is a buy; "N" with another side is a sell.
    // Other actions are a change when the side is "B" or "S", and otherwise fall back to the sell
    // labels. Case matters throughout.
    const Case cases[] = {
        {"C", "B", "CLOSE(決済)", "CLS決", "2◆"}, {"C", "", "CLOSE(決済)", "CLS決", "2◆"},
        {"N", "B", "ASK(買い)", "ASK買", "0▼"},   {"N", "S", "BID(売り)", "BID売", "1▲"},
        {"N", "b", "BID(売り)", "BID売", "1▲"},   {"M", "S", "MOD(変更)", "MOD変", "3■"},
        {"", "B", "MOD(変更)", "MOD変", "3■"},    {"c", "B", "MOD(変更)", "MOD変", "3■"},
        {"M", "X", "BID(売り)", "BID売", "1▲"},   {"M", "", "BID(売り)", "BID売", "1▲"},
    };
    for (const Case& c : cases) {
        const SignalActionKind kind = ActionKindOf(Record(c.action, c.side, "1", "0", "0", kTime));
        EXPECT_EQ(kind.longLabel, c.longLabel) << c.action << "/" << c.side;
        EXPECT_EQ(kind.shortLabel, c.shortLabel) << c.action << "/" << c.side;
        EXPECT_EQ(kind.mark, c.mark) << c.action << "/" << c.side;
    }
    // Without fields 3 and 4 at all.
    EXPECT_EQ(ActionKindOf("501,EA1,USDJPY").longLabel, "BID(売り)");
}

TEST(SignalRecord, ValueTextShowsTheOtherValuesOnlyWithADigitOtherThanZero) {
    struct Case {
        std::string_view value2;
        std::string_view expected;
    };
    // The second value is blank when it is empty or made up of zeros and points alone, and then
    // the third is hidden as well. A letter or a space is enough to show both, as "abc" and " 0"
    // do.
    const Case cases[] = {
        {"", "150.25"},
        {"0", "150.25"},
        {"0.000", "150.25"},
        {".", "150.25"},
        {"0.001", "150.25/0.001/149.90"},
        {"10", "150.25/10/149.90"},
        {"abc", "150.25/abc/149.90"},
        {" 0", "150.25/ 0/149.90"},
    };
    for (const Case& c : cases) {
        const std::string record = Record("N", "B", "150.25", c.value2, "149.90", kTime);
        EXPECT_EQ(ValueText(record), c.expected) << c.value2;
        EXPECT_EQ(SecondValueIsBlank(record), c.expected == "150.25") << c.value2;
    }
}

TEST(SignalRecord, TimeIsReadAsLocalTimeAndOnlyWhenValid) {
    struct Case {
        std::string_view text;
        bool valid;
    };
    // Days are checked against the month and the leap year, so 29 February passes in 2024 but not
    // in 2025. Years start at 1900, and a missing seconds part is refused.
    const Case cases[] = {
        {"2026.01.15 09:30:05", true},
        {"2024.02.29 23:59:59", true},
        {"1900.01.01 00:00:00", true},
        {"2026.1.5 9:3:5", true},  // the pattern's widths are maxima
        {"2026.13.01 00:00:00", false},
        {"2026.00.10 00:00:00", false},
        {"2026.02.30 00:00:00", false},
        {"2025.02.29 00:00:00", false},
        {"2026.04.31 00:00:00", false},
        {"2026.01.00 00:00:00", false},
        {"2026.01.15 24:00:00", false},
        {"2026.01.15 09:60:00", false},
        {"2026.01.15 09:30:60", false},
        {"1899.12.31 23:59:59", false},
        {"2026.01.15 09:30", false},
        {"2026-01-15 09:30:05", false},
        {"", false},
        {"abc", false},
    };
    for (const Case& c : cases) {
        const auto time = ReadSignalTime(Record("N", "B", "1", "0", "0", c.text));
        ASSERT_EQ(time.has_value(), c.valid) << c.text;
        if (time) {
            // The UTC value converted back has to give the same local hour.
            EXPECT_EQ(os::UtcToLocal(time->utc).hour, time->local.hour) << c.text;
        }
    }
    const auto time = ReadSignalTime(Record("N", "B", "1", "0", "0", kTime));
    LocalDateTime read;
    read.year = 2026;
    read.month = 1;
    read.day = 15;
    read.hour = 9;
    read.minute = 30;
    read.second = 5;
    // If the conversion itself failed, -1 stands in and the comparison fails instead of reading an
    // empty value.
    EXPECT_EQ(time->utc, os::LocalToUtc(read).value_or(-1));
    EXPECT_TRUE(time->local.SameDate(read));
    EXPECT_EQ(time->local.hour * 3600 + time->local.minute * 60 + time->local.second,
              9 * 3600 + 30 * 60 + 5);
    // A record too short to hold a time.
    EXPECT_FALSE(ReadSignalTime("501,EA1,USDJPY,N,B").has_value());
}

TEST(SignalRecord, HeaderTextHasHeadingLabelWithTimeValuesAndMark) {
    // Four lines: the heading, the label with hours and minutes, the values, and the kind digit
    // with its mark. Here the second value is "0", so 150.25 stands alone.
    EXPECT_EQ(SignalHeaderText(Record("N", "B", "150.25", "0", "0", kTime)),
              "USDJPY　#501-EA1\n　　ASK(買い) 09:30\n150.25\n0▼");
    EXPECT_EQ(
        SignalHeaderText(Record("M", "S", "150.25", "150.50", "149.90", "2026.03.04 17:05:00")),
        "USDJPY　#501-EA1\n　　MOD(変更) 17:05\n150.25/150.50/149.90\n3■");
    // An unreadable time becomes dashes; the rest of the header is still built.
    EXPECT_EQ(SignalHeaderText(Record("C", "S", "150.25", "", "", "not a time")),
              "USDJPY　#501-EA1\n　　CLOSE(決済) --:--\n150.25\n2◆");
    // The number is shown as the integer it reads as.
    EXPECT_EQ(SignalHeaderText("0042x,T,H,N,S,1,0,0,p," + std::string(kTime)),
              "H　#42-T\n　　BID(売り) 09:30\n1\n1▲");
}

TEST(SignalRecord, PaneLinesShowDateTimeAndShortLabel) {
    struct Case {
        std::string record;
        std::string first;
        std::string second;
    };
    // In the first case the second value "0.0" also hides the 9 after it. 30 February is no date
    // and shows as dashes. The record "7" has no other fields, so they show as empty and the label
    // falls back to the sell one.
    const Case cases[] = {
        {Record("N", "B", "150.25", "0.0", "9", kTime), "1/15 09:30:05 USDJPY #501-EA1",
         " ASK買 150.25"},
        {Record("N", "S", "150.25", "151", "149", "2026.11.05 07:08:09"),
         "11/5 07:08:09 USDJPY #501-EA1", " BID売 150.25/151/149"},
        {Record("C", "B", "150.25", "", "", "2026.02.30 07:08:09"), "-/- --:--:-- USDJPY #501-EA1",
         " CLS決 150.25"},
        {"7", "-/- --:--:--  #7-", " BID売 "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SignalPaneLines(c.record), (std::vector<std::string>{c.first, c.second}))
            << c.record;
    }
}

}  // namespace
