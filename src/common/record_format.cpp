#include "common/record_format.h"

#include <climits>
#include <cstdio>

#include "common/text.h"

namespace record {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

bool TakeField(std::string& line, std::string& field) {
    return text::Cut(line, field, std::string_view(&kFieldEnd, 1));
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
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08X", value);
    line.append(digits, 8);
    line.push_back(kFieldEnd);
}

void AppendText(std::string& line, std::string_view text) {
    line.append(text);
    line.push_back(kFieldEnd);
}

}  // namespace record
