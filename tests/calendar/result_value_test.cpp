/*
 * Pins how a shown figure becomes a number with a unit, how two figures compare, and which mark
 * and colour a comparison gets. Two tables go through ParseResultValue, one of texts it must read
 * and one of texts it must refuse with an empty optional. CompareResult takes the shown texts
 * themselves, so a text that cannot be parsed ends as Unknown there, just as differing units do.
 * The last test covers the step from a comparison to what is displayed.
 */
#include "calendar/result_value.h"

#include <gtest/gtest.h>

namespace {

// The number is expected after scaling, and the unit is what remains of the suffix once the scale
// is taken off: "1,234億ドル" gives 1234e8 and "ドル", while "150K" gives 150000 and an empty unit.
struct ValueCase {
    const char* shown;
    double number;
    const char* unit;
};

TEST(ResultValue, ReadsSignsDigitsSeparatorsAndScales) {
    const ValueCase cases[] = {
        {"2.1%", 2.1, "%"},
        {"-0.3%", -0.3, "%"},
        {"+0.3%", 0.3, "%"},
        {"▲0.3%", -0.3, "%"},  // minus in Japanese statistics
        {"△1.5", -1.5, ""},
        {"－０．５％", -0.5, "%"},  // full-width throughout
        {"＋１２", 12, ""},
        {"52.3", 52.3, ""},
        {".5", 0.5, ""},
        {"0", 0, ""},
        {"12,345,678", 12345678, ""},
        {"1,234.5", 1234.5, ""},
        {"１，２３４", 1234, ""},
        {"150K", 150000, ""},
        {"0.15M", 150000, ""},
        {"2.5B", 2.5e9, ""},
        {"1.2T", 1.2e12, ""},
        {"3万", 30000, ""},
        {"１８．０万人", 180000, "人"},
        {"1,234億ドル", 1234e8, "ドル"},
        {"-1.2兆円", -1.2e12, "円"},
        {"770万件", 7.7e6, "件"},
        {"-65億ユーロ", -6.5e9, "ユーロ"},
        {"  52.3  ", 52.3, ""},  // blanks around
        {"　4.1%　", 4.1, "%"},  // full-width blanks
        {"\t1.0 %", 1.0, "%"},   // blanks before the suffix
        {"1.5 万人", 15000, "人"},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.shown);
        const std::optional<ResultValue> value = ParseResultValue(c.shown);
        // An assertion that ends the test, because the lines below dereference the optional.
        ASSERT_TRUE(value.has_value());
        // Compares doubles exactly, so scaling may leave no rounding residue: "0.15M" has to give
        // the very double 150000.
        EXPECT_EQ(value->number, c.number);
        EXPECT_EQ(value->unit, c.unit);
    }
}

TEST(ResultValue, RefusesWhatIsNotOneNumber) {
    const struct {
        const char* shown;
        // Only printed when a case fails. The test checks that a text is refused, not for which
        // reason.
        const char* why;
    } cases[] = {
        {"", "no number"},
        {"   ", "no number"},
        {"-", "no number"},
        {"▲", "no number"},
        {"%", "no number"},
        {"K", "no number"},
        {"万人", "no number"},
        {"未定", "no number"},
        {"n/a", "no number"},
        {"12abc", "letters are no unit"},
        {"1e5", "letters are no unit"},
        {"1.5m", "lower case: milli or million?"},
        {"1.2 3.4", "two numbers"},
        {"4.25-4.50%", "two numbers"},
        {"1.2.3", "two numbers"},
        {"1,5", "not grouped in thousands"},
        {"1,2345", "not grouped in thousands"},
        {",123", "not grouped in thousands"},
        {"1234,567", "not grouped in thousands"},
        {"5.", "no digit after the point"},
        {"--1", "two signs"},
        {"+-1", "two signs"},
        {"▲-1", "two signs"},
        {"1.2%%", "two suffixes"},
        {"1.5万%", "a scaled percentage"},
        {"1.2▲", "a sign after the number"},
        {"1.5万 人", "a blank inside the suffix"},
        {"2.1% 前月比", "words after the suffix"},
        {"1\x82", "a lead byte with nothing after it"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(ParseResultValue(c.shown).has_value()) << c.shown << ": " << c.why;
    }
    // Beyond a double once scaled.
    EXPECT_FALSE(ParseResultValue("1" + std::string(300, '0') + "兆").has_value());
}

struct ComparisonCase {
    const char* actual;
    const char* forecast;
    ResultComparison expected;
};

TEST(ResultValue, ComparesActualWithForecastOfTheSameUnit) {
    using enum ResultComparison;
    // Numbers are compared after scaling, and only when the units match. "1.2兆円" is 1.2e12 and
    // "9,000億円" is 9e11, both in 円, so the first is Above. "18万人" and "18万" are both 180000, but
    // one has the unit 人 and the other none, so the result is Unknown.
    const ComparisonCase cases[] = {
        {"2.5%", "2.1%", Above},
        {"2.1%", "2.5%", Below},
        {"2.10%", "2.1%", Equal},
        {"150K", "0.15M", Equal},  // scales are only multipliers
        {"150000", "150K", Equal},
        {"1.2兆円", "9,000億円", Above},
        {"18.0万人", "17.5万人", Above},
        {"▲0.3", "-0.2", Below},
        {"－０．１％", "0.1%", Below},
        {"-0.0", "0", Equal},
        {"2.1%", "150K", Unknown},  // units of another kind
        {"2.1", "2.1%", Unknown},
        {"18万人", "18万", Unknown},
        {"1,234億ドル", "1,234億ユーロ", Unknown},
        {"", "2.1%", Unknown},  // not published yet
        {"2.1%", "", Unknown},
        {"未定", "1.0", Unknown},
    };
    for (const ComparisonCase& c : cases) {
        EXPECT_EQ(CompareResult(c.actual, c.forecast), c.expected)
            << c.actual << " against " << c.forecast;
    }
}

TEST(ResultValue, MarksAndColoursTellTheDirectionOnly) {
    EXPECT_EQ(ComparisonMark(ResultComparison::Above), "▲");
    EXPECT_EQ(ComparisonMark(ResultComparison::Below), "▼");
    EXPECT_EQ(ComparisonMark(ResultComparison::Equal), "＝");
    EXPECT_EQ(ComparisonMark(ResultComparison::Unknown), "");

    const ResultColour plain{255, 255, 255};  // the panes' text colour
    // Equal and Unknown share the plain colour, so only the mark tells them apart: "＝" against an
    // empty text.
    EXPECT_EQ(ColourOf(ResultComparison::Equal), plain);
    EXPECT_EQ(ColourOf(ResultComparison::Unknown), plain);
    // The exact shades are left open. They must only differ from the plain colour and from each
    // other.
    EXPECT_NE(ColourOf(ResultComparison::Above), plain);
    EXPECT_NE(ColourOf(ResultComparison::Below), plain);
    EXPECT_NE(ColourOf(ResultComparison::Above), ColourOf(ResultComparison::Below));
}

}  // namespace
