// Bodies that are no feed, handed to every feed as its download hands it over: behind a captive
// portal every request is answered "200 OK" with the portal's page. Each must be a failed fetch:
// no store, read mark, fetch time or arrival stamp changes, nothing sounds or shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_state.h"
#include "common/os.h"
#include "model/extras_file.h"
#include "model/settings_file.h"
#include "news/news_feeds.h"
#include "news/news_test_support.h"
#include "support/fake_clock.h"
#include "support/feed_server.h"
#include "support/feed_server_poll.h"
#include "support/recording_messages.h"
#include "support/temp_folder.h"

namespace {

constexpr int64_t kNow = 1765800000;  // 2025-12-15 12:00 UTC
const std::string kHttpHead = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n";

constexpr std::string_view kPortalPage =
    "<!DOCTYPE html><html><head><title>Wi-Fi ログイン</title></head><body><form method=\"post\">"
    "ご利用には利用規約への同意が必要です。<button>同意してログイン</button></form></body></html>";
// Lines of every feed's form inside a page: the page, not its lines, decides.
constexpr std::string_view kPortalPageWithFeedLines =
    "<html>\r\n<body>\r\nhead\r\n1<<>>ログイン<<>>本文<<>>-<<>>1765800000<<>>\r\n"
    "2025/12/16##9:00##7##ログイン##0####1##2##4\r\n101,ログイン,x\r\n</body>\r\n</html>\r\n";

const std::string kIndicatorFeed =
    "2025/12/16##9:00##7##日銀短観##0####1##2##4\r\n"
    "2025/12/16##22:30##10##米・小売売上高##1####0.4##0.2##5\r\n";
const std::string kSenderFeed = "101,為替ラボ,デイトレード\r\n102,スキャル道場,スキャル\r\n";
const std::string kMessageFeed = "1,101,1765790000,押し目買い,x\r\n2,102,1765795000,様子見,x\r\n";
const std::string kSignalFeed =
    "1001,1001,1765790000,為替ラボ,USDJPY,N,B,150.250,149.800,151.000,0.10,"
    "2025.12.15 18:13:20,101,880001\r\n";

class FeedBodies : public ::testing::Test, public NewsView, public SoundPlayer {
  protected:
    void SetUp() override {
        ASSERT_TRUE(state.LoadAll());
        RecordingMessages told;
        ASSERT_TRUE(state.ImportIndicatorFeed(kIndicatorFeed, told));
        newsFeeds.HandleNewsResult(Feed({{1, kNow - 600, "一"}, {2, kNow - 300, "二"}}));
        newsFeeds.HandleNoticeResult(Feed({{7, kNow - 900, "お知らせ"}, {8, kNow - 100, "次"}}));
        state.newsStore.FindById(1)->unread = false;
        state.noticeStore.FindById(7)->unread = false;
        server.Serve("zrnhnd_trader.dat", kHttpHead + kSenderFeed);
        server.Serve("zrnhnd_message.dat", kHttpHead + kMessageFeed);
        server.Serve("zrnhnd_data.dat", kHttpHead + kSignalFeed);
        ASSERT_TRUE(Poll());
        ASSERT_EQ(state.feeds.senderNames.size(), 2u);
        clock.Advance(600);
        shown.clear();
    }

    // NewsView and SoundPlayer: whatever a result asks of the window and the speaker.
    void ShowBalloon(BalloonKind, const std::string& title, const std::string&, int) override {
        shown.push_back("balloon " + title);
    }
    void SwitchToNews() override { shown.push_back("news view"); }
    void SwitchToNotices() override { shown.push_back("notice view"); }
    void playSound(const std::string& path, int) override { shown.push_back("sound " + path); }

    // A poll whose change counter moved, so that it fetches every feed again.
    bool Poll() {
        server.Serve("zrnhnd_update.dat", kHttpHead + std::to_string(++changeNumber) + "\r\n");
        return PollFeedServer(state.feeds, server, {state.settings, *this, clock, nullptr});
    }

  public:
    // How each feed's result is applied; named in the test's table.
    // A body that is no feed is no unreadable feed either: nobody is told.
    void ImportIndicators(const std::string& body) {
        RecordingMessages told;
        state.ImportIndicatorFeed(body, told);
        EXPECT_EQ(told.errors, std::vector<std::string>{});
    }
    void HandleNews(const std::string& result) { newsFeeds.HandleNewsResult(result); }
    void HandleNotices(const std::string& result) { newsFeeds.HandleNoticeResult(result); }
    void PollSenders(const std::string& result) { PollWith("zrnhnd_trader.dat", result); }
    void PollMessages(const std::string& result) { PollWith("zrnhnd_message.dat", result); }
    void PollSignals(const std::string& result) { PollWith("zrnhnd_data.dat", result); }

  protected:
    void PollWith(std::string_view resource, const std::string& result) {
        server.Serve(resource, result);
        Poll();
    }

    // Everything a feed may change: the files as a save of everything writes them (stores with
    // their read marks, the settings with the fetch times and the senders' numbers, the arrival
    // stamp), and the poll's stores, which live in memory only.
    std::string Snapshot() {
        state.SaveAll();
        const ProgramFolders& folders = state.Folders();
        std::string all;
        for (const std::string& path :
             {SettingsFile::Path(folders), state.IndicatorStorePath(),
              state.NewsStorePath(state.newsStore), state.NewsStorePath(state.noticeStore),
              ExtrasFile::Path(folders)}) {
            all += ReadBytes(path) + "\n--\n";
        }
        for (const auto& [key, line] : state.feeds.messages.lines()) {
            all += line + "\n";
        }
        for (const auto& [key, record] : state.feeds.signals.records()) {
            all += record + "\n";
        }
        for (const int sender : {101, 102}) {
            all += state.feeds.senderNames.SenderName(sender) + "\n";
        }
        return all + std::to_string(state.feeds.senderNames.size());
    }

