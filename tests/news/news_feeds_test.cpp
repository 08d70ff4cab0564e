/*
 * Feeds canned server results to the news and notice handlers and checks what the user would hear
 * and see. The fixture is itself the view and the sound player that NewsFeeds calls, so sounds,
 * balloons and view switches land in one list in the order they were asked for. After each result
 * the tests take that list and then look at the stores, the last fetch times and the saved files.
 * A fake clock makes "now" a fixed number. The closing tests cover the balloon's text and time on
 * their own.
 */
#include "news/news_feeds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "alerts/sound_slots.h"
#include "common/os.h"
#include "news_test_support.h"
#include "support/fake_clock.h"
#include "support/recording_messages.h"
#include "support/temp_folder.h"

namespace {

constexpr int64_t kTime = 1765800000;  // 2025-12-15 12:00 UTC
// An hour after kTime, so an item dated a few seconds past kTime is later than a previous fetch at
// kTime and still lies in the past.
constexpr int64_t kNow = kTime + 3600;

// What the handlers asked of the window and the player, in order.
struct Event {
    std::string what;   // "sound", "balloon", "news view", "notice view"
    int kind = 0;       // balloon kind, or the sound's delay
    std::string title;  // balloon title, or the sound file
    std::string text;
    int timeoutMs = 0;
    // Compares all the fields, so a wrong delay or timeout fails a test just as a wrong text does.
    bool operator==(const Event&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Event& e) {
    return out << "{" << e.what << ", " << e.kind << ", " << e.title << ", " << e.text << ", "
               << e.timeoutMs << "}";
}

// Uses the default file of the slot, so it fits only tests that leave the sound files in the
// settings alone. News sounds wait 1000 ms, notice sounds 2000.
Event Sound(int slot) {
    return {"sound", slot == kSlotNews ? 1000 : 2000, DefaultSoundFile(slot), "", 0};
}
Event NewsBalloon(int64_t time, const std::string& title) {
    return {"balloon", 1, "新着ニュースがあります", BalloonTime(time) + "\n" + title, 30};
}
// Expects the body as shown, with line breaks already replaced and the text already cut. A news
// balloon carries the title instead.
Event NoticeBalloon(int64_t time, const std::string& body) {
    return {"balloon", 2, "新着のお知らせがあります", BalloonTime(time) + "\n" + body, 3600};
}
// Shares kind 2 with the balloon for a new notice, so only the title and text tell them apart. It
// has no time line.
Event UnreadBalloon(int count) {
    return {"balloon", 2, "未読のお知らせがあります",
            "未読のお知らせが" + std::to_string(count) + "件あります。\n", 3600};
}
const Event kNewsView{"news view", 0, "", "", 0};
const Event kNoticeView{"notice view", 0, "", "", 0};

using Events = std::vector<Event>;

// View and player in one object, because separate recorders could not show that the sound comes
// before the balloon and the balloon before the view switch.
class NewsFeedsTest : public ::testing::Test, public NewsView, public SoundPlayer {
  protected:
    void ShowBalloon(BalloonKind kind, const std::string& title, const std::string& text,
                     int timeoutMs) override {
        events.push_back({"balloon", static_cast<int>(kind), title, text, timeoutMs});
    }
    // Only records the switch. News items stay unread, unlike notices in the method below.
    void SwitchToNews() override { events.push_back(kNewsView); }
    // As the window does: the shown notices are read.
    void SwitchToNotices() override {
        events.push_back(kNoticeView);
        // Marking comes before saving, or the file would keep the notices unread. Tests that load
        // the saved store afterwards rely on this.
        noticeStore.MarkAllRead();
        noticeStore.Save(noticePath);
    }
    void playSound(const std::string& path, int delayMs) override {
        events.push_back({"sound", delayMs, path, "", 0});
    }

    // The events of one result, cleared for the next.
    Events TakeEvents() { return std::exchange(events, {}); }

