/*
 * Checks the string helpers: cutting and picking fields, replacing, trimming, shortening to a
 * width, changing case and converting UTF-16 to UTF-8. Many work on Shift_JIS text, where the
 * second byte of a character can equal an ASCII letter, a backslash or a bar, so a search has to
 * step by whole characters. The Japanese literals must therefore be compiled to Shift_JIS bytes;
 * in UTF-8 the expected widths and second bytes would no longer hold.
 */
#include "common/text.h"

#include <gtest/gtest.h>

namespace {

// The separator itself is dropped: it ends up neither in the field nor in the remaining text.
TEST(Cut, TakesTextBeforeSeparatorAndKeepsTheRest) {
    std::string line = "abc##def##";
    std::string field = "old";
    EXPECT_TRUE(text::Cut(line, field, "##"));
    EXPECT_EQ(field, "abc");
    EXPECT_EQ(line, "def##");
}

TEST(Cut, MissingSeparatorLeavesOutputAndTextUnchanged) {
    std::string line = "no separator";
    std::string field = "previous";
    EXPECT_FALSE(text::Cut(line, field, "##"));
    EXPECT_EQ(field, "previous");
    EXPECT_EQ(line, "no separator");
}

// Fields count from 0, and there is one more field than separators. So "a,b," has an empty field 2
// and "" has an empty field 0, both found, while a missing field returns false and leaves the "x"
// in place.
TEST(Field, PicksFieldsAndRefusesMissingOnes) {
    struct Case {
        const char* text;
        int n;
        bool found;
        const char* expected;
    };
    const Case cases[] = {
        {"a,b,c", 0, true, "a"},  {"a,b,c", 1, true, "b"}, {"a,b,c", 2, true, "c"},
        {"a,b,c", 3, false, "x"}, {"a,,c", 1, true, ""},   {"", 0, true, ""},
        {"a,b,", 2, true, ""},    {"only", 1, false, "x"},
    };
    for (const Case& c : cases) {
        std::string out = "x";
        EXPECT_EQ(text::Field(c.text, ",", c.n, out), c.found) << c.text << " #" << c.n;
        EXPECT_EQ(out, c.expected) << c.text << " #" << c.n;
    }
}

TEST(ReplaceAll, ReplacesEveryOccurrenceAndGoesOnAfterTheInsertedText) {
    std::string s = "a<br>b<br>";
    EXPECT_EQ(text::ReplaceAll(s, "<br>", " "), 2);
    EXPECT_EQ(s, "a b ");

    std::string grows = "xx";
    EXPECT_EQ(text::ReplaceAll(grows, "x", "xx"), 2);  // no endless loop on the inserted text
    EXPECT_EQ(grows, "xxxx");
}

TEST(ReplaceAll, SkipsMatchOnTheSecondByteOfADoubleByteCharacter) {
    // 0x95 0x5C is one character whose second byte is a backslash.
    std::string s = "\x95\x5C\x5C";
    EXPECT_EQ(text::ReplaceAll(s, "\\", "/"), 1);
    EXPECT_EQ(s, "\x95\x5C/");

    // "ー" (0x81 0x5B) followed by "[": only the real "[" is replaced.
    std::string bracket = "\x81\x5B[";
    EXPECT_EQ(text::ReplaceAll(bracket, "[", "("), 1);
    EXPECT_EQ(bracket, "\x81\x5B(");
}

// After a match the count goes on behind it, so "aaaa" holds "aa" at 0 and 2 but not at 1. An
// empty search text counts as 0.
TEST(Count, CountsNonOverlappingOccurrences) {
    EXPECT_EQ(text::Count("a##b##c", "##"), 2);
    EXPECT_EQ(text::Count("aaaa", "aa"), 2);
    EXPECT_EQ(text::Count("abc", "x"), 0);
    EXPECT_EQ(text::Count("abc", ""), 0);
}

TEST(Remove, RemovesEveryOccurrence) {
    std::string s = "1,234,567";
    text::Remove(s, ",");
    EXPECT_EQ(s, "1234567");
}

TEST(Trim, RemovesBlanksAtEitherEnd) {
    std::string both = " \t x y \r\n";
    text::Trim(both);
    EXPECT_EQ(both, "x y");
    std::string left = "  x ";
    text::TrimLeft(left);
    EXPECT_EQ(left, "x ");
    std::string right = "  x ";
    text::TrimRight(right);
    EXPECT_EQ(right, "  x");
    std::string blank = " \r\n";
    text::Trim(blank);
    EXPECT_EQ(blank, "");
}

// The separator stays at the end of the result. A text without one is left whole, not emptied.
TEST(KeepUpToLast, KeepsTheFolderOfAPath) {
    std::string path = "C:\\Program Files\\Ticklark\\Ticklark.exe";
    text::KeepUpToLast(path, '\\');
    EXPECT_EQ(path, "C:\\Program Files\\Ticklark\\");
    std::string bare = "Ticklark.exe";
    text::KeepUpToLast(bare, '\\');
    EXPECT_EQ(bare, "Ticklark.exe");
}

// Lengths beyond the end of the text are cut back to it. Inserting at 5 into the three bytes "abc"
// first adds two spaces, so that the "!" lands at position 5.
TEST(ByteHelpers, DropInsertLeftRight) {
    std::string s = "SS1234";
    text::DropFirst(s, 2);
    EXPECT_EQ(s, "1234");
    text::DropFirst(s, 10);
    EXPECT_EQ(s, "");

    std::string t = "ac";
    text::InsertAt(t, 1, "b");
    EXPECT_EQ(t, "abc");
    text::InsertAt(t, 5, "!");
    EXPECT_EQ(t, "abc  !");  // growing pads with spaces

    EXPECT_EQ(text::Left("abcdef", 2), "ab");
    EXPECT_EQ(text::Left("ab", 5), "ab");
    EXPECT_EQ(text::Right("abcdef", 2), "ef");
    EXPECT_EQ(text::Right("ab", 5), "ab");
}

// The values are the ends of the two lead ranges, 0x81 to 0x9F and 0xE0 to 0xFC, and bytes just
// outside them. The single-byte katakana lie in the gap between.
TEST(IsLeadByte, KnowsTheShiftJisLeadRanges) {
    for (int byte : {0x81, 0x9F, 0xE0, 0xFC}) {
        EXPECT_TRUE(text::IsLeadByte(static_cast<unsigned char>(byte))) << byte;
    }
    for (int byte : {0x41, 0x80, 0xA0, 0xDF, 0xFD}) {
        EXPECT_FALSE(text::IsLeadByte(static_cast<unsigned char>(byte))) << byte;
    }
}

// 0x58 is both the second byte of "ス" and the letter "X", so a byte alone does not tell whether a
// character begins there. The end of the text, position 5, counts as a beginning.
TEST(BeginsCharacter, WalksFromTheStart) {
    const std::string text = "\x83\x58X\x93\xFA";  // "ス", "X", "日"
    struct Case {
        size_t position;
        bool begins;
    };
    const Case cases[] = {{0, true}, {1, false}, {2, true}, {3, true}, {4, false}, {5, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(text::BeginsCharacter(text, c.position), c.begins) << c.position;
    }
}

// A width of 10 per byte, as a fixed-pitch font would give.
int ByteWidth(std::string_view text) {
    return static_cast<int>(text.size()) * 10;
}

TEST(FindCharacter, SkipsTheSecondByteOfADoubleByteCharacter) {
    const std::string text = "C:\\\x83\x7C|D:\\\x95\x5C";  // "ポ" 0x83 0x7C, "表" 0x95 0x5C
    EXPECT_EQ(text::FindCharacter(text, '|'), 5u);
    EXPECT_EQ(text::FindCharacter(text, '|', 6), std::string::npos);
    // The search from 3 passes the 0x7C at 4 and finds the backslash at 8. The 0x5C at 10 belongs
    // to "表", which is why the text does not count as ending in a backslash.
    EXPECT_EQ(text::FindCharacter(text, '\\', 3), 8u);
    EXPECT_FALSE(text::EndsWithBackslash(text));
    EXPECT_EQ(text::WithTrailingBackslash(text), text + "\\");
    EXPECT_EQ(text::WithTrailingBackslash("C:\\"), "C:\\");
    EXPECT_EQ(text::WithTrailingBackslash(""), "\\");
}

// A text fits only if its width is below the available one. "Aスポット" at 80 keeps three bytes and
// the dots, 60 wide; adding "ポ" would make exactly 80. The mark is returned even where it does not
// fit itself, as with the empty text at width 0.
TEST(ShortenToWidth, CutsWholeCharactersAndMarksTheCut) {
    struct Case {
        std::string text;
        int available;
        std::string expected;
    } cases[] = {
        {"CPI", 40, "CPI"},       // fits (30 < 40)
        {"CPI y/y", 50, "C..."},  // "CP..." is 50: not below 50
        {"Nonfarm Payrolls", 100, "Nonfar..."},
        {"雇用統計", 71, "雇用..."},  // 8 bytes do not fit; 4 and the dots do
        {"Aスポット", 80, "Aス..."},  // "ス" ends in 0x58, which is "X"
        {"ABCDE...", 60, "AB..."},    // its own trailing dots are not kept as a character
        {"ABCDE...", 90, "ABCDE..."},
        {"雇用", 30, "..."},  // nothing fits but the mark
        {"", 0, "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(text::ShortenToWidth(c.text, c.available, ByteWidth), c.expected);
    }
}

TEST(LowerCased, LowersSingleByteLettersOnly) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Program Files\\A.WAV", "c:\\program files\\a.wav"},
        // "ア" ends in the byte of "A"; lowered, it would become another character.
        {"アA", "アa"},
        {"ソZ表", "ソz表"},    // trail bytes 0x5C
        {"ＡＢｃ", "ＡＢｃ"},  // full-width letters are characters of their own
        {"", ""},
    };
    for (const auto& [text, lower] : cases) {
        EXPECT_EQ(text::LowerCased(text), lower) << text;
    }
}

TEST(IsHttpsUrl, NamesTheSecureSchemeInAnyCase) {
    const std::pair<const char*, bool> cases[] = {
        {"https://data.example/sv_ticklark/websys/", true},
        {"HTTPS://data.example/", true},
        {"HtTpS://x", true},
        {"http://data.example/", false},
        {"https:/data.example/", false},
        {"https", false},
        {" https://data.example/", false},
        {"", false},
    };
    for (const auto& [url, secure] : cases) {
        EXPECT_EQ(text::IsHttpsUrl(url), secure) << url;
    }
}

// In "スX" the last character is one byte, in "Aス" two. Dropping a fixed single byte would leave a
// lone lead byte behind.
TEST(DropLastCharacter, TakesBothBytesOfADoubleByteCharacter) {
    std::string text = "Aス";
    text::DropLastCharacter(text);
    EXPECT_EQ(text, "A");
    text = "スX";
    text::DropLastCharacter(text);
    EXPECT_EQ(text, "ス");
    text.clear();
    text::DropLastCharacter(text);
    EXPECT_EQ(text, "");
}

TEST(Utf16ToUtf8, EncodesEveryLengthAndMendsLoneSurrogates) {
    // A u8 literal consists of char8_t, which std::string does not take directly, so the bytes are
    // copied over.
    const auto utf8 = [](std::u8string_view text) { return std::string(text.begin(), text.end()); };
    // The four characters take one, two, three and four bytes in UTF-8; the last one is a
    // surrogate pair in the input.
    EXPECT_EQ(text::Utf16ToUtf8(u"A\u00E9\u8868\U0001F4C8"), utf8(u8"A\u00E9\u8868\U0001F4C8"));
    // Each lone surrogate becomes U+FFFD, and the "b" after the high one must survive, not be
    // taken as its second half.
    EXPECT_EQ(text::Utf16ToUtf8(std::u16string{u'a', 0xD83D, u'b', 0xDCC8}),
              utf8(u8"a\uFFFDb\uFFFD"));
    // A high surrogate at the very end has no unit after it to look at.
    EXPECT_EQ(text::Utf16ToUtf8(std::u16string(1, 0xD83D)), utf8(u8"\uFFFD"));
    EXPECT_EQ(text::Utf16ToUtf8(u""), "");
}

}  // namespace
