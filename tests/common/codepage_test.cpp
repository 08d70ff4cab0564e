#include <gtest/gtest.h>

#include "common/os.h"

namespace {

TEST(CodePage, ShiftJisRoundTripsThroughUtf16) {
    const std::string shiftJis = "ティックラーク ABC ①表";  // 表 ends in 0x5C
    const std::u16string utf16 = os::Cp932ToUtf16(shiftJis);
    EXPECT_EQ(utf16, u"ティックラーク ABC ①表");
    EXPECT_EQ(os::Utf16ToCp932(utf16), shiftJis);
    EXPECT_TRUE(os::Cp932ToUtf16("").empty());
}

TEST(CodePage, EucJpBecomesShiftJis) {
    // "新着ニュース" in EUC-JP.
    const std::string eucJp = "\xBF\xB7\xC3\xE5\xA5\xCB\xA5\xE5\xA1\xBC\xA5\xB9";
    EXPECT_EQ(os::EucJpToCp932(eucJp), "新着ニュース");
    EXPECT_EQ(os::EucJpToCp932("ASCII <<>> 123"), "ASCII <<>> 123");
}

}  // namespace
