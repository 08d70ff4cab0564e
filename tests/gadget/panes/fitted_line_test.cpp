/*
 * Checks that FitLine first lowers the size from kLargest to kSmallest and only then cuts the
 * text, with a simple byte-based measure in place of a real font so that the widths can be worked
 * out by hand.
 */
#include "gadget/panes/fitted_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A stand-in for a font: each byte half the size wide, so a double-byte character is as wide as
// the size and an ASCII one half that.
int HalfSizePerByte(std::string_view text, int points) {
    return static_cast<int>(text.size()) * points / 2;
}

constexpr int kLargest = 12;
constexpr int kSmallest = 7;

struct FitCase {
    const char* name;
    std::string text;
    int width;
    std::string fitted;
    int points;
};

TEST(FitLineTest, ALineTooWideIsDrawnSmallerAndAtTheSmallestSizeEndsInAnEllipsis) {
    const std::string prices = "192.717/192.667/192.117";  // 23 bytes: 138 wide at 12
    // Widths round down. 23 bytes are 126 wide at 11 and 80 at 7; cut at 7, 14 bytes and the two
    // of the ellipsis make 56, and one more would make 59, over 58. With 33 to fill, half a
    // character more would fit at 31, but the character is left off whole.
    const std::vector<FitCase> cases = {
        {"fits at the largest size", "EURUSD", 220, "EURUSD", 12},
        {"exactly the width fits", prices, 138, prices, 12},
        {"a pixel less takes the next size", prices, 137, prices, 11},
        {"several sizes smaller", prices, 100, prices, 8},
        {"the smallest size", prices, 80, prices, 7},
        {"too wide even then: cut and marked", prices, 58, "192.717/192.66…", 7},
        {"a double-byte character is never split", "ドル円スキャル", 33, "ドル円…", 7},
        {"room for the ellipsis alone", "192.717", 8, "…", 7},
        {"an empty line", "", 220, "", 12},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const FittedLine line = FitLine(c.text, c.width, kLargest, kSmallest, HalfSizePerByte);
        EXPECT_EQ(line.text, c.fitted);
        EXPECT_EQ(line.points, c.points);
        EXPECT_LE(HalfSizePerByte(line.text, line.points), c.width);
    }
}

TEST(FitLineTest, TheEllipsisIsOneCodePage932Character) {
    EXPECT_EQ(kLineEllipsis, "\x81\x63");
}

}  // namespace
