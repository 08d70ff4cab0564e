/*
 * Checks how one news item is read from a feed line, written as a line of the store file and read
 * back. ReadFeedLine cuts its input at <<>>, may refuse a line and derives the three flags from
 * the end of the text. AppendFileLine and ReadFileLine work with fields ended by \a and with
 * hexadecimal numbers, and malformed input there gives zeros or empty texts. The tables pair one
 * input with the fields expected from it, and each row starts from a fresh item, so nothing
 * carries over.
 */
#include "news/news_item.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The line's order is id, title, text, a field that no expectation covers, then the time:
// "7<<>>T<<>>B<<>><<>>100<<>>" gives id 7 and time 100.
struct FeedLineCase {
    const char* name;
    std::string line;
    int32_t id;
    int64_t time;
    std::string title;
    std::string text;
    // A text ending in XCF changes all three flags at once: the marker is cut off, unread becomes
    // false, and announced and video become true. The other rows expect unread alone.
    bool unread;
    bool announced;
    bool video;
};

TEST(NewsItemTest, ReadsFeedLines) {
    // Numbers are read up to the first character that does not belong to them, so "42abc" gives 42
    // and "zz" gives 0.
    const std::vector<FeedLineCase> cases = {
        {"plain", "12<<>>円が急伸<<>><b>本文</b><<>>x<<>>1765800000<<>>", 12, 1765800000,
         "円が急伸", "<b>本文</b>", true, false, false},
        {"carriage return after the fifth separator", "7<<>>T<<>>B<<>><<>>100<<>>\r", 7, 100, "T",
         "B", true, false, false},
        {"video marker", "3<<>>動画<<>><iframe src=x>XCF<<>><<>>5<<>>", 3, 5, "動画",
         "<iframe src=x>", false, true, true},
        {"marker in the middle stays text", "3<<>>t<<>>XCF!<<>><<>>5<<>>", 3, 5, "t", "XCF!", true,
         false, false},
        // "ス" is 0x83 0x58: its trail byte is an "X", but the text does not end in the marker.
        {"trail byte looking like the marker", "3<<>>t<<>>スCF<<>><<>>5<<>>", 3, 5, "t", "スCF",
         true, false, false},
        {"only the marker", "3<<>>t<<>>XCF<<>><<>>5<<>>", 3, 5, "t", "", false, true, true},
        {"leading digits of the id", "42abc<<>>t<<>>b<<>><<>>9x<<>>", 42, 9, "t", "b", true, false,
         false},
        {"no digits", "abc<<>>t<<>>b<<>><<>>zz<<>>", 0, 0, "t", "b", true, false, false},
        {"negative time", "1<<>>t<<>>b<<>><<>>-86400<<>>", 1, -86400, "t", "b", true, false, false},
        // The field cut keeps its output when a separator is missing: the text repeats the
        // title, and the time reads the title as a number.
        {"two separators", "5<<>>77<<>>body", 5, 77, "77", "77", true, false, false},
        {"one separator", "5<<>>body", 5, 5, "5", "5", true, false, false},
        // The store file's field end and line breaks would split the stored record.
        {"field and line ends in the texts", "9<<>>T\a00000009<<>>a\rb\nc\a<<>><<>>5<<>>", 9, 5,
         "T 00000009", "a b c ", true, false, false},
    };
    for (const FeedLineCase& c : cases) {
        SCOPED_TRACE(c.name);
        iaNews item;
        ASSERT_TRUE(item.ReadFeedLine(c.line));
        EXPECT_EQ(item.id, c.id);
        EXPECT_EQ(item.time, c.time);
        EXPECT_EQ(item.title, c.title);
        EXPECT_EQ(item.text, c.text);
        EXPECT_EQ(item.unread, c.unread);
        EXPECT_EQ(item.announced, c.announced);
        EXPECT_EQ(item.video, c.video);
        EXPECT_FALSE(item.present);
    }
}

