/*
 * Checks how SignalStore turns raw feed lines into a bounded set of records ordered by key, and
 * what the pane texts and SenderNameStore give back. Lines built by Line go in through
 * AddFeedLines, and NewestNumbers reads the result back as plain record numbers, so one
 * expectation covers order, trimming and duplicates. The cases rest on the first three fields: F0
 * is looked up among the stored numbers, F1 becomes the record's own number and F2 is the sort
 * key.
 */
#include "mt4/signal_store.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "mt4/signal_record.h"

namespace {

constexpr std::string_view kTime = "2026.01.15 09:30:05";

// A feed line whose F0 and F1 are both `number`.
std::string Line(int number, int key, std::string_view time = kTime) {
    const std::string n = std::to_string(number);
    return n + "," + n + "," + std::to_string(key) + ",EA,USDJPY,N,B,150.25,0,0,p," +
           std::string(time);
}

// The record numbers (field 0) from the newest backwards.
std::vector<int> NewestNumbers(const SignalStore& store, size_t n = kMaxSignals) {
    // The default n covers the whole store, which trims itself to kMaxSignals. std::stoi throws on
    // text without digits, so this suits only records that begin with a number.
    std::vector<int> numbers;
    for (const std::string& record : store.NewestRecords(n)) {
        numbers.push_back(std::stoi(SignalRecordField(record, kSignalNumber)));
    }
    return numbers;
}

// Both ends are included, so Range(1149, 1050) gives 100 numbers, and a from below downTo gives
// none.
std::vector<int> Range(int from, int downTo) {
    std::vector<int> numbers;
    for (int i = from; i >= downTo; --i) {
        numbers.push_back(i);
    }
    return numbers;
}

TEST(SignalStore, RecordDropsTheDuplicateNumberAndTheKeyFromTheLine) {
    struct Case {
        std::string line;
        int32_t key;
        std::string record;
    };
    // With F0 9, F1 1 and F2 300, the record keeps F1 and everything after F2. Missing fields are
    // tolerated, and the key is read from its leading digits: -7x gives -7, zz or no field gives
    // 0.
    const Case cases[] = {
        {"9,1,300,a,b,c", 300, "1,a,b,c"},
        {"9,1,300,,,", 300, "1,,,"},
        {"9,1,300,", 300, "1,"},
        {"9,1,300", 300, "1"},
        {"9,1", 0, "1"},
        {"9", 0, ""},
        {"9,1,-7x,a", -7, "1,a"},
        {"9,1,zz,a", 0, "1,a"},
    };
    for (const Case& c : cases) {
        SignalStore store;
        store.AddFeedLines({c.line});
        ASSERT_EQ(store.size(), 1u) << c.line;
        EXPECT_EQ(store.records().begin()->first, c.key) << c.line;
        EXPECT_EQ(store.records().begin()->second, c.record) << c.line;
    }
}

TEST(SignalStore, KeepsTheHundredLargestKeys) {
    std::vector<std::string> lines;
    for (int i = 0; i < 150; ++i) {
        lines.push_back(Line(1000 + i, i));
    }
    SignalStore store;
    EXPECT_TRUE(store.AddFeedLines(lines));
    EXPECT_EQ(store.size(), kMaxSignals);
    // Keys 0 to 149 went in and the 50 smallest fell out; records() ascends by key, so its first
    // key is 50 and the numbers left are 1050 to 1149.
    EXPECT_EQ(store.records().begin()->first, 50);
    EXPECT_EQ(NewestNumbers(store), Range(1149, 1050));

    // The trimmed records no longer block their numbers.
    EXPECT_TRUE(store.AddFeedLines({Line(1000, 500)}));
    EXPECT_EQ(NewestNumbers(store, 1), std::vector<int>{1000});
    EXPECT_EQ(store.size(), kMaxSignals);
}

TEST(SignalStore, EqualKeysAreAllKeptAndTheLaterArrivalIsNewer) {
    SignalStore store;
    store.AddFeedLines({Line(1, 10), Line(2, 20), Line(3, 20)});
    store.AddFeedLines({Line(4, 20)});
    EXPECT_EQ(NewestNumbers(store), (std::vector<int>{4, 3, 2, 1}));
}

TEST(SignalStore, ALineWhoseNumberIsStoredIsIgnoredWhateverItsKey) {
    struct Case {
        std::string line;
        bool added;
    };
    const Case cases[] = {
        {"7,70,999,x", false},                         // F0 repeats the stored number 7
        {"7,71,1,x", false},   {"007,71,1,x", false},  // compared by value
        {" 7,71,1,x", false},  {"70,7,999,x", true},   // only F0 is looked up
        {"8,8,5,x", true},
    };
    for (const Case& c : cases) {
        SignalStore store;
        store.AddFeedLines({Line(7, 10)});
        store.AddFeedLines({c.line});
        EXPECT_EQ(store.size(), c.added ? 2u : 1u) << c.line;
    }

    // Within one feed, and across feeds where the stored number came from another line's F1.
    SignalStore store;
    // The second line repeats 5 and is dropped. The third is stored under its F1, 9, which then
    // blocks the fourth through its F0 even though that line's own F1 is 1.
    store.AddFeedLines({Line(5, 1), Line(5, 2), "6,9,3,x", "9,1,4,x"});
    EXPECT_EQ(NewestNumbers(store), (std::vector<int>{9, 5}));

    // A number not written in its plain decimal form still blocks its own line at the next poll.
    SignalStore padded;
    for (int poll = 0; poll < 3; ++poll) {
        padded.AddFeedLines({"007,007,5,x", "8 ,8 ,6,y"});
    }
    EXPECT_EQ(padded.size(), 2u);
}

TEST(SignalStore, ReportsWhetherTheNewestRecordArrived) {
    SignalStore store;
    EXPECT_FALSE(store.AddFeedLines({}));
    EXPECT_TRUE(store.AddFeedLines({Line(1, 10)}));
    EXPECT_FALSE(store.AddFeedLines({Line(1, 10)}));  // duplicate
    EXPECT_FALSE(store.AddFeedLines({Line(2, 5)}));   // older than the newest
    EXPECT_TRUE(store.AddFeedLines({Line(3, 10)}));   // equal key, later arrival
    // The last line is older than the newest, yet the feed still reports true because record 4
    // took the top place.
    EXPECT_TRUE(store.AddFeedLines({Line(4, 20), Line(5, 1)}));
}

TEST(SignalStore, NewestRecordsStopAtNOrAtTheOldest) {
    SignalStore store;
    EXPECT_TRUE(store.NewestRecords(3).empty());
    store.AddFeedLines({Line(1, 1), Line(2, 2), Line(3, 3)});
    for (size_t n : {0u, 1u, 2u, 3u, 21u}) {
        // n = 0 gives Range(3, 4), which is empty; n = 2 gives Range(3, 2); n = 21 is capped at 3
        // and gives Range(3, 1).
        const std::vector<int> expected =
            Range(3, 3 - static_cast<int>(std::min<size_t>(n, 3)) + 1);
        EXPECT_EQ(NewestNumbers(store, n), expected) << n;
    }
}

TEST(SignalStore, PaneTextsComeFromTheNewestRecords) {
    SignalStore store;
    EXPECT_EQ(LatestSignalText(store), "");
    EXPECT_TRUE(RecentSignalLines(store).empty());

    std::vector<std::string> lines;
    for (int i = 1; i <= 8; ++i) {
        lines.push_back(Line(i, i));
    }
    lines.push_back(Line(9, 9, "2026.02.31 10:00:00"));  // no valid time, and the newest
    store.AddFeedLines(lines);

    EXPECT_EQ(LatestSignalText(store), SignalHeaderText(store.records().rbegin()->second));
    const std::vector<std::string> pane = RecentSignalLines(store);
    // Each record fills two pane lines, heading then price, newest first, so record 9 - i starts
    // at index 2 * i: with i = 1, pane[2] names #8.
    ASSERT_EQ(pane.size(), 2 * kSignalsInPane);
    EXPECT_EQ(pane[0], "-/- --:--:-- USDJPY #9-EA");
    for (size_t i = 1; i < kSignalsInPane; ++i) {
        EXPECT_EQ(pane[2 * i], "1/15 09:30:05 USDJPY #" + std::to_string(9 - i) + "-EA");
        EXPECT_EQ(pane[2 * i + 1], " ASK買 150.25");
    }
}

// A number's first name stays until Clear, and Add reports false when it kept the old one.
TEST(SenderNameStore, FirstNameOfANumberWinsAndUnknownNumbersAreEmpty) {
    SenderNameStore names;
    EXPECT_TRUE(names.Add(3, "山田"));
    EXPECT_FALSE(names.Add(3, "田中"));
    EXPECT_EQ(names.SenderName(3), "山田");
    EXPECT_EQ(names.SenderName(4), "");
    names.Clear();
    EXPECT_EQ(names.SenderName(3), "");
}

}  // namespace
