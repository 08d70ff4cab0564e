/*
 * Checks a poll of the feed server: a change number is fetched first, and only if it differs from
 * the last one applied are the sender names, messages and signals fetched and stored, the signal
 * copy written and a fresh signal sounded. PollFixture joins a fake server and clock with a
 * recording player and copy writer; tests serve feed bodies, poll, then read the requests and
 * stores. FeedState carries lastChangeNumber from poll to poll, so the order of polls within a
 * test matters. The last test runs the poll through UpdatePoller, which fetches on a worker and
 * applies the result on the test's own thread.
 */
#include "mt4/update_poll.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <future>

#include "alerts/sound_slots.h"
#include "common/os.h"
#include "mt4/signal_record.h"
#include "support/fake_clock.h"
#include "support/fake_task_window.h"
#include "support/feed_server.h"
#include "support/feed_server_poll.h"

namespace {

// In UTC seconds. The fake clock starts here and signal times are set relative to it, so no age
// depends on the real time.
constexpr int64_t kNow = 1768440000;

class RecordingPlayer : public SoundPlayer {
  public:
    void playSound(const std::string& path, int delayMs) override {
        played.push_back(path);
        // Runs on each sound, so a signal sound asked for with a delay fails whichever test caused
        // it.
        EXPECT_EQ(delayMs, 0);
    }
    std::vector<std::string> played;
};

class RecordingCopyWriter : public SignalCopyWriter {
  public:
    void WriteSignalCopyFile(const SignalStore& signals) override {
        // Notes what the store holds at the moment of the call, which lets a test see that the
        // signals were stored before the copy was written. An empty store still adds an entry, so
        // the size counts the writes.
        newestAtWrite.push_back(signals.NewestRecords(1));
    }
    std::vector<std::vector<std::string>> newestAtWrite;
};

// The signal time field for a UTC moment, as the server writes it in local time.
std::string LocalStamp(int64_t utc) {
    // Goes through the time zone of the machine running the test; a fixed text would give the
    // signal a different age in each zone.
    const LocalDateTime local = os::UtcToLocal(utc);
    char text[32];
    std::snprintf(text, sizeof text, "%04d.%02d.%02d %02d:%02d:%02d", local.year, local.month,
                  local.day, local.hour, local.minute, local.second);
    return text;
}

// The number fills the first two fields and the key the third: number 2 with key 200 starts
// "2,2,200,EA,USDJPY". The key, not the place in the feed, decides which signal is newest.
std::string SignalLine(int number, int key, std::string_view time) {
    const std::string n = std::to_string(number);
    return n + "," + n + "," + std::to_string(key) + ",EA,USDJPY,N,B,150.25,0,0,p," +
           std::string(time) + "\r\n";
}

struct PollFixture {
    // Serves a complete, working set of feeds, of which a test replaces only what it is about. The
    // number 5 differs from the initial 0, so a first poll fans out, and the signal is an hour
    // old, so it makes no sound.
    PollFixture() {
        settings.soundFile[kSlotSignal] = "sound\\signal.wav";
        server.Serve("zrnhnd_update.dat", "HTTP/1.0 200 OK\r\n\r\n5\r\n");
        server.Serve("zrnhnd_trader.dat", "HTTP/1.0 200 OK\r\n\r\n3,山田\r\n");
        server.Serve("zrnhnd_message.dat", "HTTP/1.0 200 OK\r\n\r\n1,3,10,こんにちは\r\n");
        server.Serve("zrnhnd_data.dat",
                     "HTTP/1.0 200 OK\r\n\r\n" + SignalLine(1, 100, LocalStamp(kNow - 3600)));
    }
    bool Poll() { return PollFeedServer(feeds, server, {settings, player, clock, &copyWriter}); }

