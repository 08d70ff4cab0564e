#include "common/compact_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

namespace {

using namespace std::string_literals;

// Texts on both sides of the inside limit, with the bytes records hold: code page 932 lead
// bytes, a NUL inside, the field separator.
const std::string kTexts[] = {
    ""s,
    "5"s,
    "0.2%"s,
    "-1.25%"s,                               // six bytes: the longest inside
    "-12.25%"s,                              // seven: the shortest outside
    "\x95\x9f\x8d\x91"s,                     // bytes with the top bit set, inside
    "a\0b"s,                                 // a NUL inside, inside
    "\x95\x9f\x8d\x91\x95\x9f\x8d\x91\0x"s,  // and outside
    "\xff\xff\xff\xff\xff\xff"s,             // every bit of the inside bytes set
    std::string(300, '\x82'),
};

TEST(CompactText, KeepsEveryTextWholeAndEndsItWithNul) {
    for (const std::string& text : kTexts) {
        const CompactText compact(text);
        EXPECT_EQ(compact.view(), text) << text;
        EXPECT_EQ(compact.size(), text.size()) << text;
        EXPECT_EQ(compact.empty(), text.empty()) << text;
        EXPECT_EQ(compact.c_str()[text.size()], '\0') << text;
        EXPECT_EQ(compact.str(), text) << text;
    }
}

TEST(CompactText, CopiesAndMovesAreTextsOfTheirOwn) {
    for (const std::string& text : kTexts) {
        CompactText original(text);
        CompactText copy(original);
        original = "changed after the copy";
        EXPECT_EQ(copy, text);

        CompactText assigned;
        assigned = copy;
        copy = "";
        EXPECT_EQ(assigned, text);

        CompactText moved(std::move(assigned));
        EXPECT_EQ(moved, text);
        EXPECT_TRUE(assigned.empty());  // what a move leaves

        CompactText target("something long enough to live outside");
        target = std::move(moved);
        EXPECT_EQ(target, text);
    }
}

TEST(CompactText, TakesAPartOfItself) {
    for (const std::string& text : kTexts) {
        if (text.size() < 2) {
            continue;
        }
        CompactText compact(text);
        compact = compact.view().substr(1);
        EXPECT_EQ(compact, text.substr(1));
        const CompactText& same = compact;
        compact = same;
        EXPECT_EQ(compact, text.substr(1));
    }
}

TEST(CompactText, ComparesAndJoinsByItsBytes) {
    EXPECT_EQ(CompactText("-1.25%"), CompactText(std::string("-1.25%")));
    EXPECT_NE(CompactText("-1.25%"), CompactText("-1.25"));
    EXPECT_NE(CompactText("-12.25%"), CompactText("-12.25"));
    EXPECT_NE(CompactText("a\0b"s), CompactText("a"));
    EXPECT_EQ(CompactText(), "");
    EXPECT_EQ("(" + CompactText("0.2%") + ")", "(0.2%)");
    EXPECT_EQ(CompactText("-12.25%") + " up", "-12.25% up");
}

}  // namespace
