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

// A path is expressible only when every character is the code page's own: a folder "José" must
// not turn into the path of a folder "Jose", nor "¥" into a separator.
TEST(CodePage, OnlyTextTheCodePageHoldsIsExpressible) {
    const struct {
        const char* name;
        std::u16string utf16;
        bool expressible;
    } cases[] = {
        {"Japanese", u"C:\\ティックラーク\\表①", true},
        {"ASCII", u"C:\\Users\\Jose\\Ticklark\\", true},
        {"empty", u"", true},
        {"Latin letter with accent", u"C:\\Users\\José\\", false},
        {"yen sign", u"\u00A5", false},
        {"simplified Chinese", u"张伟", false},
        {"Korean", u"김민준", false},
        {"emoji", u"a\U0001F600", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(os::IsExpressibleInCp932(c.utf16), c.expressible);
        if (c.expressible) {
            EXPECT_EQ(os::Cp932ToUtf16(os::Utf16ToCp932(c.utf16)), c.utf16);
        }
    }
}

TEST(CodePage, EucJpBecomesShiftJis) {
    // "新着ニュース" in EUC-JP.
    const std::string eucJp = "\xBF\xB7\xC3\xE5\xA5\xCB\xA5\xE5\xA1\xBC\xA5\xB9";
    EXPECT_EQ(os::EucJpToCp932(eucJp), "新着ニュース");
    EXPECT_EQ(os::EucJpToCp932("ASCII <<>> 123"), "ASCII <<>> 123");
}

}  // namespace
