/*
 * Checks the way from a fetched HTTP result to usable lines and sender names. FeedLines cuts off
 * the headers and splits the rest, IsPollFeed decides whether a body is a feed at all, and
 * FetchFeedLines gives lines or nothing. UpdateSenderNames then rebuilds the name store and the
 * list of sender numbers from such lines.
 */
#include "mt4/signal_feed.h"

#include <gtest/gtest.h>

#include "support/feed_server.h"

namespace {

TEST(SignalFeed, LinesAfterTheHeadersWithoutCarriageReturnsOrEmptyLines) {
    struct Case {
        std::string_view result;
        std::vector<std::string> lines;
    };
    // In the second case no CR LF CR LF ends any headers, so the text counts from its start.
    // Carriage returns are dropped at the end of a line but kept elsewhere, and "lost" goes
    // because no line feed ends it.
    const Case cases[] = {
        {"HTTP/1.0 200 OK\r\nX: 1\r\n\r\na,b\r\nc,d\n", {"a,b", "c,d"}},
        {"a\r\r\n\n\r\n\r\rb\nlost", {"a", "\r\rb"}},
        {"no line end", {}},
        {"", {}},
        {"x\r\n\r\ny\r\n\r\nz\n", {"y", "z"}},  // only the first blank line ends the headers
        {"a\rb\n", {"a\rb"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FeedLines(c.result), c.lines) << c.result;
    }
}

TEST(SignalFeed, FetchedLinesOrNoneWhenTheFetchFails) {
    FeedServer server;
    const FeedSource source{server, kFeedBase, "iaweb0.dat"};
    // The server has nothing to serve yet, so the fetch fails; the request still shows that the
    // address is the base followed by the file name.
    EXPECT_EQ(FetchFeedLines(source, "zrnhnd_data.dat"), std::nullopt);
    EXPECT_EQ(server.requests,
              std::vector<std::string>{std::string(kFeedBase) + "zrnhnd_data.dat"});

    server.Serve("zrnhnd_data.dat", "HTTP/1.0 200 OK\r\n\r\n1,1,10,a\r\n2,2,20,b\r\n");
    EXPECT_EQ(FetchFeedLines(source, "zrnhnd_data.dat"),
              (std::vector<std::string>{"1,1,10,a", "2,2,20,b"}));
}

TEST(SignalFeed, ABodyThatIsNoFeedIsAFailedFetch) {
    struct Case {
        const char* name;
        std::string_view body;
        bool feed;
    };
    // A feed must end with a line feed and have at least one line starting with a number and a
    // comma. The portal page does contain "1,2,3", but not at the start of a line.
    const Case cases[] = {
        {"whole lines", "1,1,10,a\r\n", true},
        {"a number and blanks before the comma", " +7 ,x\n", true},
        {"one line of the form among others", "header\r\n\r\n2,b\r\n", true},
        {"cut inside its last line", "1,1,10,a\r\n2,2,20,b\r\n3,3,30,c", false},
        {"portal page", "<!DOCTYPE html><html><body>1,2,3</body></html>\n", false},
        {"text without a numbered line", "Service unavailable, try later\r\n", false},
        {"a number without a comma", "12\r\n", false},
        {"empty", "", false},
        {"blank lines", "\r\n\r\n", false},
    };
    for (const Case& c : cases) {
        const std::string result = "HTTP/1.0 200 OK\r\n\r\n" + std::string(c.body);
        EXPECT_EQ(IsPollFeed(result), c.feed) << c.name;
        FeedServer server;
        server.Serve("zrnhnd_trader.dat", result);
        // The fetch has to agree with IsPollFeed: a refused body gives no value, not an empty
        // list.
        EXPECT_EQ(
            FetchFeedLines({server, kFeedBase, "iaweb0.dat"}, "zrnhnd_trader.dat").has_value(),
            c.feed)
            << c.name;
    }
}

TEST(SignalFeed, SenderNamesAreRebuiltAndTheirNumbersWrittenToSignalId) {
    SenderNameStore names;
    names.Add(99, "古い名前");
    std::array<int, kSignalSenderCount> signalId;
    // A value that no line below produces, so untouched entries can be recognised.
    signalId.fill(-1);

    // The first name for a number wins, so 12 keeps its first one. A line without a comma gives an
    // empty name, and " 30x" reads as 30.
    UpdateSenderNames(
        FeedLines("HTTP/1.0 200 OK\r\n\r\n12,山田,extra\r\n\r\n12,田中\n7\n 30x,佐藤\n"), names,
        signalId);
    EXPECT_EQ(names.size(), 3u);
    EXPECT_EQ(names.SenderName(12), "山田");
    EXPECT_EQ(names.SenderName(7), "");
    EXPECT_EQ(names.SenderName(30), "佐藤");
    EXPECT_EQ(names.SenderName(99), "");
    EXPECT_EQ(signalId[0], 12);
    // A repeated number adds no name but still takes its own place in the list.
    EXPECT_EQ(signalId[1], 12);
    EXPECT_EQ(signalId[2], 7);
    EXPECT_EQ(signalId[3], 30);
    EXPECT_EQ(signalId[4], -1);  // entries after the last line keep their values
    EXPECT_EQ(signalId[98], -1);

    // Lines after the 99th name senders but are not written to the list.
    std::string many;
    for (int i = 0; i < 120; ++i) {
        many += std::to_string(1000 + i) + ",n\n";
    }
    UpdateSenderNames(FeedLines(many), names, signalId);
    EXPECT_EQ(names.size(), 120u);
    EXPECT_EQ(signalId[0], 1000);
    // Index 98 is the last place and holds the 99th line, 1000 + 98.
    EXPECT_EQ(signalId[98], 1098);
}

}  // namespace
