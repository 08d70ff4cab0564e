/*
 * Turns stored fields back into numbers and appends new fields to a line in memory. Reading
 * reports no errors: it keeps the digits before the first unusable byte, or gives 0.
 */
#include "common/record_format.h"

#include <array>
#include <climits>

namespace record {
namespace {

// Digit values by byte, -1 for a byte that is not a hexadecimal digit: stores read hundreds of
// thousands of these fields at a time.
constexpr auto kHexDigits = [] {
    std::array<int8_t, 256> digits{};
    for (int c = 0; c < 256; ++c) {
        digits[c] = c >= '0' && c <= '9'   ? static_cast<int8_t>(c - '0')
                    : c >= 'A' && c <= 'F' ? static_cast<int8_t>(c - 'A' + 10)
                    : c >= 'a' && c <= 'f' ? static_cast<int8_t>(c - 'a' + 10)
                                           : int8_t{-1};
    }
    return digits;
}();

}  // namespace

uint32_t ParseHex(std::string_view field) {
    if (field.size() >= 8) {
        // Eight digits, as written, read without a chain of checks from one to the next.
        int8_t digits[8];
        int8_t anyInvalid = 0;
        for (int i = 0; i < 8; ++i) {
            digits[i] = kHexDigits[static_cast<unsigned char>(field[i])];
            // A -1 leaves the sign bit set whatever is OR-ed in later, so one test after the loop
            // covers all eight digits.
            anyInvalid |= digits[i];
        }
        if (anyInvalid >= 0) {
            uint32_t value = 0;
            for (int i = 0; i < 8; ++i) {
                // The first digit lands in bits 28 to 31, the last in bits 0 to 3.
                value |= static_cast<uint32_t>(digits[i]) << (28 - 4 * i);
            }
            return value;
        }
    }
    // Short fields, and those with a non-digit among the first eight bytes, end here: "1FG" gives
    // 31.
    uint32_t value = 0;
    const size_t digits = field.size() < 8 ? field.size() : 8;
    for (size_t i = 0; i < digits; ++i) {
        const int digit = kHexDigits[static_cast<unsigned char>(field[i])];
        if (digit < 0) {
            break;
        }
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    return value;
}

int ParseDecimal(std::string_view field) {
    size_t i = field.find_first_not_of(" \t\r\n\v\f");
    if (i == field.npos) {
        return 0;
    }
    const bool negative = field[i] == '-';
    if (field[i] == '-' || field[i] == '+') {
        ++i;
    }
    int64_t value = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
        value = value * 10 + (field[i] - '0');
        if (value > int64_t{INT_MAX} + 1) {
            // One above INT_MAX, so that "-2147483648" survives the negation; the last line brings
            // a positive value down to INT_MAX. Clamping at each digit also keeps the next
            // multiplication within 64 bits.
            value = int64_t{INT_MAX} + 1;  // saturate instead of overflowing
        }
    }
    value = negative ? -value : value;
    return static_cast<int>(value > INT_MAX ? INT_MAX : value);
}

void AppendHex(std::string& line, uint32_t value) {
    char field[kHexFieldSize];
    PutHex(field, value);
    line.append(field, kHexFieldSize);
}

std::string StorableText(std::string_view text) {
    std::string storable(text);
    for (char& c : storable) {
        // One blank per byte keeps the length: "\r\n" becomes two blanks.
        if (c == kFieldEnd || c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return storable;
}

void AppendText(std::string& line, std::string_view text) {
    // The text goes in unchanged, so a 0x07 inside it would end the field early when read back.
    line.append(text);
    line.push_back(kFieldEnd);
}

}  // namespace record
