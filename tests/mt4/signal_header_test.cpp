/*
 * Checks that a signal's header text splits into three lines plus a closing digit and mark, and
 * that the digit selects the mark's colour. Missing parts come back empty, with kind 0.
 */
#include "mt4/signal_header.h"

#include <gtest/gtest.h>

namespace {

TEST(SignalHeader, ThreeLinesAndTheMarkOfItsKind) {
    // The fourth line starts with one character for the kind, and the rest is the mark: "2◆" gives
    // kind 2 and "◆". A digit with no colour of its own, such as 7, is still passed on.
    const struct {
        const char* text;
        std::array<const char*, 3> lines;
        const char* mark;
        int kind;
    } cases[] = {
        {"12/15 21:00\n　　CLOSE(決済)\nEURUSD 1.0850\n2◆",
         {"12/15 21:00", "　　CLOSE(決済)", "EURUSD 1.0850"},
         "◆",
         2},
        {"a\nb\nc\n0▲", {"a", "b", "c"}, "▲", 0},
        {"a\nb\nc\nx■", {"a", "b", "c"}, "■", 0},  // not a digit: the first kind
        {"a\nb\nc\n7■", {"a", "b", "c"}, "■", 7},
        {"a\nb", {"a", "b", ""}, "", 0},
        {"", {"", "", ""}, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const SignalHeader header = ParseSignalHeader(c.text);
        for (int line = 0; line < 3; ++line) {
            EXPECT_EQ(header.lines[line], c.lines[line]) << line;
        }
        EXPECT_EQ(header.mark, c.mark);
        EXPECT_EQ(header.markKind, c.kind);
    }
}

TEST(SignalHeader, MarkColoursByKind) {
    EXPECT_EQ(SignalMarkColour(0), 0x008080FFu);
    EXPECT_EQ(SignalMarkColour(1), 0x00FF8080u);
    EXPECT_EQ(SignalMarkColour(2), 0x0080FF80u);
    // A kind past the three coloured ones gives 0, which is black.
    EXPECT_EQ(SignalMarkColour(3), 0u);
}

}  // namespace