    TempFolder folder;
    FakeClock clock{kNow};
    AppState state{ProgramFolders(folder.Path()), clock};
    SaveReport saves{folder.Path()};
    NewsFeeds newsFeeds{{state.newsStore, state.noticeStore, state.NewsStorePath(state.newsStore),
                         state.NewsStorePath(state.noticeStore), state.settings, state.view.mode,
                         *this, *this, clock, saves}};
    FeedServer server;
    int changeNumber = 0;
    std::vector<std::string> shown;
};

TEST_F(FeedBodies, ABodyThatIsNoFeedChangesNothingInAnyFeed) {
    struct FeedPath {
        const char* name;
        std::string whole;  // the feed's body as the server sends it, two lines at least
        bool withHttpHead;  // the socket path hands over the head too; the system download not
        void (FeedBodies::*apply)(const std::string& result);
    };
    const FeedPath feeds[] = {
        {"indicators", kIndicatorFeed, false, &FeedBodies::ImportIndicators},
        {"news", Feed({{3, kNow, "三"}, {4, kNow + 60, "四"}}, false), true,
         &FeedBodies::HandleNews},
        {"notices", Feed({{9, kNow, "新"}, {10, kNow + 60, "次の新"}}, false), true,
         &FeedBodies::HandleNotices},
        {"sender names", "103,新顔,スイング\r\n104,次の新顔,スキャル\r\n", true,
         &FeedBodies::PollSenders},
        {"messages", "3,101,1765799000,新しい,x\r\n4,102,1765799100,次,x\r\n", true,
         &FeedBodies::PollMessages},
        {"signals",
         "1002,1002,1765799000,為替ラボ,EURUSD,N,S,1.08,0,0,0.10,2025.12.15 20:43:20,101,2\r\n"
         "1003,1003,1765799100,為替ラボ,EURUSD,C,S,1.07,0,0,0.10,2025.12.15 20:45:00,101,2\r\n",
         true, &FeedBodies::PollSignals},
    };
    struct Body {
        const char* name;
        std::string (*make)(const std::string& whole);
    };
    const Body bodies[] = {
        {"portal page", [](const std::string&) { return std::string(kPortalPage); }},
        {"portal page over lines of every feed",
         [](const std::string&) { return std::string(kPortalPageWithFeedLines); }},
        {"portal page after blanks and a byte order mark",
         [](const std::string&) { return "\xEF\xBB\xBF\r\n  " + std::string(kPortalPage) + "\n"; }},
        {"empty body", [](const std::string&) { return std::string(); }},
        {"blank lines", [](const std::string&) { return std::string("\r\n\r\n"); }},
        {"cut inside its last line",
         [](const std::string& whole) { return whole.substr(0, whole.size() - 4); }},
    };
    for (const FeedPath& feed : feeds) {
        for (const Body& body : bodies) {
            SCOPED_TRACE(std::string(feed.name) + ": " + body.name);
            const std::string before = Snapshot();
            const std::string made = body.make(feed.whole);
            (this->*feed.apply)(feed.withHttpHead ? kHttpHead + made : made);
            EXPECT_EQ(Snapshot(), before);
            EXPECT_EQ(shown, std::vector<std::string>{});
            shown.clear();
        }
        // The whole body is taken in: the cases above failed for what they are, not for the feed.
        SCOPED_TRACE(std::string(feed.name) + ": whole");
        const std::string before = Snapshot();
        (this->*feed.apply)(feed.withHttpHead ? kHttpHead + feed.whole : feed.whole);
        EXPECT_NE(Snapshot(), before);
        shown.clear();
    }
}

TEST_F(FeedBodies, ReadMarksSurviveAPortalAndTheRealFeedAnnouncesWhatCameMeanwhile) {
    const int64_t lastNoticeFetch = state.settings.lastNoticeFetch;
    HandleNotices(kHttpHead + std::string(kPortalPage));
    EXPECT_EQ(state.settings.lastNoticeFetch, lastNoticeFetch);

    // Back on a real network: the notice published while the portal answered is new.
    clock.Advance(600);
    HandleNotices(
        Feed({{7, kNow - 900, "お知らせ"}, {8, kNow - 100, "次"}, {9, kNow + 300, "新"}}));
    EXPECT_FALSE(state.noticeStore.FindById(7)->unread);
    EXPECT_TRUE(state.noticeStore.FindById(8)->unread);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "balloon 新着のお知らせがあります");
}

// What a feed that lists nothing looks like, and that it is taken in as a feed.
TEST_F(FeedBodies, AFeedThatListsNothingIsStillAFeed) {
    // The news and notice feeds: the header line alone.
    HandleNews(kHttpHead + std::string("ZRNEWS 1.0 0\n"));
    EXPECT_EQ(state.settings.lastNewsFetch, clock.Now());
    EXPECT_EQ(state.newsStore.Size(), 2u);  // merged during this run: kept
    HandleNotices(kHttpHead + std::string("ZRNEWS 1.0 0\r\n"));
    EXPECT_EQ(state.settings.lastNoticeFetch, clock.Now());
    EXPECT_EQ(state.noticeStore.Size(), 0u);  // the server withdrew them

    // The indicator feed: a header block and no release after it.
    RecordingMessages told;
    EXPECT_TRUE(state.ImportIndicatorFeed("指標データ\r\n件数: 0\r\n\r\n", told));
    EXPECT_EQ(state.extras.indicatorDataArrivedAt, clock.Now());
    EXPECT_EQ(state.indicatorStore.size(), 2u);
}

}  // namespace
