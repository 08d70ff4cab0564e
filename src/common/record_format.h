// Fields of the program's own data files: every field is followed by the byte 0x07, numbers are
// "%08X" (32-bit two's complement) or "%d", times are the low 32 bits of seconds since 1970.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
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
    bool Next(std::string_view& field) {
        const char* const begin = rest_.data();
        const char* const end = FindFieldEnd(begin, begin + rest_.size());
        if (end == nullptr) {
            return false;
        }
        field = std::string_view(begin, static_cast<size_t>(end - begin));
        rest_ = std::string_view(end + 1, rest_.size() - field.size() - 1);
        return true;
    }
    // The next field, or empty when no 0x07 follows.
    std::string_view NextOrEmpty() {
        std::string_view field;
        return Next(field) ? field : std::string_view();
    }

  private:
    // The first 0x07 in [from, last), or null. Eight bytes at a time: stores have hundreds of
    // thousands of fields, most of them eight hexadecimal digits.
    static const char* FindFieldEnd(const char* from, const char* last) {
        if constexpr (std::endian::native == std::endian::little) {
            constexpr uint64_t kOnes = 0x0101010101010101;
            for (; last - from >= 8; from += 8) {
                uint64_t word;
                std::memcpy(&word, from, 8);
                const uint64_t x = word ^ (kOnes * static_cast<unsigned char>(kFieldEnd));
                // The lowest set bit marks the first zero byte of x, a field end in `word`.
                const uint64_t zeros = (x - kOnes) & ~x & (kOnes << 7);
                if (zeros != 0) {
                    return from + std::countr_zero(zeros) / 8;
                }
            }
        }
        for (; from != last; ++from) {
            if (*from == kFieldEnd) {
                return from;
            }
        }
        return nullptr;
    }

    std::string_view rest_;
};

// "%08X" reading: up to eight hexadecimal digits; a field that does not start with one is 0.
uint32_t ParseHex(std::string_view field);

// "%d" reading: optional blanks and sign, then digits up to the first non-digit; none give 0.
int ParseDecimal(std::string_view field);

// A stored time read back: the low 32 bits, the high half 0.
inline int64_t TimeFromLow32(uint32_t low) {
    return static_cast<int64_t>(low);
}

// The writers. Put* write at `out`, which has room for what they write, and return the end of
// what they wrote: stores write hundreds of thousands of fields at a time.

// The bytes PutHex writes.
inline constexpr size_t kHexFieldSize = 9;

// "%08X" and the field end.
inline char* PutHex(char* out, uint32_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (int i = 7; i >= 0; --i, value >>= 4) {
        out[i] = kDigits[value & 0xF];
    }
    out[8] = kFieldEnd;
    return out + kHexFieldSize;
}

// At most the bytes PutDiskText writes for a text of `size` bytes: every byte a "\n", and the
// field end.
inline constexpr size_t DiskTextLimit(size_t size) {
    return 2 * size + 1;
}

// The text as a text-mode write puts it on disk (every "\n" as "\r\n"), and the field end: for
// formatting a file straight as it goes to disk, without a second pass over megabytes.
inline char* PutDiskText(char* out, std::string_view text) {
    for (size_t end = text.find('\n'); end != text.npos; end = text.find('\n')) {
        std::memcpy(out, text.data(), end);
        out += end;
        *out++ = '\r';
        *out++ = '\n';
        text.remove_prefix(end + 1);
    }
    std::memcpy(out, text.data(), text.size());
    out += text.size();
    *out++ = kFieldEnd;
    return out;
}

// Fields appended to a line in memory, whose "\n"s a text-mode save turns into "\r\n".
void AppendHex(std::string& line, uint32_t value);
inline void AppendHex(std::string& line, int value) {
    AppendHex(line, static_cast<uint32_t>(value));
}
inline void AppendTime(std::string& line, int64_t time) {
    AppendHex(line, static_cast<uint32_t>(time));
}
void AppendText(std::string& line, std::string_view text);

// Text from outside (a feed) as a stored field may hold it: the field end and the line-break
// bytes, which would split the field or the record when the file is read back, become blanks.
// Neither byte is ever the second byte of a code page 932 character.
std::string StorableText(std::string_view text);

}  // namespace record
