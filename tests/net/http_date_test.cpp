/*
 * Runs two date readers over tables of input and expected result. ParseHttpDate gets a bare date
 * and must accept it whole or not at all, while ResponseDate gets a complete HTTP result and has
 * to find the date header first. Both answer in Unix seconds, or with nullopt when there is no
 * valid date. The two tables share one row type and one reference instant.
 */
#include "net/http_date.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// 9075 whole days of 86400 seconds make 784080000, and 08:49:37 adds 31777.
constexpr int64_t kRfcExample = 784111777;  // Sun, 06 Nov 1994 08:49:37 GMT

// The optional keeps the epoch apart from a refusal: 0 is a valid answer for 01 Jan 1970, nullopt
// means no date.
struct DateCase {
    std::string value;
    std::optional<int64_t> expected;
};

// The accepted range runs from 1970 to the end of 9999. Second 60 passes and counts as one past
// second 59, but 61 is refused. A two-digit year of 69 gives 2069 and 70 gives 1970.
TEST(HttpDate, ReadsTheThreeFormsAndRejectsEverythingElse) {
    // The out-of-range rows all say "Sun", whatever the real weekday. That does not weaken them,
    // because a wrong weekday alone is accepted, so the refusal has to come from the bad field.
    const DateCase cases[] = {
        // The three forms of the same instant.
        {"Sun, 06 Nov 1994 08:49:37 GMT", kRfcExample},
        {"Sunday, 06-Nov-94 08:49:37 GMT", kRfcExample},
        {"Sun Nov  6 08:49:37 1994", kRfcExample},
        {"Sun Nov 16 08:49:37 1994", kRfcExample + 10 * 86400},
        // Edges of the calendar.
        {"Thu, 01 Jan 1970 00:00:00 GMT", 0},
        {"Thu, 29 Feb 2024 12:00:00 GMT", 1709208000},
        {"Tue, 16 Dec 2025 08:00:00 GMT", 1765872000},
        {"Fri, 31 Dec 9999 23:59:59 GMT", 253402300799},
        {"Wed, 31 Dec 2025 23:59:60 GMT", 1767225600},    // a leap second: the next minute's first
        {"Tuesday, 01-Jan-69 00:00:00 GMT", 3124224000},  // two-digit years below 70 are 20xx
        {"Thursday, 01-Jan-70 00:00:00 GMT", 0},
        // The weekday is not checked against the date (01 Jan 1970 was a Thursday).
        {"Mon, 01 Jan 1970 00:00:00 GMT", 0},
        // Garbage.
        {"", std::nullopt},
        {"garbage", std::nullopt},
        {"Sun, 06 Nov 1994 08:49:37", std::nullopt},
        {"Sun, 06 Nov 1994 08:49:37 UTC", std::nullopt},
        {"Sun, 06 Nov 1994 08:49:37 GMT ", std::nullopt},
        {" Sun, 06 Nov 1994 08:49:37 GMT", std::nullopt},
        {"sun, 06 nov 1994 08:49:37 GMT", std::nullopt},
        {"Sux, 06 Nov 1994 08:49:37 GMT", std::nullopt},
        {"Sun, 6 Nov 1994 08:49:37 GMT", std::nullopt},
        {"Sun, 06 Nov 94 08:49:37 GMT", std::nullopt},
        {"Sun, 06 Nov 1994 8:49:37 GMT", std::nullopt},
        {"Sun, 06 Nov 1994 08:49:3x GMT", std::nullopt},
        {"Sun, 06 Nov +994 08:49:37 GMT", std::nullopt},
        {"Sun, 06 Nov 1994 08.49.37 GMT", std::nullopt},
        {"Sun, 06-Nov-1994 08:49:37 GMT", std::nullopt},
        {"Sun, 06 Nov 1994 08:49:37 GMT\r\n", std::nullopt},
        {"Sunday, 06-Nov-1994 08:49:37 GMT", std::nullopt},
        {"Sun Nov 6 08:49:37 1994", std::nullopt},
        {"Sun Nov  6 08:49:37 1994 GMT", std::nullopt},
        {"Sun, 06 Nov 1994", std::nullopt},
        // Fields out of range.
        {"Sun, 32 Jan 2026 00:00:00 GMT", std::nullopt},
        {"Sun, 00 Jan 2026 00:00:00 GMT", std::nullopt},
        {"Sun, 29 Feb 2026 00:00:00 GMT", std::nullopt},
        {"Sun, 29 Feb 2100 00:00:00 GMT", std::nullopt},
        {"Sun, 31 Apr 2026 00:00:00 GMT", std::nullopt},
        {"Sun, 01 Foo 2026 00:00:00 GMT", std::nullopt},
        {"Sun, 01 Jan 2026 24:00:00 GMT", std::nullopt},
        {"Sun, 01 Jan 2026 00:60:00 GMT", std::nullopt},
        {"Sun, 01 Jan 2026 00:00:61 GMT", std::nullopt},
        {"Sun, 31 Dec 1969 23:59:59 GMT", std::nullopt},
        {"Sun, 01 Jan 0000 00:00:00 GMT", std::nullopt},
        {"Sun Feb 30 00:00:00 2026", std::nullopt},
    };
    for (const DateCase& c : cases) {
        // The quotes make a leading or trailing space visible in the failure message.
        EXPECT_EQ(ParseHttpDate(c.value), c.expected) << '"' << c.value << '"';
    }
}

// The header name must match as a whole but in any letter case, lines may end in CRLF or a bare
// LF, and the search stops at the blank line. Blanks around the value must be dropped on the way,
// since ParseHttpDate refuses a leading or trailing space.
TEST(HttpDate, ComesFromTheHeadersOfAResultWithThem) {
    const DateCase cases[] = {
        {"HTTP/1.1 200 OK\r\nDate: Sun, 06 Nov 1994 08:49:37 GMT\r\nContent-Length: 4\r\n\r\n3100",
         kRfcExample},
        {"HTTP/1.0 200 OK\r\nServer: x\r\ndate:\t Sun, 06 Nov 1994 08:49:37 GMT \r\n\r\n",
         kRfcExample},
        {"HTTP/1.1 200 OK\nDATE: Sun, 06 Nov 1994 08:49:37 GMT\n\n", kRfcExample},
        // The last header line with nothing after it.
        {"HTTP/1.1 200 OK\r\nDate: Sun, 06 Nov 1994 08:49:37 GMT", kRfcExample},
        {"HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\n3100", std::nullopt},
        {"HTTP/1.1 200 OK\r\nX-Date: Sun, 06 Nov 1994 08:49:37 GMT\r\n\r\n", std::nullopt},
        {"HTTP/1.1 200 OK\r\nDate: yesterday\r\n\r\n", std::nullopt},
        // A line in the body is no header.
        {"HTTP/1.1 200 OK\r\nA: b\r\n\r\nDate: Sun, 06 Nov 1994 08:49:37 GMT\r\n", std::nullopt},
        // The system download's result is the body alone, whatever it holds.
        {"Date: Sun, 06 Nov 1994 08:49:37 GMT\r\n\r\n", std::nullopt},
        {"3100", std::nullopt},
        {"", std::nullopt},
    };
    for (const DateCase& c : cases) {
        EXPECT_EQ(ResponseDate(c.value), c.expected) << '"' << c.value << '"';
    }
}

}  // namespace
