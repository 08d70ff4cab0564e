// Fields of the program's own data files: every field is followed by the byte 0x07, numbers are
// "%08X" (32-bit two's complement) or "%d", times are the low 32 bits of seconds since 1970.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace record {

inline constexpr char kFieldEnd = '\a';

// Reads the fields of a line from the front without copying it; a field exists only when
// 0x07 follows it.
class FieldReader {
public:
    explicit FieldReader(std::string_view line) : rest_(line) {}
    // False, with `field` unchanged, when no 0x07 follows.
    bool Next(std::string_view& field);
    // The next field, or empty when no 0x07 follows.
    std::string_view NextOrEmpty();

private:
    std::string_view rest_;
};

// "%08X" reading: up to eight hexadecimal digits; a field that does not start with one is 0.
uint32_t ParseHex(std::string_view field);

// "%d" reading: optional blanks and sign, then digits up to the first non-digit; none give 0.
int ParseDecimal(std::string_view field);

// A stored time read back: the low 32 bits, the high half 0.
inline int64_t TimeFromLow32(uint32_t low) { return static_cast<int64_t>(low); }

void AppendHex(std::string& line, uint32_t value);
inline void AppendHex(std::string& line, int value) {
    AppendHex(line, static_cast<uint32_t>(value));
}
inline void AppendTime(std::string& line, int64_t time) {
    AppendHex(line, static_cast<uint32_t>(time));
}
void AppendText(std::string& line, std::string_view text);

}  // namespace record
