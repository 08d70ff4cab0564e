/*
 * Checks the two tests a feed's body goes through, with tables of short bodies: whether it opens
 * as a web page, and whether it can hold a feed, which takes whole lines and no web page.
 */
#include "net/feed_body.h"

#include <gtest/gtest.h>

namespace {

TEST(FeedBody, AWebPageIsABodyThatOpensWithMarkup) {
    struct Case {
        std::string_view body;
        bool webPage;
    };
    // A byte order mark or blanks before the markup do not hide it, and letter case does not
    // matter. Only the opening counts: markup further on, as in a style line followed by <html>,
    // leaves the body a feed.
    const Case cases[] = {
        {"<!DOCTYPE html><html><body>ログイン</body></html>", true},
        {"<html>\n<head>", true},
        {"<HTML><HEAD><META HTTP-EQUIV=\"refresh\" CONTENT=\"0;URL=/login\">", true},
        {"<?xml version=\"1.0\"?>\n<!DOCTYPE html PUBLIC>", true},
        {"<!-- portal -->\n<html>", true},
        {"\xEF\xBB\xBF<!doctype html>", true},
        {" \r\n\t<head><title>x</title>", true},
        // Feeds open with text, numbers or a date; "<" alone opens no tag.
        {"ZRNEWS 1.0\n1<<>>a<<>>", false},
        {"<<>>header\n", false},
        {"< 5\n", false},
        {"<", false},
        {"101,name,style\r\n<html>\r\n", false},
        {"2025/12/16##9:00##7##<b>x</b>##0\r\n", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsWebPage(c.body), c.webPage) << c.body;
    }
}

TEST(FeedBody, OnlyWholeLinesThatAreNoWebPageCanHoldAFeed) {
    struct Case {
        std::string_view body;
        bool canHold;
    };
    // The last line must end in LF. A body that stops after CR is still cut, and an empty one has
    // no line at all.
    const Case cases[] = {
        {"101,a\r\n", true},          {"head\n", true},
        {"101,a\r\n102,b", false},  // cut inside its last line
        {"101,a\r", false},           {"", false},
        {"<html>\n</html>\n", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HasWholeFeedLines(c.body), c.canHold) << c.body;
    }
}

}  // namespace
