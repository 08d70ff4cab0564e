/*
 * Turns the Date header of a fetch result into seconds, or into nothing when the header is absent
 * or malformed. ResponseHeader finds the line, ParseHttpDate tries three layouts in turn, and
 * ValidSeconds checks the ranges before converting. The layout readers share DateReader, whose
 * failure flag stays down once cleared, so they run straight through and ask Done only at the end.
 * Text left over after the last field also fails the read.
 */
#include "net/http_date.h"

#include <algorithm>
#include <array>
#include <string>

#include "common/local_time.h"
#include "common/text.h"

namespace {

constexpr std::array<std::string_view, 7> kDayNames = {"Mon", "Tue", "Wed", "Thu",
                                                       "Fri", "Sat", "Sun"};
constexpr std::array<std::string_view, 7> kLongDayNames = {
    "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
constexpr std::array<std::string_view, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Reads a date from left to right; every step fails once one has failed.
class DateReader {
  public:
    explicit DateReader(std::string_view text) : rest_(text) {}

    void Expect(std::string_view literal) {
        // The length of rest_ needs no check: substr shortens at the end of the text, and a
        // shorter piece compares unequal.
        ok_ = ok_ && rest_.substr(0, literal.size()) == literal;
        Skip(literal.size());
    }

    // Exactly `count` decimal digits.
    int Number(size_t count) {
        int value = 0;
        for (size_t i = 0; i < count; ++i) {
            // The bounds test stands before the indexing, so a short text fails instead of being
            // read past its end. Signs and blanks fail too: "+6" is no two-digit number.
            ok_ = ok_ && i < rest_.size() && rest_[i] >= '0' && rest_[i] <= '9';
            if (ok_) {
                value = value * 10 + (rest_[i] - '0');
            }
        }
        Skip(count);
        return value;
    }

    // The position (from 0) of the name that follows, or -1 after a failure. No name is the
    // start of another in the same list, so the first match is the only one.
    template <size_t N>
    int Name(const std::array<std::string_view, N>& names) {
        for (size_t i = 0; ok_ && i < names.size(); ++i) {
            if (rest_.substr(0, names[i].size()) == names[i]) {
                Skip(names[i].size());
                return static_cast<int>(i);
            }
        }
        ok_ = false;
        return -1;
    }

    // "HH:MM:SS" into `time`.
    void TimeOfDay(LocalDateTime& time) {
        time.hour = Number(2);
        Expect(":");
        time.minute = Number(2);
        Expect(":");
        time.second = Number(2);
    }

    bool Done() const { return ok_ && rest_.empty(); }

  private:
    // Clamped because remove_prefix with more than the remaining length is undefined, and callers
    // skip even after a failure.
    void Skip(size_t count) { rest_.remove_prefix(std::min(count, rest_.size())); }

    std::string_view rest_;
    bool ok_ = true;
};

bool IsLeapYear(int year) {
    // Century years need the 400 rule: 2000 is a leap year, 2100 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12, since it indexes the table directly.
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::optional<int64_t> ValidSeconds(const LocalDateTime& date) {
    // The order matters: && stops at a bad month before DaysInMonth can index with it. Second 60
    // is let through for leap seconds.
    const bool valid = date.year >= 1970 && date.year <= 9999 && date.month >= 1 &&
                       date.month <= 12 && date.day >= 1 &&
                       date.day <= DaysInMonth(date.year, date.month) && date.hour <= 23 &&
                       date.minute <= 59 && date.second <= 60;
    if (!valid) {
        return std::nullopt;
    }
    return SecondsFromCivil(date);
}

// "Sun, 06 Nov 1994 08:49:37 GMT"
std::optional<LocalDateTime> ReadImfFixdate(std::string_view value) {
    DateReader reader(value);
    LocalDateTime date;
    // The weekday must be a known name, but it is not compared with the date, so a wrong one still
    // passes.
    reader.Name(kDayNames);
    reader.Expect(", ");
    date.day = reader.Number(2);
    reader.Expect(" ");
    // A failed name gives -1 + 1 = 0, which goes no further because Done is false by then.
    date.month = reader.Name(kMonthNames) + 1;
    reader.Expect(" ");
    date.year = reader.Number(4);
    reader.Expect(" ");
    reader.TimeOfDay(date);
    reader.Expect(" GMT");
    return reader.Done() ? std::optional(date) : std::nullopt;
}

// "Sunday, 06-Nov-94 08:49:37 GMT"
std::optional<LocalDateTime> ReadRfc850Date(std::string_view value) {
    DateReader reader(value);
    LocalDateTime date;
    reader.Name(kLongDayNames);
    reader.Expect(", ");
    date.day = reader.Number(2);
    reader.Expect("-");
    date.month = reader.Name(kMonthNames) + 1;
    reader.Expect("-");
    const int twoDigitYear = reader.Number(2);
    // The two digits pivot at 70: "94" becomes 1994, "70" 1970 and "69" 2069.
    date.year = twoDigitYear + (twoDigitYear >= 70 ? 1900 : 2000);
    reader.Expect(" ");
    reader.TimeOfDay(date);
    reader.Expect(" GMT");
    return reader.Done() ? std::optional(date) : std::nullopt;
}

// "Sun Nov  6 08:49:37 1994": a day below 10 is padded with a space.
std::optional<LocalDateTime> ReadAsctimeDate(std::string_view value) {
    constexpr size_t kDayAt = 8;  // after "Sun Nov "
    // The size is tested before the index, so a value of eight characters or fewer is never read
    // beyond its end.
    const bool spacePadded = value.size() > kDayAt && value[kDayAt] == ' ';
    DateReader reader(value);
    LocalDateTime date;
    reader.Name(kDayNames);
    reader.Expect(" ");
    date.month = reader.Name(kMonthNames) + 1;
    // For "Nov  6" both blanks are consumed and one digit read; for "Nov 16" one blank and two
    // digits.
    reader.Expect(spacePadded ? "  " : " ");
    date.day = reader.Number(spacePadded ? 1 : 2);
    reader.Expect(" ");
    reader.TimeOfDay(date);
    reader.Expect(" ");
    date.year = reader.Number(4);
    return reader.Done() ? std::optional(date) : std::nullopt;
}

}  // namespace

std::optional<int64_t> ParseHttpDate(std::string_view value) {
    for (auto read : {ReadImfFixdate, ReadRfc850Date, ReadAsctimeDate}) {
        if (const std::optional<LocalDateTime> date = read(value)) {
            // The first layout that fits decides: "Sun, 31 Feb 2021 08:49:37 GMT" reads well,
            // fails the range check and gives nothing, with no other layout tried.
            return ValidSeconds(*date);
        }
    }
    return std::nullopt;
}

std::optional<std::string> ResponseHeader(std::string_view result, std::string_view name) {
    // A system download's result has no head, so its body must not be searched for header lines.
    if (result.substr(0, 5) != "HTTP/") {
        return std::nullopt;
    }
    const std::string wanted = text::LowerCased(name);
    // Header lines follow the status line up to the first empty line; a bare "\n" ends a line too.
    size_t lineStart = result.find('\n');
    while (lineStart != std::string_view::npos) {
        ++lineStart;
        const size_t lineEnd = result.find('\n', lineStart);
        // On a last line without "\n", lineEnd is npos; the huge count is clamped and the line
        // runs to the end of the text.
        std::string_view line = result.substr(lineStart, lineEnd - lineStart);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty()) {
            break;
        }
        const size_t colon = line.find(':');
        // The whole name before the colon must match, ignoring case, and the first match wins. The
        // value may itself hold colons, as in "08:49:37".
        if (colon != std::string_view::npos && text::LowerCased(line.substr(0, colon)) == wanted) {
            std::string value(line.substr(colon + 1));
            text::Trim(value);
            return value;
        }
        // An npos here ends the loop after an unterminated last line.
        lineStart = lineEnd;
    }
    return std::nullopt;
}

std::optional<int64_t> ResponseDate(std::string_view result) {
    const std::optional<std::string> value = ResponseHeader(result, "Date");
    return value ? ParseHttpDate(*value) : std::nullopt;
}
