/*
 * Splits one line into columns that are views into the caller's text, then turns them into an
 * action, a side, three prices and a time. ParseSignalLine checks the column count first, then the
 * prices, then the time, and returns the first fault it meets; the result then holds a line of
 * default values. An unknown action or side is not a fault.
 */
#include "diru/signal_line.h"

#include <charconv>
#include <optional>
#include <string>

#include "common/local_time.h"
#include "mt4/exchange_values.h"
#include "mt4/signal_record.h"

namespace diru {
namespace {

// Columns are counted from 1: the record's number, field 0, is not in the file.
std::wstring_view Column(const std::vector<std::wstring_view>& columns, int number) {
    // The caller must have checked that the column exists.
    return columns[number - 1];
}

// A decimal number of digits and one '.'; empty is 0. The terminal's prices are never negative,
// and neither exponents nor locale-dependent separators appear in the file.
std::optional<double> ReadPrice(std::wstring_view text) {
    if (text.empty()) {
        return 0.0;
    }
    std::string ascii;
    for (const wchar_t c : text) {
        // This also keeps out signs and words such as "inf", which from_chars can accept, and
        // makes the cast to char lossless.
        if (c != L'.' && (c < L'0' || c > L'9')) {
            return std::nullopt;
        }
        ascii += static_cast<char>(c);
    }
    const char* const end = ascii.data() + ascii.size();
    double value = 0;
    const auto [stop, error] = std::from_chars(ascii.data(), end, value, std::chars_format::fixed);
    // "1.2.3" is read as 1.2 and stops at the second point, so it is refused, as is a lone ".".
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

// The number of `count` digits at `text[at]`, or -1.
int Digits(std::wstring_view text, size_t at, size_t count) {
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < L'0' || text[i] > L'9') {
            // Each range check in ReadTime refuses -1, so a non-digit needs no separate test
            // there.
            return -1;
        }
        value = value * 10 + (text[i] - L'0');
    }
    return value;
}

// "yyyy.mm.dd hh:mm:ss" with a day that exists, from 1970 on (where MQL4's datetime starts).
std::optional<int64_t> ReadTime(std::wstring_view text) {
    constexpr std::wstring_view kPattern = L"0000.00.00 00:00:00";
    if (text.size() != kPattern.size()) {
        return std::nullopt;
    }
    for (size_t i = 0; i < kPattern.size(); ++i) {
        // A '0' in the pattern lets any character pass here; Digits judges those places later.
        if (kPattern[i] != L'0' && text[i] != kPattern[i]) {
            return std::nullopt;
        }
    }
    LocalDateTime read;
    read.year = Digits(text, 0, 4);
    read.month = Digits(text, 5, 2);
    read.day = Digits(text, 8, 2);
    read.hour = Digits(text, 11, 2);
    read.minute = Digits(text, 14, 2);
    read.second = Digits(text, 17, 2);
    if (read.year < 1970 || read.month < 1 || read.month > 12 || read.day < 1 || read.hour < 0 ||
        read.hour > 23 || read.minute < 0 || read.minute > 59 || read.second < 0 ||
        read.second > 59) {
        return std::nullopt;
    }
    // 31 February would otherwise pass as 3 March.
    if (!Normalized(read).SameDate(read)) {
        return std::nullopt;
    }
    return SecondsFromCivil(read);
}

int32_t SideOf(std::wstring_view text) {
    if (text == L"B") {
        return kTradeBuyOnly;
    }
    return text == L"S" ? kTradeSellOnly : 0;
}

SignalAction ActionOf(std::wstring_view text) {
    if (text == L"N") {
        return SignalAction::Open;
    }
    return text == L"C" ? SignalAction::Close : SignalAction::Change;
}

}  // namespace

std::vector<std::wstring_view> SignalColumns(std::wstring_view line) {
    line = line.substr(0, line.find_first_of(L"\r\n"));
    // For a line of commas alone find_last_not_of gives npos, and npos + 1 wraps to 0, so the line
    // becomes empty.
    line = line.substr(0, line.find_last_not_of(L',') + 1);
    std::vector<std::wstring_view> columns;
    if (line.empty()) {
        return columns;
    }
    for (size_t start = 0;;) {
        const size_t comma = line.find(L',', start);
        // At the last column `comma` is npos, and substr cuts the oversized count at the line's
        // end.
        columns.push_back(line.substr(start, comma - start));
        if (comma == line.npos) {
            return columns;
        }
        start = comma + 1;
    }
}

ParsedSignal ParseSignalLine(std::wstring_view text) {
    const std::vector<std::wstring_view> columns = SignalColumns(text);
    // This one test covers the reads below as long as none of their columns lies beyond
    // kSignalTime. A line whose time is empty, with nothing but commas after it, also ends here.
    if (columns.size() < static_cast<size_t>(kSignalTime)) {
        return {LineVerdict::TooFewColumns, {}};
    }
    SignalLine line;
    line.action = ActionOf(Column(columns, kSignalAction));
    line.side = SideOf(Column(columns, kSignalSide));
    for (int n = 0; n < 3; ++n) {
        const std::optional<double> price = ReadPrice(Column(columns, kSignalValue1 + n));
        if (!price) {
            return {LineVerdict::BadPrice, {}};
        }
        line.prices[n] = *price;
    }
    const std::optional<int64_t> time = ReadTime(Column(columns, kSignalTime));
    if (!time) {
        return {LineVerdict::BadTime, {}};
    }
    line.time = *time;
    return {LineVerdict::Usable, line};
}

}  // namespace diru
