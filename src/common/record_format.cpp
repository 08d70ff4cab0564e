#include "common/record_format.h"

#include <climits>


namespace record {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

bool FieldReader::Next(std::string_view& field) {
    const size_t end = rest_.find(kFieldEnd);
    if (end == std::string_view::npos) {
        return false;
    }
    field = rest_.substr(0, end);
    rest_.remove_prefix(end + 1);
    return true;
}

std::string_view FieldReader::NextOrEmpty() {
    std::string_view field;
    return Next(field) ? field : std::string_view();
}

uint32_t ParseHex(std::string_view field) {
    uint32_t value = 0;
    for (size_t i = 0; i < field.size() && i < 8 && HexDigit(field[i]) >= 0; ++i) {
        value = value << 4 | static_cast<uint32_t>(HexDigit(field[i]));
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
            value = int64_t{INT_MAX} + 1;  // saturate instead of overflowing
        }
    }
    value = negative ? -value : value;
    return static_cast<int>(value > INT_MAX ? INT_MAX : value);
}

void AppendHex(std::string& line, uint32_t value) {
    // "%08X" by hand: stores write hundreds of thousands of these at a time.
    static constexpr char kDigits[] = "0123456789ABCDEF";
    char digits[9];
    for (int i = 7; i >= 0; --i, value >>= 4) {
        digits[i] = kDigits[value & 0xF];
    }
    digits[8] = kFieldEnd;
    line.append(digits, 9);
}

void AppendText(std::string& line, std::string_view text) {
    line.append(text);
    line.push_back(kFieldEnd);
}

}  // namespace record