    // Declared first because the paths and the save report are built from it, and members are
    // initialised in the order of declaration.
    TempFolder folder;
    std::string newsPath = folder.File("iasnews.dat");
    // One letter apart from the news file's name: "iasnews.dat" holds news, "ianews.dat" holds
    // notices.
    std::string noticePath = folder.File("ianews.dat");
    NewsStore newsStore{kNewsStoreKind};
    NewsStore noticeStore{kNoticeStoreKind};
    Settings settings;
    // Neither handler switches the view in this mode, so a test that expects a switch sets another
    // mode first.
    ViewMode viewMode = ViewMode::Calendar;
    FakeClock clock{kNow};
    Events events;
    RecordingMessages saveFailures;
    SaveReport saves{folder.Path(), &saveFailures};
    // Declared last, after everything it is given. It works on the fixture's own objects, not on
    // copies: tests change the settings, the view mode and the clock after this point and the
    // handlers act on the new values.
    NewsFeeds feeds{{newsStore, noticeStore, newsPath, noticePath, settings, viewMode, *this, *this,
                     clock, saves}};
};

// An empty result stands for a failed fetch. The last fetch time must not move, or items dated
// between the two fetches would later count as too old to announce.
TEST_F(NewsFeedsTest, AFailedFetchChangesNothing) {
    settings.lastNewsFetch = kTime;
    settings.lastNoticeFetch = kTime;
    // Goes into memory only, so a notice file found at the end could only have been written by the
    // handler.
    noticeStore.Insert(Item(1, kTime - 10));  // unread, so a reminder would be due
    feeds.HandleNewsResult("");
    feeds.HandleNoticeResult("");
    EXPECT_EQ(TakeEvents(), Events{});
    EXPECT_EQ(settings.lastNewsFetch, kTime);
    EXPECT_EQ(settings.lastNoticeFetch, kTime);
    EXPECT_EQ(noticeStore.Size(), 1u);
    EXPECT_TRUE(feeds.StartupReminderDue());
    EXPECT_FALSE(std::filesystem::exists(newsPath));
    EXPECT_FALSE(std::filesystem::exists(noticePath));
}

TEST_F(NewsFeedsTest, TwoNewNewsItemsGiveOneSoundAndOneBalloonForTheNewest) {
    settings.lastNewsFetch = kTime;
    viewMode = ViewMode::News;
    feeds.HandleNewsResult(Feed({{1, kTime + 20, "新しい方"}, {2, kTime + 10, "古い方"}}));
    EXPECT_EQ(TakeEvents(),
              (Events{Sound(kSlotNews), NewsBalloon(kTime + 20, "新しい方"), kNewsView}));
    // The time of the fetch by the clock, not the time of the newest item.
    EXPECT_EQ(settings.lastNewsFetch, kNow);
    NewsStore saved(kNewsStoreKind);
    saved.Load(newsPath);
    for (const NewsStore* store : {&newsStore, &saved}) {
        ASSERT_EQ(store->Size(), 2u);
        EXPECT_TRUE(store->Newest(0)->announced);
        EXPECT_TRUE(store->Newest(1)->announced);
        EXPECT_EQ(store->CountUnread(), 2);  // announced, not read
    }

    clock.Advance(600);
    feeds.HandleNewsResult(Feed({{1, kTime + 20, "新しい方"}, {2, kTime + 10, "古い方"}}));
    EXPECT_EQ(TakeEvents(), Events{});  // nothing new, not even a view switch
}

// A disk that fills up while the feeds come in: the user hears of it once, the merged items stay
// in memory, and the next merge writes them all.
TEST_F(NewsFeedsTest, AMergeThatCannotBeSavedIsToldOnceAndWrittenByTheNextMerge) {
    // The fault applies to both saves that follow and is lifted before the checks, so that the
    // next merge can write.
    os::testing::InjectWriteFault(os::testing::WriteFault::DiskFull, 0);
    feeds.HandleNewsResult(Feed({{1, kTime + 10, "一件目"}}));
    feeds.HandleNoticeResult(Feed({{2, kTime + 10, "お知らせ"}}));
    os::testing::InjectWriteFault(os::testing::WriteFault::None, 0);
    // Two saves failed but one message came, because both feeds report through the same
    // SaveReport.
    EXPECT_EQ(saveFailures.errors, std::vector<std::string>{SaveFailureText(folder.Path())});
    EXPECT_EQ(newsStore.Size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(newsPath));

    // Only item 3 is new here. Finding two items in the file shows that the whole store is
    // written, including the one that could not be saved before.
    feeds.HandleNewsResult(Feed({{1, kTime + 10, "一件目"}, {3, kTime + 20, "二件目"}}));
    NewsStore saved(kNewsStoreKind);
    saved.Load(newsPath);
    EXPECT_EQ(saved.Size(), 2u);
    EXPECT_EQ(saveFailures.errors.size(), 1u);
}

TEST_F(NewsFeedsTest, NewsOutsideTheNewsViewLeaveTheViewAlone) {
    for (ViewMode mode :
         {ViewMode::Calendar, ViewMode::IndexOnly, ViewMode::Notices, ViewMode::Signals}) {
        // A new store and new settings for each mode. With the old ones, item 1 would already be
        // known in the second round and nothing would be announced.
        NewsStore store(kNewsStoreKind);
        Settings fresh;
        ViewMode shown = mode;
        NewsFeeds handler(
            {store, noticeStore, newsPath, noticePath, fresh, shown, *this, *this, clock, saves});
        handler.HandleNewsResult(Feed({{1, kTime, "t"}}));
        EXPECT_EQ(TakeEvents(), (Events{Sound(kSlotNews), NewsBalloon(kTime, "t")}))
            << static_cast<int>(mode);
    }
}

// A video item is stored with its flag set but counts as read from the start, so it causes no
// sound, balloon or unread count.
TEST_F(NewsFeedsTest, VideoItemsAreNeverAnnouncedNorUnread) {
    feeds.HandleNewsResult(Feed({{1, kTime, "動画", "<iframe src=\"x\">XCF"}}));
    EXPECT_EQ(TakeEvents(), Events{});
    EXPECT_EQ(newsStore.CountUnread(), 0);
    EXPECT_TRUE(newsStore.FindById(1)->video);

    // A newer video item does not take the balloon of an ordinary new item.
    feeds.HandleNewsResult(Feed({{1, kTime, "動画", "<iframe src=\"x\">XCF"},
                                 {2, kNow + 10, "普通"},
                                 {3, kNow + 20, "動画2", "<iframe>XCF"}}));
    EXPECT_EQ(TakeEvents(), (Events{Sound(kSlotNews), NewsBalloon(kNow + 10, "普通")}));
}

// The comparison is strict: item 1 has exactly the time of the previous fetch and is not
// announced. Both items still count as unread, so they are not lost to the user.
TEST_F(NewsFeedsTest, ANewItemNotLaterThanThePreviousFetchIsStoredUnreadButNotAnnounced) {
    settings.lastNewsFetch = kTime;
    feeds.HandleNewsResult(Feed({{1, kTime, "遅れて届いた"}, {2, kTime - 100, "もっと前"}}));
    EXPECT_EQ(TakeEvents(), Events{});
    EXPECT_EQ(newsStore.CountUnread(), 2);
    EXPECT_FALSE(newsStore.FindById(1)->announced);
    EXPECT_EQ(settings.lastNewsFetch, kNow);
}

// A sound needs both the feed's own sound setting and its enabled slot. The balloon depends on its
// own setting alone.
struct ChoiceCase {
    const char* name;
    bool sound;
    bool balloon;
    bool slotEnabled;
    bool expectSound;
    bool expectBalloon;
};

TEST_F(NewsFeedsTest, SoundAndBalloonFollowTheSettings) {
    const std::vector<ChoiceCase> cases = {
        {"all on", true, true, true, true, true},
        {"sound off", false, true, true, false, true},
        {"slot off", true, true, false, false, true},
        {"balloon off", true, false, true, true, false},
        {"all off", false, false, false, false, false},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        NewsStore news(kNewsStoreKind);
        NewsStore notices(kNoticeStoreKind);
        Settings chosen;
        chosen.newsSound = chosen.noticeSound = c.sound;
        chosen.newsBalloon = chosen.noticeBalloon = c.balloon;
        setSlotEnabled(chosen, kSlotNews, c.slotEnabled);
        setSlotEnabled(chosen, kSlotNotice, c.slotEnabled);
        // Files other than the defaults, to show that the path comes from the settings.
        chosen.soundFile[kSlotNews] = "sound\\mine\\news.wav";
        chosen.soundFile[kSlotNotice] = "sound\\mine\\notice.wav";
        NewsFeeds handler(
            {news, notices, newsPath, noticePath, chosen, viewMode, *this, *this, clock, saves});

        handler.HandleNewsResult(Feed({{1, kTime, "ニュース"}}));
        Events expected;
        if (c.expectSound)
            expected.push_back({"sound", 1000, "sound\\mine\\news.wav", "", 0});
        if (c.expectBalloon)
            expected.push_back(NewsBalloon(kTime, "ニュース"));
        EXPECT_EQ(TakeEvents(), expected);
        // Holds in the "all off" row too: an item counts as announced even when nothing was played
        // or shown.
        EXPECT_TRUE(news.Newest(0)->announced);

        handler.HandleNoticeResult(Feed({{5, kTime, "お知らせ", "本文"}}));
        expected.clear();
        if (c.expectSound)
            expected.push_back({"sound", 2000, "sound\\mine\\notice.wav", "", 0});
        if (c.expectBalloon)
            expected.push_back(NoticeBalloon(kTime, "本文"));
        EXPECT_EQ(TakeEvents(), expected);
        EXPECT_TRUE(notices.Newest(0)->announced);
    }
}

TEST_F(NewsFeedsTest, ANewNoticeShowsItsBodyAndIsReadWhenTheNoticeViewIsShown) {
    settings.lastNoticeFetch = kTime;
    viewMode = ViewMode::Notices;
    // Notice 9 is older than the previous fetch, so only notice 8 gets the balloon. Showing the
    // view then marks both as read, in memory and in the file.
    feeds.HandleNoticeResult(
        Feed({{8, kTime + 5, "メンテナンス", "本日<br>休止します"}, {9, kTime - 5, "古い"}}));
    EXPECT_EQ(TakeEvents(), (Events{Sound(kSlotNotice),
                                    NoticeBalloon(kTime + 5, "本日\n休止します"), kNoticeView}));
    EXPECT_EQ(settings.lastNoticeFetch, kNow);
    NewsStore saved(kNoticeStoreKind);
    saved.Load(noticePath);
    ASSERT_EQ(saved.Size(), 2u);
    for (const NewsStore* store : {&noticeStore, &saved}) {
        EXPECT_EQ(store->CountUnread(), 0);
        EXPECT_TRUE(store->Newest(0)->announced);
        EXPECT_TRUE(store->Newest(1)->announced);
    }
    EXPECT_TRUE(feeds.StartupReminderDue());  // only a result with nothing new ends it
}

TEST_F(NewsFeedsTest, TheStartupReminderComesOnceAtTheFirstResultWithNothingNew) {
    settings.lastNoticeFetch = kNow;
    const std::string feed = Feed({{1, kTime, "a"}, {2, kTime + 1, "b"}, {3, kTime + 2, "c"}});
    // Puts the same notices into the store beforehand, so the result handled below brings nothing
    // new and the reminder gets its turn.
    noticeStore.MergeFeed(feed, true, noticePath);
    // One of three is read, which leaves the count of 2 in the balloon.
    noticeStore.FindById(2)->unread = false;

    feeds.HandleNoticeResult(feed);
    EXPECT_EQ(TakeEvents(), (Events{Sound(kSlotNotice), UnreadBalloon(2)}));
    EXPECT_FALSE(feeds.StartupReminderDue());
    // The same unread notices again, but the reminder has been used up.
    feeds.HandleNoticeResult(feed);
    EXPECT_EQ(TakeEvents(), Events{});
}

TEST_F(NewsFeedsTest, TheStartupReminderWaitsWhileResultsBringNewNotices) {
    feeds.HandleNoticeResult(Feed({{1, kTime, "a"}}));
    // The item gives no body, so Feed fills in "本文".
    EXPECT_EQ(TakeEvents(), (Events{Sound(kSlotNotice), NoticeBalloon(kTime, "本文")}));
    EXPECT_TRUE(feeds.StartupReminderDue());

    viewMode = ViewMode::Notices;
    clock.Advance(600);
    feeds.HandleNoticeResult(Feed({{1, kTime, "a"}}));
    // The reminder has to count before the view is switched. Showing the notices marks them as
    // read, and the count would then be 0 instead of 1.
    EXPECT_EQ(TakeEvents(), (Events{Sound(kSlotNotice), UnreadBalloon(1), kNoticeView}));
    EXPECT_EQ(noticeStore.CountUnread(), 0);
    EXPECT_FALSE(feeds.StartupReminderDue());
}

// This notice is already read when it is stored, so there is nothing to announce or to remind of.
// The reminder still ends, and a notice that arrives later cannot set it off.
TEST_F(NewsFeedsTest, WithNoUnreadNoticeTheReminderIsDroppedSilently) {
    settings.lastNoticeFetch = kNow;
    feeds.HandleNoticeResult(Feed({{1, kTime, "a", "本文XCF"}}));
    EXPECT_EQ(TakeEvents(), Events{});
    EXPECT_FALSE(feeds.StartupReminderDue());
}

// An error page comes with status 200 from a portal or a proxy: it is no feed, so the notices
// stay, and so does the start-up reminder that the next real feed brings.
TEST_F(NewsFeedsTest, AnErrorPageInPlaceOfTheNoticeFeedKeepsTheNotices) {
    feeds.HandleNoticeResult(Feed({{1, kTime, "a"}}));
    TakeEvents();
    const int64_t fetched = settings.lastNoticeFetch;
    // Moves the clock so that a wrongly updated fetch time would differ from the saved one.
    clock.Advance(600);
    // The status line and headers are those of a good answer, so only the body can show that this
    // is no feed.
    feeds.HandleNoticeResult("HTTP/1.1 200 OK\r\n\r\n<html>\n<body>Service unavailable</body>\n");
    EXPECT_EQ(noticeStore.Size(), 1u);
    EXPECT_EQ(settings.lastNoticeFetch, fetched);
    EXPECT_EQ(TakeEvents(), Events{});
    EXPECT_TRUE(feeds.StartupReminderDue());
}

struct BodyCase {
    const char* name;
    std::string body;
    std::string shown;
};

// The limit is 81 bytes after line breaks are replaced, in code page 932 with two bytes for a
// Japanese character. After 80 single bytes a double-byte character would end at byte 82 and is
// dropped whole; after 79 it ends at 81 and stays. In the last row 50 + 15 * 2 = 80 bytes fit, and
// a sixteenth character would reach 82.
TEST(NoticeBalloonBodyTest, ReplacesLineBreaksAndCutsAt81BytesWithoutSplittingACharacter) {
    const std::string a79(79, 'a');
    const std::string a80(80, 'a');
    const std::string a81(81, 'a');
    const std::vector<BodyCase> cases = {
        {"short", "お知らせ<br>です", "お知らせ\nです"},
        {"80 bytes", a80, a80},
        {"81 single bytes are shown in full", a81, a81},
        {"longer ones are cut at 81", a81 + "bcd", a81},
        {"double-byte character starting at the 81st byte", a80 + "日本", a80},
        // "日" is 0x93 0xFA: its trail byte, the 81st, looks like a lead byte.
        {"double-byte character ending at the 81st byte", a79 + "日本", a79 + "日"},
        {"line breaks count as one byte", a79 + "<br>xyz", a79 + "\nx"},
        {"a long text of double-byte characters",
         std::string(50, 'x') + "あいうえおかきくけこさしす"
                                "せそたちつて",
         std::string(50, 'x') + "あいうえおかきくけこさしすせそ"},
    };
    for (const BodyCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NoticeBalloonBody(c.body), c.shown);
    }
}

// Passes only where local time is nine hours ahead of UTC: 12:00 UTC becomes 21:00. The second
// value is 15:59:59 UTC on 31 December and moves into the next year.
TEST(TokyoTime, BalloonTimesAreLocal) {
    EXPECT_EQ(BalloonTime(1765800000), "2025/12/15 21:00:00");
    EXPECT_EQ(BalloonTime(1767196799), "2026/01/01 00:59:59");
}

// Expects another text for the same instant as the Tokyo test, so the two cannot both pass under
// one time zone. Noon UTC is 07:00 in December, five hours behind, and 08:00 in July, four hours
// behind.
TEST(NewYorkTime, BalloonTimesAreLocal) {
    EXPECT_EQ(BalloonTime(1765800000), "2025/12/15 07:00:00");
    EXPECT_EQ(BalloonTime(1751371200), "2025/07/01 08:00:00");  // daylight saving
}

}  // namespace
