/*
 * Pins the byte format of stored records: each field is text followed by the byte 0x07, and
 * numbers are eight hexadecimal digits. The tests cover parsing numbers, appending fields, writing
 * line ends for disk and reading fields back.
 */
#include "common/record_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/files.h"

namespace {

// Reading stops at the first character that is no hex digit or after eight digits, so "12G4" gives
// 0x12. Unlike ParseDecimal, a leading blank is not skipped: " 1" gives 0.
TEST(RecordFormat, HexFieldsReadLikePercent08X) {
    struct Case {
        const char* field;
        uint32_t value;
    };
    const Case cases[] = {
        {"00000C1C", 3100u}, {"FFFFFFFF", 4294967295u},
        {"0000001f", 31u},   {"", 0u},
        {"xyz", 0u},         {" 1", 0u},
        {"12G4", 0x12u},     {"123456789", 0x12345678u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(record::ParseHex(c.field), c.value) << c.field;
    }
}

TEST(RecordFormat, DecimalFieldsStopAtTheFirstNonDigit) {
    struct Case {
        const char* field;
        int value;
    };
    // Values beyond the range of int are clamped to its ends. The lowest int is written as a
    // subtraction because 2147483648 does not fit an int.
    const Case cases[] = {{"-1", -1},
                          {"12abc", 12},
                          {"", 0},
                          {"abc", 0},
                          {" 42", 42},
                          {"+7", 7},
                          {"99999999999", 2147483647},
                          {"-99999999999", -2147483647 - 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(record::ParseDecimal(c.field), c.value) << c.field;
    }
}

TEST(RecordFormat, WritesEightUpperCaseDigitsAndTheFieldEnd) {
    std::string line;
    // A negative number is stored as its 32-bit two's complement pattern, so -1 becomes FFFFFFFF.
    record::AppendHex(line, -1);
    record::AppendHex(line, 0xabc);
    record::AppendTime(line, int64_t{0x1'2345'6789});  // only the low 32 bits are stored
    record::AppendText(line, "text");
    EXPECT_EQ(line, "FFFFFFFF\a00000ABC\a23456789\atext\a");
}

TEST(RecordFormat, DiskTextWritesLineFeedsAsATextModeWrite) {
    const struct {
        const char* text;
        const char* field;
    } cases[] = {
        {"", "\a"},
        {"text", "text\a"},
        {"a\nb", "a\r\nb\a"},
        {"\n\n", "\r\n\r\n\a"},
        {"a\r\nb", "a\r\r\nb\a"},  // a carriage return is written as it is
    };
    for (const auto& c : cases) {
        const std::string_view text = c.text;
        // Exactly the room promised (a build with AddressSanitizer reports a write past it).
        std::vector<char> room(record::DiskTextLimit(text.size()));
        // PutDiskText returns the position after the last byte written, so the length comes from
        // the difference.
        const char* end = record::PutDiskText(room.data(), text);
        EXPECT_EQ(std::string_view(room.data(), static_cast<size_t>(end - room.data())), c.field)
            << c.text;
        EXPECT_EQ(files::ToDiskText(text) + "\a", c.field) << c.text;
    }
}

TEST(RecordFormat, AFieldExistsOnlyWithItsFieldEnd) {
    record::FieldReader fields("a\a\ab");
    std::string_view field;
    EXPECT_TRUE(fields.Next(field));
    EXPECT_EQ(field, "a");
    EXPECT_TRUE(fields.Next(field));
    EXPECT_EQ(field, "");
    EXPECT_FALSE(fields.Next(field));  // "b" has no 0x07 after it
    EXPECT_EQ(field, "");
    // NextOrEmpty gives the same result for a missing field as for an empty one; Next tells them
    // apart.
    EXPECT_EQ(fields.NextOrEmpty(), "");
}

}  // namespace