// One separator is enough for a line to be accepted, as the table above shows. With none, even
// "42" is refused, although its digits could serve as an id.
TEST(NewsItemTest, ALineWithoutAnySeparatorIsNoItem) {
    for (const std::string line : {"<html><body>Internal error</body></html>", "42", " "}) {
        SCOPED_TRACE(line);
        iaNews item;
        // The preset title shows that a refused line leaves the item's old title in place.
        item.title = "untouched";
        EXPECT_FALSE(item.ReadFeedLine(line));
        EXPECT_EQ(item.title, "untouched");
    }
}

// The id -2 is written as its 32-bit two's complement, FFFFFFFE, and must come back negative. The
// time 1765800000 is 693FF840 in hexadecimal.
TEST(NewsItemTest, FileLinesRoundTrip) {
    iaNews item;
    item.id = -2;
    item.time = 1765800000;
    item.title = "お知らせ";
    item.text = "<a href=\"x\">本文</a>";
    // The eight values cover each combination of the flags: 1 is unread, 2 announced, 4 video. So
    // 5 is an unread video and ends the line as 00000005.
    for (int flags = 0; flags < 8; ++flags) {
        SCOPED_TRACE(flags);
        item.unread = flags & 1;
        item.announced = flags & 2;
        item.video = flags & 4;
        // present is set before writing, yet it adds no bit to the expected flags and reads back
        // as false: it is not part of the stored record.
        item.present = true;
        std::string line;
        item.AppendFileLine(line);
        char expectedFlags[16];
        std::snprintf(expectedFlags, sizeof expectedFlags, "%08X\a", flags);
        EXPECT_EQ(line, std::string("FFFFFFFE\a693FF840\aお知らせ\a<a href=\"x\">本文</a>\a") +
                            expectedFlags);

        iaNews read;
        read.ReadFileLine(line);
        EXPECT_EQ(read.id, -2);
        EXPECT_EQ(read.time, 1765800000);
        EXPECT_EQ(read.title, item.title);
        EXPECT_EQ(read.text, item.text);
        EXPECT_EQ(read.unread, item.unread);
        EXPECT_EQ(read.announced, item.announced);
        EXPECT_EQ(read.video, item.video);
        EXPECT_FALSE(read.present);
    }
}

// announced and video have no column because every row expects them to be false.
struct FileLineCase {
    const char* name;
    std::string line;
    int32_t id;
    int64_t time;
    std::string title;
    std::string text;
    bool unread;
};

// A field counts once its \a is found: 00000001 without one leaves unread false, with one it sets
// it. "zz" and "-1" both read as 0, and a time of ffffffff gives 4294967295 rather than -1.
TEST(NewsItemTest, ShortOrMalformedFileLinesReadAsEmptyOrZero) {
    const std::vector<FileLineCase> cases = {
        {"four fields", "0000000A\a00000010\aT\aB\a", 10, 16, "T", "B", false},
        {"flags without their end", "0000000A\a00000010\aT\aB\a00000001", 10, 16, "T", "B", false},
        {"two fields", "0000000A\a00000010\a", 10, 16, "", "", false},
        {"no field end at all", "0000000A", 0, 0, "", "", false},
        {"not hexadecimal", "zz\a-1\aT\aB\aq\a", 0, 0, "T", "B", false},
        {"lower case", "0000000a\affffffff\aT\aB\a00000001\a", 10, 0xFFFFFFFFLL, "T", "B", true},
    };
    for (const FileLineCase& c : cases) {
        SCOPED_TRACE(c.name);
        iaNews item;
        item.ReadFileLine(c.line);
        EXPECT_EQ(item.id, c.id);
        EXPECT_EQ(item.time, c.time);
        EXPECT_EQ(item.title, c.title);
        EXPECT_EQ(item.text, c.text);
        EXPECT_EQ(item.unread, c.unread);
        EXPECT_FALSE(item.announced);
        EXPECT_FALSE(item.video);
    }
}

}  // namespace
