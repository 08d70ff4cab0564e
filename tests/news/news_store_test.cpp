/*
 * Puts feed texts and hand-made items into news stores and checks three views of the result: the
 * items in memory, the bytes in the file, and what a new store reads back from that file.
 * IdsInOrder() boils a store down to its ids from oldest to newest. Both stores of the fixture
 * write to the same path, so a reload shows what was saved last. A merge saves by itself, whereas
 * Insert needs a Save before the file changes.
 */
#include "news/news_store.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/files.h"
#include "common/os.h"
#include "news_test_support.h"
#include "support/temp_folder.h"

namespace {

using Ids = std::vector<int32_t>;

constexpr int64_t kTime = 1765800000;  // 2025-12-15 12:00 UTC

class NewsStoreTest : public ::testing::Test {
  protected:
    // What a restart does: a fresh store read from the file.
    NewsStore Reloaded(uint8_t kind) const {
        NewsStore reloaded(kind);
        reloaded.Load(path);
        return reloaded;
    }

    // Must stay above path: members are initialised in the order of declaration, and path asks
    // folder for its name.
    TempFolder folder;
    std::string path = folder.File("store.dat");
    NewsStore news{kNewsStoreKind};
    NewsStore notices{kNoticeStoreKind};
};

TEST_F(NewsStoreTest, KindSelectsTheFileName) {
    EXPECT_EQ(news.FileName(), "iasnews.dat");
    EXPECT_EQ(notices.FileName(), "ianews.dat");
}

struct FeedCase {
    const char* name;
    std::string feed;
    Ids ids;
};

TEST_F(NewsStoreTest, ReadsTheItemLinesOfAFeed) {
    // Five fields, each closed by <<>>: id, title, text, one left empty here, and the time. By
    // time, item 1 sorts before item 2.
    const std::string item1 = "1<<>>a<<>>b<<>><<>>100<<>>\n";
    const std::string item2 = "2<<>>a<<>>b<<>><<>>200<<>>\n";
    // The first line of the body is skipped whatever it holds, so item 1 is lost when nothing
    // precedes it. After that an empty line stops the reading, and a line counts once a line feed
    // ends it, so the unfinished item 2 is left out.
    const std::vector<FeedCase> cases = {
        {"with HTTP header", "HTTP/1.1 200 OK\r\nX: y\r\n\r\nhead\n" + item1 + item2, {1, 2}},
        {"body alone", "head\n" + item1 + item2, {1, 2}},
        {"header line is never an item", item1 + item2, {2}},
        {"second line empty", "head\n\n" + item1 + item2, {}},
        {"empty line ends the feed", "head\n" + item1 + "\n" + item2, {1}},
        {"text after the last line feed", "head\n" + item1 + "2<<>>a<<>>b<<>><<>>200<<>>", {1}},
        {"no line feed at all", "head", {}},
        {"carriage returns", "head\r\n1<<>>a<<>>b<<>><<>>100<<>>\r\n", {1}},
        {"time order, not feed order", "head\n" + item2 + item1, {1, 2}},
        {"a listed id twice keeps one item", "head\n" + item1 + item1, {1}},
        {"lines without separators are no items",
         "HTTP/1.1 200 OK\r\n\r\n<html>\n<body>error</body>\n" + item1 + "</html>\n",
         {1}},
    };
    for (const FeedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each case keeps earlier ids out of memory. The file is shared, so the
        // cases that expect no ids also show that a merge without items overwrites what the case
        // before saved.
        NewsStore store(kNoticeStoreKind);
        store.MergeFeed(c.feed, true, path);
        EXPECT_EQ(IdsInOrder(store), c.ids);
        EXPECT_EQ(IdsInOrder(Reloaded(kNoticeStoreKind)), c.ids);  // saved by the merge
    }
}

TEST_F(NewsStoreTest, AListedItemTakesTheNewTextButKeepsItsStateAndPlace) {
    news.MergeFeed(Feed({{1, kTime, "古い見出し"}, {2, kTime + 10, "二"}}), false, path);
    news.FindById(1)->unread = false;
    news.FindById(2)->announced = true;

    // The XCF at the end of the new text is cut off and sets video instead.
    news.MergeFeed(Feed({{1, kTime + 99, "新しい見出し", "新本文XCF"}, {2, kTime + 10, "二"}}),
                   false, path);
    const iaNews& changed = *news.FindById(1);
    EXPECT_EQ(changed.title, "新しい見出し");
    EXPECT_EQ(changed.text, "新本文");
    // Item 1 is now at kTime + 99 and item 2 at kTime + 10. The order goes by the time an item was
    // inserted with, so it can disagree with this field.
    EXPECT_EQ(changed.time, kTime + 99);
    EXPECT_TRUE(changed.video);
    EXPECT_FALSE(changed.unread);     // as before, although a new video item starts read...
    EXPECT_FALSE(changed.announced);  // ...and announced
    EXPECT_TRUE(news.FindById(2)->announced);
    EXPECT_TRUE(news.FindById(2)->unread);
    EXPECT_EQ(IdsInOrder(news), (Ids{1, 2}));  // still in its old place although now later
}

TEST_F(NewsStoreTest, ANoticeSurvivesOnlyWhileTheFeedListsIt) {
    notices.MergeFeed(Feed({{1, kTime, "a"}, {2, kTime + 1, "b"}}), true, path);
    notices.MergeFeed(Feed({{2, kTime + 1, "b"}, {3, kTime + 2, "c"}}), true, path);
    EXPECT_EQ(IdsInOrder(notices), (Ids{2, 3}));
    EXPECT_EQ(IdsInOrder(Reloaded(kNoticeStoreKind)), (Ids{2, 3}));

    notices.MergeFeed("HTTP/1.1 200 OK\r\n\r\nhead only\n", true, path);
    EXPECT_EQ(notices.Size(), 0u);
    EXPECT_EQ(Reloaded(kNoticeStoreKind).Size(), 0u);
}

TEST_F(NewsStoreTest, NewsFromTheFileGoAtTheFirstMergeWithoutThemNewsOfThisRunStay) {
    news.MergeFeed(Feed({{1, kTime, "a"}, {2, kTime + 1, "b"}}), false, path);
    news.MergeFeed(Feed({{3, kTime + 2, "c"}}), false, path);
    EXPECT_EQ(IdsInOrder(news), (Ids{1, 2, 3}));  // merged during this run: kept

    NewsStore restarted = Reloaded(kNewsStoreKind);
    // The file gave 1, 2 and 3. This first merge lists 2 and 4, so 1 and 3 go, while 2 counts as
    // news of this run from now on.
    restarted.MergeFeed(Feed({{2, kTime + 1, "b"}, {4, kTime + 3, "d"}}), false, path);
    EXPECT_EQ(IdsInOrder(restarted), (Ids{2, 4}));
    restarted.MergeFeed(Feed({{4, kTime + 3, "d"}}), false, path);
    EXPECT_EQ(IdsInOrder(restarted), (Ids{2, 4}));  // 2 was listed since the restart
    EXPECT_EQ(IdsInOrder(Reloaded(kNewsStoreKind)), (Ids{2, 4}));
}

TEST_F(NewsStoreTest, EqualTimesKeepTheOrderOfInsertion) {
    news.Insert(Item(1, kTime));
    news.Insert(Item(2, kTime + 5));
    news.Insert(Item(3, kTime));
    news.Insert(Item(4, kTime));
    ASSERT_TRUE(news.Save(path));
    const NewsStore reloaded = Reloaded(kNewsStoreKind);
    // The cast gives both list entries the same pointer type; without it the type of the list
    // could not be deduced.
    for (const NewsStore* store : {static_cast<const NewsStore*>(&news), &reloaded}) {
        EXPECT_EQ(IdsInOrder(*store), (Ids{1, 3, 4, 2}));
        std::vector<int32_t> fromNewest;
        // Newest(0) is the last item in time order; null, one step past the oldest, ends the loop.
        for (size_t n = 0; store->Newest(n) != nullptr; ++n) {
            fromNewest.push_back(store->Newest(n)->id);
        }
        EXPECT_EQ(fromNewest, (Ids{2, 4, 3, 1}));
        EXPECT_EQ(store->Newest(store->Size()), nullptr);
    }
    EXPECT_EQ(NewsStore(kNewsStoreKind).Newest(0), nullptr);
}

TEST_F(NewsStoreTest, FindByIdAnswersTheFirstInTimeOrder) {
    // Insert keeps both items with id 7. The later one goes in first, so an answer by order of
    // insertion would be wrong.
    news.Insert(Item(7, kTime + 20, "later"));
    news.Insert(Item(7, kTime + 10, "earlier"));
    news.Insert(Item(-7, kTime, "negative"));
    EXPECT_EQ(news.FindById(7)->title, "earlier");
    EXPECT_EQ(news.FindById(-7)->title, "negative");
    EXPECT_EQ(news.FindById(8), nullptr);
}

TEST_F(NewsStoreTest, TimesKeepTheirLow32BitsInTheFile) {
    // In 32 bits -1 is FFFFFFFF, read back without a sign as 4294967295; in the same way -86400
    // becomes 4294880896.
    const std::vector<std::pair<int64_t, int64_t>> savedAndRead = {
        {0, 0},
        {kTime, kTime},
        {2147483647, 2147483647},
        {-1, 4294967295},
        {-86400, 4294967296 - 86400},
    };
    for (size_t i = 0; i < savedAndRead.size(); ++i) {
        news.Insert(Item(static_cast<int32_t>(i), savedAndRead[i].first));
    }
    ASSERT_TRUE(news.Save(path));
    NewsStore reloaded = Reloaded(kNewsStoreKind);
    for (size_t i = 0; i < savedAndRead.size(); ++i) {
        SCOPED_TRACE(savedAndRead[i].first);
        ASSERT_NE(reloaded.FindById(static_cast<int32_t>(i)), nullptr);
        EXPECT_EQ(reloaded.FindById(static_cast<int32_t>(i))->time, savedAndRead[i].second);
    }
}

TEST_F(NewsStoreTest, SavesOneCrLfLinePerItemInTimeOrder) {
    iaNews video = Item(2, 0x20, "動画");
    video.text = "<iframe>";
    video.unread = false;
    video.announced = true;
    video.video = true;
    news.Insert(video);
    news.Insert(Item(-1, 0x10, "一"));
    ASSERT_TRUE(news.Save(path));
    // Numbers are written as eight hex digits and each field ends in 0x07. The last number holds
    // the flags: 1 for unread, 6 for announced and video together. Item -1 was inserted second but
    // is earlier, so its line comes first.
    EXPECT_EQ(ReadBytes(path),
              "FFFFFFFF\a00000010\a一\a\a00000001\a\r\n"
              "00000002\a00000020\a動画\a<iframe>\a00000006\a\r\n");
}

TEST_F(NewsStoreTest, LoadSkipsEmptyLinesAndReadsShortOnes) {
    WriteBytes(path, "\r\n00000005\a00000010\aT\r\n\r\n00000006\r\n00000007\a00000001\a");
    news.Insert(Item(99, 1));  // cleared by the load
    news.Load(path);
    // "00000006" has no 0x07 after it, so it reads as id 0 at time 0; the last line has no
    // line end and is dropped.
    ASSERT_EQ(IdsInOrder(news), (Ids{0, 5}));
    EXPECT_EQ(news.FindById(5)->title, "");  // no 0x07 after "T"
    EXPECT_EQ(news.FindById(5)->time, 0x10);
    // The flags field is missing and counts as 0, so the item is read, unlike a new Item().
    EXPECT_FALSE(news.FindById(5)->unread);

    news.Load(folder.File("missing.dat"));
    EXPECT_EQ(news.Size(), 0u);
}

TEST_F(NewsStoreTest, AFileThatCannotBeWrittenIsLeftAsItWas) {
    news.Insert(Item(1, kTime));
    ASSERT_TRUE(news.Save(path));
    const std::string before = ReadBytes(path);
    news.Insert(Item(2, kTime));
    EXPECT_FALSE(news.Save(folder.File("no-such-folder/store.dat")));
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(news.Size(), 2u);
}

TEST_F(NewsStoreTest, AFullDiskDuringAMergeKeepsThePreviousFile) {
    notices.MergeFeed(Feed({{1, kTime, "a"}}), true, path);
    const std::string before = ReadBytes(path);
    os::testing::InjectWriteFault(os::testing::WriteFault::DiskFull, 10);
    notices.MergeFeed(Feed({{2, kTime, "b"}, {3, kTime, "c"}}), true, path);
    // The fault is set by a free function and not by the fixture, so it is switched off before
    // anything else is written.
    os::testing::InjectWriteFault(os::testing::WriteFault::None, 0);
    EXPECT_EQ(IdsInOrder(notices), (Ids{2, 3}));  // merged in memory all the same
    // The file still lists 1 while memory holds 2 and 3, so a restart now would bring 1 back.
    EXPECT_EQ(ReadBytes(path), before);
}

TEST_F(NewsStoreTest, CountsAndFindsUnreadItemsFromTheNewest) {
    // From the newest: read, unread, read, unread, unread.
    const std::vector<bool> unreadFromOldest = {true, true, false, true, false};
    for (size_t i = 0; i < unreadFromOldest.size(); ++i) {
        iaNews item = Item(static_cast<int32_t>(i), kTime + static_cast<int64_t>(i));
        item.unread = unreadFromOldest[i];
        notices.Insert(item);
    }
    EXPECT_EQ(notices.CountUnread(), 3);
    // Positions count from the newest, over read and unread items alike. The unread ones sit at 1,
    // 3 and 4, so n = 2 gives 4, and n = 3, one too many, gives -1.
    const std::vector<std::pair<int, int>> nAndPosition = {{0, 1}, {1, 3}, {2, 4}, {3, -1}};
    for (const auto& [n, position] : nAndPosition) {
        EXPECT_EQ(notices.UnreadPosition(n), position) << "n = " << n;
    }
    notices.MarkAllRead();
    EXPECT_EQ(notices.CountUnread(), 0);
    EXPECT_EQ(notices.UnreadPosition(0), -1);
}

struct NewItemCase {
    const char* name;
    bool unread;
    bool announced;
    int64_t time;
    bool isNew;
};

TEST_F(NewsStoreTest, NewItemsAreUnreadNotAnnouncedAndLaterThanThePreviousFetch) {
    const std::vector<NewItemCase> cases = {
        {"new", true, false, kTime + 1, true},
        {"as old as the previous fetch", true, false, kTime, false},
        {"older", true, false, kTime - 1, false},
        {"read", false, false, kTime + 1, false},
        {"announced", true, true, kTime + 1, false},
    };
    for (const NewItemCase& c : cases) {
        SCOPED_TRACE(c.name);
        NewsStore store(kNewsStoreKind);
        iaNews item = Item(1, c.time);
        item.unread = c.unread;
        item.announced = c.announced;
        store.Insert(item);
        // The comparison is strict: an item at kTime itself is not new, one at kTime + 1 is.
        EXPECT_EQ(store.HasNewItems(kTime), c.isNew);
        EXPECT_EQ(store.NewestNewItem(kTime) != nullptr, c.isNew);
        store.MarkAllAnnounced();
        EXPECT_FALSE(store.HasNewItems(kTime));
    }
}

TEST_F(NewsStoreTest, TheNewestNewItemSkipsNewerItemsThatAreNotNew) {
    iaNews announced = Item(3, kTime + 30);
    announced.announced = true;
    news.Insert(Item(1, kTime + 10));
    news.Insert(Item(2, kTime + 20));
    news.Insert(announced);
    // Item 3 is the newest but announced, so the search goes on to 2 and stops before the older 1.
    EXPECT_EQ(news.NewestNewItem(kTime)->id, 2);
}

}  // namespace
