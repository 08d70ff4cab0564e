/*
 * Checks how feed lines become stored messages and then a page of HTML. Lines of the form id,
 * sender, key, text go into a MessageStore, which skips ids it already holds and keeps the entries
 * with the largest keys. BuildMessagePage then reads the store from the newest key down and looks
 * up each sender in a SenderNameStore.
 */
#include "mt4/message_feed.h"

#include <gtest/gtest.h>

namespace {

std::string Message(int id, int sender, int key, std::string_view text) {
    return std::to_string(id) + "," + std::to_string(sender) + "," + std::to_string(key) + "," +
           std::string(text);
}

// The keys from the newest down.
std::vector<int32_t> KeysNewestFirst(const MessageStore& store) {
    std::vector<int32_t> keys;
    // The store is ordered by rising key, so walking it backwards gives the newest first.
    for (auto it = store.lines().rbegin(); it != store.lines().rend(); ++it) {
        keys.push_back(it->first);
    }
    return keys;
}

TEST(MessageFeed, AKnownIdIsNeverUpdated) {
    struct Case {
        std::string line;
        bool added;
    };
    const Case cases[] = {
        {"5,1,99,changed text", false}, {"005,1,99,x", false},  // ids compare by value
        {"5x,1,99,x", false},           {"6,1,99,x", true},    {"50,1,99,x", true},
    };
    for (const Case& c : cases) {
        MessageStore store;
        store.AddFeedLines({Message(5, 1, 10, "first text")});
        store.AddFeedLines({c.line});
        // Ids are read as numbers: "005" and "5x" both read as 5 and are refused, while 6 and 50
        // are new.
        EXPECT_EQ(store.size(), c.added ? 2u : 1u) << c.line;
        EXPECT_EQ(store.lines().begin()->second, Message(5, 1, 10, "first text")) << c.line;
    }

    // An id not written in its plain decimal form still matches itself at the next poll.
    MessageStore store;
    for (int poll = 0; poll < 3; ++poll) {
        store.AddFeedLines({"007,1,10,x", " 8,1,11,y"});
    }
    EXPECT_EQ(store.size(), 2u);
}

TEST(MessageFeed, KeepsTheHundredLargestKeysWithEqualKeysAllKept) {
    std::vector<std::string> lines;
    for (int i = 0; i < 101; ++i) {
        // Ids 0 to 100 get keys 1000 down to 900. Key 900 is the one too many, which leaves 901 as
        // the smallest.
        lines.push_back(Message(i, 1, 1000 - i, "m"));  // the last line has the smallest key
    }
    MessageStore store;
    store.AddFeedLines(lines);
    EXPECT_EQ(store.size(), kMaxMessages);
    EXPECT_EQ(store.lines().begin()->first, 901);

    // The dropped id is free again; two equal keys stay side by side.
    store.AddFeedLines({Message(100, 1, 2000, "back"), Message(200, 1, 2000, "twin")});
    EXPECT_EQ(store.size(), kMaxMessages);
    const std::vector<int32_t> keys = KeysNewestFirst(store);
    EXPECT_EQ(keys[0], 2000);
    EXPECT_EQ(keys[1], 2000);
    // The two new messages push out keys 901 and 902.
    EXPECT_EQ(store.lines().begin()->first, 903);
}

TEST(MessageFeed, PageShowsTheTenNewestWithTheirSenders) {
    SenderNameStore senders;
    senders.Add(1, "山田");
    senders.Add(2, "田中");

    MessageStore store;
    EXPECT_EQ(BuildMessagePage(store, senders), "");

    // Sorted by key this gives 30, 25, 20, 10. A text ends at its next comma, a line without a
    // text shows an empty one, and the unknown sender 9 gets an empty name.
    store.AddFeedLines({Message(1, 1, 10, "<b>買い</b>,not shown"), Message(2, 2, 30, "売り"),
                        Message(3, 9, 20, "誰か"), "4,2,25"});
    EXPECT_EQ(BuildMessagePage(store, senders),
              "　田中：売り<br>\n<br>\n"
              "　田中：<br>\n<br>\n"
              "　：誰か<br>\n<br>\n"
              "　山田：<b>買い</b><br>\n<br>\n");

    std::vector<std::string> lines;
    for (int i = 0; i < 12; ++i) {
        lines.push_back(Message(100 + i, 1, 100 + i, std::to_string(i)));
    }
    store.AddFeedLines(lines);
    std::string expected;
    // Of the keys 100 to 111 the page takes 111 down to 102, whose texts are 11 down to 2.
    for (int i = 11; i >= 2; --i) {
        expected += "　山田：" + std::to_string(i) + "<br>\n<br>\n";
    }
    EXPECT_EQ(BuildMessagePage(store, senders), expected);
}

}  // namespace
