/*
 * Feeds finished downloads, clock measures and version checks straight into ServerExchange and
 * checks what reaches the stores, the corrected clock, the kept settings and the user. The fixture
 * itself stands in for the views, the sound player and the update shell, and writes the calls it
 * gets into one list, so their order across those interfaces can be compared too. A test hands in
 * a result, empties the list with Take and compares both the list and the state. Starting the
 * clock correction goes through a real background task instead: the test waits for the wake of the
 * fake window and then runs the finished task itself.
 */
#include "gadget/server_exchange.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "model/settings_file.h"
#include "news/news_test_support.h"
#include "support/fake_clock.h"
#include "support/fake_task_window.h"
#include "support/temp_folder.h"

namespace {

constexpr int64_t kNow = 1765800000;  // 2025-12-15 12:00 UTC, 21:00 in Tokyo
constexpr int64_t kMinuteMs = 60000;

// What the answers asked of the window, in order.
struct Told {
    std::string what;  // "changed", "balloon <kind>", "information", "error"
    std::string text;
    // Compares both strings exactly, so comparing two lists of Told checks the number, the order
    // and the wording of the messages at once.
    bool operator==(const Told&) const = default;
};

// Lets a failed EXPECT_EQ print the messages readably; it has to stay in the namespace of Told,
// where the test library's lookup finds it.
std::ostream& operator<<(std::ostream& out, const Told& told) {
    return out << "{" << told.what << ", " << told.text << "}";
}

class ServerExchangeTest : public ::testing::Test,
                           public ServerExchangeView,
                           public NewsView,
                           public SoundPlayer,
                           public UpdateShell {
  protected:
    void SetUp() override {
        // Nothing listens there: a fetch that is started fails at once.
        state.config.serverBaseUrl = "http://127.0.0.1:9/sv_ticklark/websys/";
        state.config.timeoutMs = 2000;
    }
    // The answer is no, so an offer is recorded but must not be followed by an "updater" entry.
    bool AskYesNo(std::string_view question) override {
        told.push_back({"asked", std::string(question)});
        return false;
    }
    void Inform(std::string_view text) override { told.push_back({"informed", std::string(text)}); }
    void StartUpdaterAndExit(const std::string& arguments) override {
        told.push_back({"updater", arguments});
    }
    void IndicatorsChanged() override { told.push_back({"changed", ""}); }
    void ShowBalloon(BalloonKind kind, const std::string& title, const std::string& text,
                     int) override {
        // Title and text are joined with "|" so that one comparison covers both; the last argument
        // is not recorded.
        told.push_back({"balloon " + std::to_string(static_cast<int>(kind)), title + "|" + text});
    }
    void ShowInformation(std::string_view text) override {
        told.push_back({"information", std::string(text)});
    }
    void ShowError(std::string_view text) override { told.push_back({"error", std::string(text)}); }
    // These three calls leave no trace in the list, so a comparison with an exact list says
    // nothing about them.
    void SwitchToNews() override {}
    void SwitchToNotices() override {}
    void playSound(const std::string&, int) override {}

    // Leaves the list empty, so the next step sees only the messages it caused itself.
    std::vector<Told> Take() { return std::exchange(told, {}); }

    static ClockMeasure Measured(ClockVerdict verdict, int64_t offsetMs) {
        ClockMeasure measure;
        measure.verdict = verdict;
        measure.offsetMs = offsetMs;
        return measure;
    }

    // Members are built from top to bottom and destroyed in reverse: state needs the folder and
    // the clock, newsFeeds needs state, and results refers to the members above it. The task
    // window comes before tasks because the wake callback uses it. Keep this order when adding a
    // member.
    TempFolder folder;
    // This clock counts milliseconds while kNow is in seconds, hence the factor 1000.
    FakeMillisecondClock pcClock{kNow * 1000};
    CorrectedClock clock{pcClock};
    AppState state{ProgramFolders(folder.Path()), clock};
    NewsFeeds newsFeeds{{state.newsStore, state.noticeStore, state.NewsStorePath(state.newsStore),
                         state.NewsStorePath(state.noticeStore), state.settings, state.view.mode,
                         *this, *this, clock, state.Saves()}};
    FakeTaskWindow taskWindow;
    BackgroundTasks tasks{[this] { return taskWindow.Wake(); }};
    ServerExchange results{{tasks, state, clock, pcClock, newsFeeds,
                            static_cast<UpdateShell&>(*this),
                            static_cast<ServerExchangeView&>(*this)}};
    std::vector<Told> told;
};

TEST_F(ServerExchangeTest, EachDownloadGoesToItsStoreAndAFailedOneChangesNothing) {
    state.LoadAll();
    const std::string news = Feed({{1, kNow - 60, "ニュース"}});
    struct Case {
        DownloadKind kind;
        std::string result;
        size_t releases;
        size_t newsItems;
        size_t notices;
    };
    // The cases share one state and the counts add up: the item stored by the fifth case is still
    // counted in the seventh. The empty results stand for failed downloads, and the access report
    // carries a readable feed to show that its answer goes to no store.
    const Case cases[] = {
        {DownloadKind::Indicators, "", 0, 0, 0},
        {DownloadKind::News, "", 0, 0, 0},
        {DownloadKind::Notices, "", 0, 0, 0},
        {DownloadKind::AccessReport, news, 0, 0, 0},
        {DownloadKind::News, news, 0, 1, 0},
        {DownloadKind::Notices, news, 0, 1, 1},
        {DownloadKind::Indicators, "2025/12/16##9:00##7##日銀短観##0####1##2##4\n", 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        results.OnDownloadFinished(c.kind, c.result);
        EXPECT_EQ(state.indicatorStore.size(), c.releases);
        EXPECT_EQ(state.newsStore.Size(), c.newsItems);
        EXPECT_EQ(state.noticeStore.Size(), c.notices);
    }
}

TEST_F(ServerExchangeTest, IndicatorDataRefreshesTheViewAndTellsOfEachTickedReleaseMoved) {
    state.LoadAll();
    state.settings.alertRank = 3;  // the five-star release ticked, the one-star one not
    results.OnDownloadFinished(DownloadKind::Indicators,
                               "2025/12/15##21:30##10##米・雇用統計##0####1##2##5\n"
                               "2025/12/15##22:00##10##米・小売売上高##0####1##2##1\n");
    // Both releases are new here, so there is no earlier time to compare with and no balloon.
    EXPECT_EQ(Take(), (std::vector<Told>{{"changed", ""}}));

    // Both releases move, the first by 59 minutes and the second by 30, and both are still ahead
    // of the 21:00 clock. Exactly two messages are expected, so the one-star release moves without
    // a word.
    results.OnDownloadFinished(DownloadKind::Indicators,
                               "2025/12/15##22:29##10##米・雇用統計##0####1##2##5\n"
                               "2025/12/15##22:30##10##米・小売売上高##0####1##2##1\n");
    const std::vector<Told> moved = Take();
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_EQ(moved[0], (Told{"changed", ""}));
    EXPECT_EQ(moved[1].what, "balloon 4");
    EXPECT_NE(moved[1].text.find("米・雇用統計\n12/15 21:30 → 12/15 22:29"), std::string::npos)
        << moved[1].text;
}

TEST_F(ServerExchangeTest, AnUnreadableLineIsToldAndAPortalsPageIsNot) {
    state.LoadAll();
    results.OnDownloadFinished(DownloadKind::Indicators,
                               "2025/12/16##9:00##7##日銀短観##0####1##2##4\n"
                               "2025/99/99##9:00##7##米・雇用統計##0####1##2##5\n");
    // The error comes before the refresh, and the refresh comes even though a line was refused,
    // because the line before it was stored.
    const std::vector<Told> unreadable = Take();
    ASSERT_EQ(unreadable.size(), 2u);
    EXPECT_EQ(unreadable[0].what, "error");
    EXPECT_EQ(unreadable[1].what, "changed");
    EXPECT_EQ(state.indicatorStore.size(), 1u);  // the line read before the unreadable one

    results.OnDownloadFinished(DownloadKind::Indicators,
                               "<html><body>Please log in</body></html>\n");
    // A page with no release line in it gives no error and must not empty the store: the one
    // release from the first download stays.
    EXPECT_EQ(Take(), (std::vector<Told>{{"changed", ""}}));
    EXPECT_EQ(state.indicatorStore.size(), 1u);
}

TEST_F(ServerExchangeTest, AClockMeasureIsToldAsAskedAndUnaskedOnlyOnceARunEach) {
    // The expected wording comes from the same function the program has for it, so the steps check
    // where a text is shown and when, not how it reads. The second measure is 13 hours, 46,800,000
    // ms.
    const std::string applied = ClockMeasureText(Measured(ClockVerdict::Offset, 5 * kMinuteMs));
    const std::string tooFar =
        ClockMeasureText(Measured(ClockVerdict::TooFarOff, 13 * 60 * kMinuteMs));
    struct Step {
        ClockMeasure measure;
        bool fromMenu;
        std::vector<Told> told;
        int64_t offsetAfterMs;
    };
    // The steps build on each other, because the offset and what has already been told carry over
    // from one to the next. Moving a step changes what the later ones must expect.
    const Step steps[] = {
        // A small offset is applied silently.
        {Measured(ClockVerdict::Offset, 2000), false, {{"changed", ""}}, 2000},
        // No answer or disagreeing answers keep the last good offset, unsaid.
        {Measured(ClockVerdict::NoAnswer, 0), false, {}, 2000},
        {Measured(ClockVerdict::Unsettled, 0), false, {}, 2000},
        // A large offset is applied and told once a run.
        {Measured(ClockVerdict::Offset, 5 * kMinuteMs),
         false,
         {{"changed", ""}, {"balloon 3", "PCの時計のずれ|" + applied}},
         5 * kMinuteMs},
        {Measured(ClockVerdict::Offset, 5 * kMinuteMs), false, {{"changed", ""}}, 5 * kMinuteMs},
        // Too far off: not applied, told once a run.
        {Measured(ClockVerdict::TooFarOff, 13 * 60 * kMinuteMs),
         false,
         {{"balloon 3", "PCの時計のずれ|" + tooFar}},
         5 * kMinuteMs},
        {Measured(ClockVerdict::TooFarOff, 13 * 60 * kMinuteMs), false, {}, 5 * kMinuteMs},
        // Asked from the menu, every result is told, as information or as a warning.
        {Measured(ClockVerdict::Offset, 5 * kMinuteMs),
         true,
         {{"changed", ""}, {"information", applied}},
         5 * kMinuteMs},
        {Measured(ClockVerdict::TooFarOff, 13 * 60 * kMinuteMs),
         true,
         {{"error", tooFar}},
         5 * kMinuteMs},
        {Measured(ClockVerdict::NoAnswer, 0),
         true,
         {{"error", ClockMeasureText(Measured(ClockVerdict::NoAnswer, 0))}},
         5 * kMinuteMs},
    };
    int step = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(step++);
        results.OnClockMeasured(s.measure, s.fromMenu);
        EXPECT_EQ(Take(), s.told);
        EXPECT_EQ(clock.OffsetMilliseconds(), s.offsetAfterMs);
        // The offset must be kept in the extras as well as set on the clock, since the next start
        // takes it from there.
        EXPECT_EQ(state.extras.clockOffsetMs, std::optional<int64_t>(s.offsetAfterMs));
    }
}

TEST_F(ServerExchangeTest, AtStartTheKeptOffsetHoldsOnlyWhileTheCorrectionIsOnAndNotTooFar) {
    struct Case {
        const char* what;
        bool autoTimeAdjust;
        std::optional<int64_t> keptMs;
        int64_t offsetMs;
        bool measured;
    };
    // The case that starts no measure first: no worker of another case is still ending then.
    const Case cases[] = {
        {"off: the PC's own clock", false, 2500, 0, false},
        {"on, a kept offset", true, 2500, 2500, true},
        {"on, nothing kept", true, std::nullopt, 0, true},
        {"on, kept beyond 12 hours", true, 13 * 60 * kMinuteMs, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the offset of the case before; otherwise the 2500 ms of the second case could
        // still be there in the third, which expects 0.
        clock.SetOffsetMilliseconds(0);
        state.settings.autoTimeAdjust = c.autoTimeAdjust;
        state.extras.clockOffsetMs = c.keptMs;
        // The wake count runs on through the cases, so each one waits for one more than it found.
        const int wakesBefore = taskWindow.wakes;
        results.StartClockCorrection();
        EXPECT_EQ(clock.OffsetMilliseconds(), c.offsetMs);
        if (c.measured) {
            ASSERT_TRUE(taskWindow.WaitForWakes(wakesBefore + 1));
            // The worker only wakes the window; its result is handled here, on the test's own
            // thread, and so the checks below must come after this call.
            tasks.RunFinished();
            // The server could not be asked: the kept offset stays, and nothing is told unasked.
            EXPECT_EQ(clock.OffsetMilliseconds(), c.offsetMs);
        } else {
            EXPECT_EQ(tasks.Running(), 0u);
        }
        EXPECT_EQ(Take(), std::vector<Told>{});
    }
    EXPECT_TRUE(tasks.Close(5000));
}

TEST_F(ServerExchangeTest, ANewerVersionIsOfferedWithEverythingSavedFirst) {
    state.LoadAll();
    // The new rank exists only in memory until something saves it, so finding 4 in the file proves
    // that the offer wrote the settings. The question is answered with no, so the save does not
    // depend on a yes.
    state.settings.alertRank = 4;  // changed since the last save
    results.OnVersionChecked(ServerVersion::Newer, false);
    const std::vector<Told> offered = Take();
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].what, "asked");
    Settings saved;
    ASSERT_TRUE(SettingsFile::Load(SettingsFile::Path(state.Folders()), saved));
    EXPECT_EQ(saved.alertRank, 4);

    // The second argument tells whether the user asked: with no newer version an unasked check
    // stays silent, and an asked one gets an answer.
    results.OnVersionChecked(ServerVersion::NotNewer, false);
    EXPECT_EQ(Take(), std::vector<Told>{});
    results.OnVersionChecked(ServerVersion::NotNewer, true);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].what, "informed");
}

}  // namespace