    FeedServer server;
    Settings settings;
    RecordingPlayer player;
    FakeClock clock{kNow};
    RecordingCopyWriter copyWriter;
    FeedState feeds;
};

// Compared as a whole list, so the order counts too: the counter comes first, since it decides
// whether the other three are fetched.
const std::vector<std::string> kFanOut = {
    FeedUrl("zrnhnd_update.dat"), FeedUrl("zrnhnd_trader.dat"), FeedUrl("zrnhnd_message.dat"),
    FeedUrl("zrnhnd_data.dat")};

// Leading blanks and a sign are accepted and text after the digits is ignored. A result without an
// HTTP header is read as a body, and one without a number at its start gives 0.
TEST(UpdatePoll, ReadsTheCounterAsADecimalNumberAtTheStartOfTheBody) {
    struct Case {
        std::string_view result;
        int32_t number;
    };
    const Case cases[] = {
        {"HTTP/1.0 200 OK\r\n\r\n12abc", 12},
        {"12abc", 12},
        {"HTTP/1.0 200 OK\r\n\r\n  -4\r\n", -4},
        {"+7", 7},
        {"", 0},
        {"abc12", 0},
        {"HTTP/1.0 200 OK\r\n\r\n", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadChangeNumber(c.result), c.number) << c.result;
    }
}

TEST(UpdatePoll, AChangedNumberFansOutInOrderAndAnUnchangedOneFetchesNothingMore) {
    PollFixture f;
    EXPECT_TRUE(f.Poll());
    EXPECT_EQ(f.server.requests, kFanOut);
    EXPECT_EQ(f.feeds.lastChangeNumber, 5);
    EXPECT_EQ(f.feeds.senderNames.SenderName(3), "山田");
    EXPECT_EQ(f.settings.signalId[0], 3);
    // The message itself carries only sender number 3; the name on the page comes from the trader
    // feed.
    EXPECT_EQ(f.feeds.BuildMessagePage(), "　山田：こんにちは<br>\n<br>\n");
    EXPECT_EQ(f.feeds.signals.size(), 1u);
    EXPECT_EQ(f.copyWriter.newestAtWrite.size(), 1u);

    f.server.requests.clear();
    EXPECT_FALSE(f.Poll());
    EXPECT_EQ(f.server.requests, std::vector<std::string>{FeedUrl("zrnhnd_update.dat")});
    EXPECT_EQ(f.copyWriter.newestAtWrite.size(), 1u);

    // A change is a change: 5 to 4 fans out as well.
    f.server.requests.clear();
    // Served without a header, which counts as a plain body.
    f.server.Serve("zrnhnd_update.dat", "4");
    EXPECT_TRUE(f.Poll());
    EXPECT_EQ(f.server.requests, kFanOut);
    EXPECT_EQ(f.feeds.lastChangeNumber, 4);
}

TEST(UpdatePoll, NothingHappensWithoutAReadableNewNumber) {
    struct Case {
        const char* counter;  // nullptr: the fetch fails
    };
    // A new FeedState holds 0, so a served "0" is no change, and neither is text that reads as 0.
    for (const Case c : {Case{nullptr}, Case{""}, Case{"HTTP/1.0 200 OK\r\n\r\nnone"}, Case{"0"}}) {
        PollFixture f;
        if (c.counter == nullptr) {
            f.server.Fail("zrnhnd_update.dat");
        } else {
            f.server.Serve("zrnhnd_update.dat", c.counter);
        }
        EXPECT_FALSE(f.Poll()) << (c.counter ? c.counter : "failed");
        EXPECT_EQ(f.server.requests, std::vector<std::string>{FeedUrl("zrnhnd_update.dat")});
        EXPECT_EQ(f.feeds.lastChangeNumber, 0);
        EXPECT_TRUE(f.copyWriter.newestAtWrite.empty());
    }
}

// A captive portal answers the counter with its page, which would read as 0: a change.
TEST(UpdatePoll, APortalPageInPlaceOfTheCounterIsAFailedFetch) {
    PollFixture f;
    // Applies 5 first. On a new fixture a page read as 0 would equal the initial number, and the
    // test could not tell it from a failed fetch.
    ASSERT_TRUE(f.Poll());
    f.server.requests.clear();
    f.server.Serve("zrnhnd_update.dat",
                   "HTTP/1.1 200 OK\r\n\r\n<!DOCTYPE html><html><body>ログイン</body></html>");
    EXPECT_FALSE(f.Poll());
    EXPECT_EQ(f.server.requests, std::vector<std::string>{FeedUrl("zrnhnd_update.dat")});
    EXPECT_EQ(f.feeds.lastChangeNumber, 5);
    EXPECT_EQ(f.copyWriter.newestAtWrite.size(), 1u);
}

TEST(UpdatePoll, AFailedFeedDoesNotStopTheOthersAndWaitsForTheNextChange) {
    for (const std::string_view failing :
         {"zrnhnd_trader.dat", "zrnhnd_message.dat", "zrnhnd_data.dat"}) {
        PollFixture f;
        f.server.Fail(failing);
        EXPECT_TRUE(f.Poll()) << failing;
        EXPECT_EQ(f.server.requests, kFanOut) << failing;
        // The number is stored although a feed failed. That is why the next poll, which sees 5
        // again, does not retry the failed feed.
        EXPECT_EQ(f.feeds.lastChangeNumber, 5);
        EXPECT_EQ(f.feeds.senderNames.size(), failing == "zrnhnd_trader.dat" ? 0u : 1u);
        EXPECT_EQ(f.feeds.messages.size(), failing == "zrnhnd_message.dat" ? 0u : 1u);
        EXPECT_EQ(f.feeds.signals.size(), failing == "zrnhnd_data.dat" ? 0u : 1u);
        // The copy is written once per change, even when the signal feed is the one that failed.
        EXPECT_EQ(f.copyWriter.newestAtWrite.size(), 1u);

        f.server.requests.clear();
        EXPECT_FALSE(f.Poll());
        EXPECT_EQ(f.server.requests, std::vector<std::string>{FeedUrl("zrnhnd_update.dat")});
    }
}

// Fresh means younger than 180 seconds: 179 sounds, 180 does not. A signal time ahead of the clock
// gives a negative age and sounds as well, even a day ahead.
TEST(UpdatePoll, AFreshNewestSignalSoundsTheSignalSlot) {
    struct Case {
        int64_t age;  // now minus the signal time
        bool sounds;
    };
    const Case cases[] = {
        {0, true}, {179, true}, {180, false}, {181, false}, {-1, true}, {-86400, true},
    };
    for (const Case& c : cases) {
        // Signal 2 is the newest by its key of 200. Signal 3 comes last and is dated now, but its
        // key of 50 keeps it from sounding when signal 2 is too old.
        PollFixture f;
        // An older stale signal first: only the newest one counts.
        f.server.Serve("zrnhnd_data.dat", "HTTP/1.0 200 OK\r\n\r\n" +
                                              SignalLine(1, 100, LocalStamp(kNow - 3600)) +
                                              SignalLine(2, 200, LocalStamp(kNow - c.age)) +
                                              SignalLine(3, 50, LocalStamp(kNow)));
        EXPECT_TRUE(f.Poll());
        EXPECT_EQ(f.player.played, c.sounds ? std::vector<std::string>{"sound\\signal.wav"}
                                            : std::vector<std::string>{})
            << c.age;
    }
}

// An empty or failed feed leaves no newest signal, and neither 30 February nor "soon" gives a time
// to take an age from. The poll still returns true, because the counter changed.
TEST(UpdatePoll, NoSignalSoundWithoutAFreshSignal) {
    struct Case {
        const char* name;
        std::string signals;  // the signal feed; empty: the fetch fails
    };
    const Case cases[] = {
        {"empty store", "HTTP/1.0 200 OK\r\n\r\n"},
        {"failed fetch", ""},
        {"time not valid", "HTTP/1.0 200 OK\r\n\r\n" + SignalLine(1, 100, "2026.02.30 10:00:00")},
        {"time unreadable", "HTTP/1.0 200 OK\r\n\r\n" + SignalLine(1, 100, "soon")},
    };
    for (const Case& c : cases) {
        PollFixture f;
        if (c.signals.empty()) {
            f.server.Fail("zrnhnd_data.dat");
        } else {
            f.server.Serve("zrnhnd_data.dat", c.signals);
        }
        EXPECT_TRUE(f.Poll()) << c.name;
        EXPECT_TRUE(f.player.played.empty()) << c.name;
    }
}

// Signal 2 has the higher key and is the newest, but month 13 leaves it without an age. The sound
// does not fall back to signal 1, though that is only 10 seconds old; both still appear in the
// list.
TEST(UpdatePoll, ASignalWithoutAValidTimeNeitherSoundsNorHidesTheOthers) {
    PollFixture f;
    f.server.Serve("zrnhnd_data.dat", "HTTP/1.0 200 OK\r\n\r\n" +
                                          SignalLine(1, 100, LocalStamp(kNow - 10)) +
                                          SignalLine(2, 200, "2026.13.01 00:00:00"));
    EXPECT_TRUE(f.Poll());
    EXPECT_TRUE(f.player.played.empty());
    const std::vector<std::string> pane = RecentSignalLines(f.feeds.signals);
    // Two lines per signal, newest first, so signal 1 starts at index 2.
    ASSERT_EQ(pane.size(), 4u);
    EXPECT_EQ(pane[0], "-/- --:--:-- USDJPY #2-EA");
    const LocalDateTime at = os::UtcToLocal(kNow - 10);
    char first[64];
    // Month and day are not padded with zeros, the time of day is.
    std::snprintf(first, sizeof first, "%d/%d %02d:%02d:%02d USDJPY #1-EA", at.month, at.day,
                  at.hour, at.minute, at.second);
    EXPECT_EQ(pane[2], first);
}

TEST(UpdatePoll, EveryChangeWhileTheNewestSignalIsFreshSoundsItEvenWithItsSlotOff) {
    PollFixture f;
    setSlotEnabled(f.settings, kSlotSignal, false);  // the signal alert consults no switch
    f.server.Serve("zrnhnd_data.dat",
                   "HTTP/1.0 200 OK\r\n\r\n" + SignalLine(1, 100, LocalStamp(kNow - 10)));
    EXPECT_TRUE(f.Poll());
    EXPECT_EQ(f.player.played.size(), 1u);

    // Only a message changed: the counter moves, the same signal is still fresh.
    f.clock.Advance(60);
    f.server.Serve("zrnhnd_update.dat", "6");
    f.server.Serve("zrnhnd_message.dat", "1,3,10,a\n2,3,11,b\n");
    EXPECT_TRUE(f.Poll());
    // The signal is now 10 + 60 = 70 seconds old. Nothing remembers that it has sounded already,
    // so the change sounds it again.
    EXPECT_EQ(f.player.played.size(), 2u);
    EXPECT_EQ(f.copyWriter.newestAtWrite.size(), 2u);

    // Past its 180 seconds a further change is silent.
    f.clock.Advance(120);
    f.server.Serve("zrnhnd_update.dat", "7");
    EXPECT_TRUE(f.Poll());
    // At 10 + 60 + 120 = 190 seconds the signal is too old, and the count stays at 2.
    EXPECT_EQ(f.player.played.size(), 2u);
    EXPECT_EQ(f.copyWriter.newestAtWrite.back(), f.feeds.signals.NewestRecords(1));
}

// The fixture's server seen from a worker, held back until the test opens the gate.
class GatedFetcher : public UrlFetcher {
  public:
    // Keeps a reference to the server, which must outlive the fetcher, and its own copy of the
    // shared future, so that several fetchers can wait on one gate.
    GatedFetcher(const FeedServer& server, std::shared_future<void> gate)
        : server_(server), gate_(std::move(gate)) {}
    bool FetchUrl(const std::string& url, const std::string& cachePath, std::string& result,
                  HttpVersion version, std::string_view extraHeaders) const override {
        // Blocks until the gate opens. It stays open from then on, so the remaining fetches and
        // later polls pass straight through.
        gate_.wait();
        return server_.FetchUrl(url, cachePath, result, version, extraHeaders);
    }

  private:
    const FeedServer& server_;
    std::shared_future<void> gate_;
};

TEST(UpdatePoller, FetchesOnAWorkerAppliesOnTheWindowsThreadAndNeverOverlaps) {
    PollFixture f;
    FakeTaskWindow window;
    // The wake tells the window's thread that a worker is done; the result is applied only when
    // that thread calls RunFinished.
    BackgroundTasks tasks([&] { return window.Wake(); });
    std::promise<void> open;
    const std::shared_future<void> gate = open.get_future().share();
    UpdatePoller poller(
        f.feeds, tasks, [&](StopSignal&) { return std::make_unique<GatedFetcher>(f.server, gate); },
        std::string(kFeedBase), "iaweb0.dat");
    std::vector<bool> answers;
    const auto applied = [&](bool changed) { answers.push_back(changed); };
    const PollEffects effects{f.settings, f.player, f.clock, &f.copyWriter};

    ASSERT_TRUE(poller.Start(effects, applied));
    EXPECT_TRUE(poller.Running());
    // Refused without queueing: answers ends up with one entry for each accepted start.
    EXPECT_FALSE(poller.Start(effects, applied));  // the first one is still fetching

    open.set_value();
    ASSERT_TRUE(window.WaitForWakes(1));
    // Read only after the wake, because the worker adds to this list while it fetches.
    EXPECT_EQ(f.server.requests, kFanOut);
    // Fetched, not yet applied: the stores are the window thread's alone.
    EXPECT_EQ(f.feeds.lastChangeNumber, 0);
    EXPECT_TRUE(f.feeds.signals.empty());
    // Still refused after the fetch is done. A second poll started now would compare with the old
    // number 0 and fan out again.
    EXPECT_FALSE(poller.Start(effects, applied));

    tasks.RunFinished();
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(f.feeds.lastChangeNumber, 5);
    EXPECT_EQ(f.feeds.signals.size(), 1u);
    EXPECT_EQ(f.copyWriter.newestAtWrite.size(), 1u);
    EXPECT_FALSE(poller.Running());

    // The next poll compares with the number the first one applied.
    f.server.requests.clear();
    ASSERT_TRUE(poller.Start(effects, applied));
    ASSERT_TRUE(window.WaitForWakes(2));
    tasks.RunFinished();
    // The callback also runs for a poll without a change, with false.
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    EXPECT_EQ(f.server.requests, std::vector<std::string>{FeedUrl("zrnhnd_update.dat")});
}

}  // namespace
