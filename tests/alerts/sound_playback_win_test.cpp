/*
 * Runs SoundPlayback against a recorder instead of real media and real delays, so a test can check
 * the exact commands, their order and the thread that issued each. The recorder is passed in
 * twice, as media control and as sleeper, and worker threads write to it under its mutex. A
 * finished playback reports by a window message, which reaches OnSoundDone only while the test
 * thread pumps DoneWindow. Tests that need overlap hold the play limit first, wait until the
 * threads are inside it, and release it before pumping for the done messages.
 */
#include "alerts/sound_playback_win.h"
#include "ui/app_messages.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr char kProgramFolder[] = "C:\\Program Files\\Ticklark\\";
// Bounds both wait loops below. A passing test leaves them as soon as its condition holds, so a
// large value costs time only on failure.
constexpr DWORD kPatienceMs = 10000;

// Stands in for the media control interface and the waits: records every command and wait with
// the thread that made it, returns from waits at once, and can hold playbacks inside their
// 20-second play limit so that they overlap for as long as a test needs.
class PlaybackRecorder final : public MediaControl, public Sleeper {
  public:
    // The event is manual-reset and starts signaled. Waits therefore pass straight through until
    // HoldPlayLimit, and one ReleasePlayLimit frees all held threads, where an auto-reset event
    // would let a single one go.
    PlaybackRecorder() : playLimitOpen_(CreateEventW(nullptr, TRUE, TRUE, nullptr)) {}
    ~PlaybackRecorder() override { CloseHandle(playLimitOpen_); }

    void Send(const std::string& command) override { Record("send " + command); }
    void PlayWaveFile(const std::string& path) override { Record("wave " + path); }
    void Wait(int milliseconds) override {
        // The event is recorded before the thread blocks, so a test that sees "wait 20000" knows
        // the thread has reached its play limit. Start delays and the one-second waits are
        // recorded too but never held.
        Record("wait " + std::to_string(milliseconds));
        if (milliseconds == 20000) {
            WaitForSingleObject(playLimitOpen_, INFINITE);
        }
    }

    void HoldPlayLimit() { ResetEvent(playLimitOpen_); }
    void ReleasePlayLimit() { SetEvent(playLimitOpen_); }

    struct Event {
        DWORD thread;
        std::string what;
    };

    // Returns a copy made under the lock, so a caller can loop over it while workers go on
    // recording.
    std::vector<Event> Events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }

    size_t Count(const std::string& what) const {
        std::lock_guard lock(mutex_);
        size_t count = 0;
        for (const Event& event : events_) {
            count += event.what == what ? 1 : 0;
        }
        return count;
    }

    // What each thread did, the threads in the order of their first event.
    std::vector<std::vector<std::string>> ByThread() const {
        // threads[i] and logs[i] belong together. Events from threads A, B, A give two logs, the
        // first with both of A's entries in their order and the second with B's one.
        std::vector<DWORD> threads;
        std::vector<std::vector<std::string>> logs;
        for (const Event& event : Events()) {
            size_t i = 0;
            while (i < threads.size() && threads[i] != event.thread) {
                ++i;
            }
            if (i == threads.size()) {
                threads.push_back(event.thread);
                logs.emplace_back();
            }
            logs[i].push_back(event.what);
        }
        return logs;
    }

  private:
    void Record(std::string what) {
        std::lock_guard lock(mutex_);
        // Record runs on the thread that made the call, so the id taken here is that of the
        // playback thread, or of the test thread when the wave player is used.
        events_.push_back({GetCurrentThreadId(), std::move(what)});
    }

    mutable std::mutex mutex_;
    std::vector<Event> events_;
    HANDLE playLimitOpen_;
};

// A message-only window in the part of the gadget window: hands each sound-done message to the
// playback, as the gadget does, and remembers what arrived.
class DoneWindow {
  public:
    struct Done {
        WPARAM playback;
        LPARAM lParam;
        // What OnSoundDone answered for this message; false as well when no playback was handed to
        // the window.
        bool wasListed;
    };

    DoneWindow() {
        // The static makes registration happen once per process. Every test builds its own
        // DoneWindow, and registering the same class name a second time would fail.
        static const ATOM windowClass = [] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = &DoneWindow::Procedure;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = L"TicklarkSoundDoneTest";
            return RegisterClassW(&wc);
        }();
        hwnd_ = CreateWindowExW(0, MAKEINTATOM(windowClass), L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
        // Messages that arrive during CreateWindowExW find no pointer here yet, which is why
        // Procedure checks for null before using it.
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~DoneWindow() { DestroyWindow(hwnd_); }
    // The window keeps a pointer to this very object and the destructor destroys the window, so a
    // copy would leave two owners of one handle.
    DoneWindow(const DoneWindow&) = delete;
    DoneWindow& operator=(const DoneWindow&) = delete;

    HWND Handle() const { return hwnd_; }
    void HandTo(SoundPlayback* playback) { playback_ = playback; }
    const std::vector<Done>& Arrived() const { return arrived_; }

    // Runs the message loop until `condition` holds; false when it still does not after a while.
    bool PumpUntil(const std::function<bool()>& condition) {
        const ULONGLONG deadline = GetTickCount64() + kPatienceMs;
        for (;;) {
            MSG msg;
            // Empties the queue before the condition is looked at, so the condition sees the
            // effect of every message already waiting. The deadline is checked last, which gives
            // the condition at least one try.
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            if (condition()) {
                return true;
            }
            if (GetTickCount64() > deadline) {
                return false;
            }
            // Sleeps until a message comes in or 50 ms pass, so a condition that changes without a
            // message is still noticed.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        }
    }

    bool PumpUntilArrived(size_t count) {
        return PumpUntil([&] { return arrived_.size() >= count; });
    }

  private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<DoneWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (message == app_message::kSoundDone && self != nullptr) {
            // OnSoundDone runs before the entry is added to arrived_. Once PumpUntilArrived
            // returns true, the playback has already dealt with those messages, and RunningCount
            // can be checked at once.
            const bool listed = self->playback_ != nullptr && self->playback_->OnSoundDone(wParam);
            self->arrived_.push_back({wParam, lParam, listed});
            return 0;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }

    HWND hwnd_ = nullptr;
    SoundPlayback* playback_ = nullptr;
    std::vector<Done> arrived_;
};

// Polls a condition that worker threads make true.
bool WaitUntil(const std::function<bool()>& condition) {
    const ULONGLONG deadline = GetTickCount64() + kPatienceMs;
    while (!condition()) {
        if (GetTickCount64() > deadline) {
            return false;
        }
        Sleep(1);
    }
    return true;
}

// What one playback thread is expected to do.
std::vector<std::string> ExpectedPlayback(const std::string& open, const std::string& alias,
                                          int delayWaitMs) {
    // A playback logs seven entries, with an eighth in front when there is a delay: 2000 puts
    // "wait 2000" before the open command, while 0 adds nothing.
    std::vector<std::string> log;
    if (delayWaitMs != 0) {
        log.push_back("wait " + std::to_string(delayWaitMs));
    }
    const std::vector<std::string> rest = {
        "send " + open, "send play " + alias,  "wait 20000", "send stop " + alias,
        "wait 1000",    "send close " + alias, "wait 1000",
    };
    log.insert(log.end(), rest.begin(), rest.end());
    return log;
}

class SoundPlaybackTest : public ::testing::Test {
  protected:
    SoundPlaybackTest() {
        playback.SetMainWindow(window.Handle());
        window.HandTo(&playback);
    }
    ~SoundPlaybackTest() override {
        // Let threads a failed test left behind finish before their window goes.
        recorder->ReleasePlayLimit();
        // Pumping is needed here because a playback leaves the running list when its done message
        // is handled.
        window.PumpUntil([&] { return playback.RunningCount() == 0; });
    }

    // Counts the limit waits begun so far, not the threads still held, so the number does not fall
    // after a release.
    size_t ThreadsInPlayLimit() const { return recorder->Count("wait 20000"); }

    Settings settings;
    std::shared_ptr<PlaybackRecorder> recorder = std::make_shared<PlaybackRecorder>();
    DoneWindow window;
    // Declared last because it is built from the settings and the recorder. It is also destroyed
    // first, while the window its threads report to still exists.
    SoundPlayback playback{settings, kProgramFolder, recorder, recorder};
};

TEST_F(SoundPlaybackTest, OverlappingPlaybacksGetConsecutiveAliasesAndLeaveTheTableWhenDone) {
    recorder->HoldPlayLimit();
    playback.playSound("sound\\default\\1.mp3", 0);
    // Waiting for the first thread before starting the second fixes the order of first events, and
    // so which log is logs[0] below.
    ASSERT_TRUE(WaitUntil([&] { return ThreadsInPlayLimit() == 1; }));
    playback.playSound("C:\\Sounds\\Chime.WAV", 2000);
    ASSERT_TRUE(WaitUntil([&] { return ThreadsInPlayLimit() == 2; }));
    EXPECT_EQ(playback.RunningCount(), 2u);

    recorder->ReleasePlayLimit();
    ASSERT_TRUE(window.PumpUntilArrived(2));
    EXPECT_EQ(playback.RunningCount(), 0u);
    const std::vector<DoneWindow::Done>& arrived = window.Arrived();
    // After the release the two threads may finish in either order, so the identities are compared
    // with each other and not with the order of starting.
    EXPECT_NE(arrived[0].playback, arrived[1].playback);
    for (const DoneWindow::Done& done : arrived) {
        EXPECT_TRUE(done.wasListed);
        EXPECT_EQ(done.lParam, 0);
    }

    const auto logs = recorder->ByThread();
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[0],
              ExpectedPlayback("open \"C:\\Program Files\\Ticklark\\sound\\default\\1.mp3\""
                               " type mpegvideo alias ZRMedia00000000",
                               "ZRMedia00000000", 0));
    EXPECT_EQ(logs[1], ExpectedPlayback("open \"C:\\Sounds\\Chime.WAV\" alias ZRMedia00000001",
                                        "ZRMedia00000001", 2000));
    // playSound itself issues no command and no wait on the caller's thread; the whole sequence,
    // start delay included, belongs to the worker.
    for (const PlaybackRecorder::Event& event : recorder->Events()) {
        EXPECT_NE(event.thread, GetCurrentThreadId()) << event.what;
    }
}

TEST_F(SoundPlaybackTest, EveryOverlappingPlaybackIsListedUntilItsOwnDoneMessage) {
    // Each thread frees its job before the next one is made, so a freed job's memory is likely
    // handed to the next: the identities must still differ.
    constexpr size_t kPlaybacks = 8;
    recorder->HoldPlayLimit();
    for (size_t started = 1; started <= kPlaybacks; ++started) {
        playback.playSound("sound\\default\\1.mp3", 0);
        ASSERT_TRUE(WaitUntil([&] { return ThreadsInPlayLimit() == started; }));
    }
    EXPECT_EQ(playback.RunningCount(), kPlaybacks);

    recorder->ReleasePlayLimit();
    ASSERT_TRUE(window.PumpUntilArrived(kPlaybacks));
    EXPECT_EQ(playback.RunningCount(), 0u);
    // A set drops duplicates, so a size of eight at the end proves that no two playbacks shared an
    // identity.
    std::set<WPARAM> identities;
    for (const DoneWindow::Done& done : window.Arrived()) {
        EXPECT_TRUE(done.wasListed);
        identities.insert(done.playback);
    }
    EXPECT_EQ(identities.size(), kPlaybacks);
}

TEST_F(SoundPlaybackTest, EachFileIsOpenedByItsAbsolutePathAndKind) {
    struct Case {
        const char* path;
        int delayMs;
        const char* open;
        const char* alias;
        // Kept apart from delayMs because the two can differ: a delay of -5 is expected to cause
        // no wait at all.
        int delayWaitMs;
    };
    const Case cases[] = {
        {"sound\\Alert.WAV", 0,
         "open \"C:\\Program Files\\Ticklark\\sound\\Alert.WAV\" alias ZRMedia00000000",
         "ZRMedia00000000", 0},
        {"D:\\mine\\news.wma", 1000, "", "ZRMedia00000001", 1000},
        {"\\\\server\\share\\s.wav", 0,
         "open \"C:\\Program Files\\Ticklark\\\\\\server\\share\\s.wav\" alias ZRMedia00000002",
         "ZRMedia00000002", 0},
        {"D:\\サウンド\\ア.mp3", 0,
         "open \"D:\\サウンド\\ア.mp3\" type mpegvideo alias ZRMedia00000003", "ZRMedia00000003",
         0},
        {"d:\\x.wav", -5, "open \"d:\\x.wav\" alias ZRMedia00000004", "ZRMedia00000004", 0},
    };
    size_t played = 0;
    // Each playback finishes before the next starts, yet the expected aliases run on from 0 to 4,
    // so a number is not given out again once its playback is done. The .wma row has an empty open
    // command, but the rest of its sequence still runs.
    for (const Case& c : cases) {
        playback.playSound(c.path, c.delayMs);
        ++played;
        ASSERT_TRUE(window.PumpUntilArrived(played)) << c.path;
        EXPECT_TRUE(window.Arrived().back().wasListed) << c.path;
        const auto logs = recorder->ByThread();
        ASSERT_EQ(logs.size(), played) << c.path;
        EXPECT_EQ(logs.back(), ExpectedPlayback(c.open, c.alias, c.delayWaitMs)) << c.path;
    }
    EXPECT_EQ(playback.RunningCount(), 0u);
}

TEST_F(SoundPlaybackTest, APathWithADoubleQuoteSendsNothingAndStillReportsDone) {
    // The quote in the name would end the quoted file name inside the open command and turn the
    // rest into command words. The playback is still listed and still reports done, so nothing
    // stays behind in the running list.
    playback.playSound("sound\\a\" alias ZRMedia00000000 wait.wav", 0);
    ASSERT_TRUE(window.PumpUntilArrived(1));
    EXPECT_TRUE(window.Arrived()[0].wasListed);
    EXPECT_EQ(playback.RunningCount(), 0u);
    EXPECT_TRUE(recorder->Events().empty());
}

TEST_F(SoundPlaybackTest, TheWavePlayerStartsTheFileAtOnceWithoutAThread) {
    // In this mode a relative path is still completed with the program folder, but the delay of
    // 1000 is not waited for and an .mp3 goes to the wave player too.
    settings.playSoundDirect = 1;
    playback.playSound("sound\\default\\anews.wav", 1000);
    playback.playSound("E:\\x.mp3", 0);
    EXPECT_EQ(playback.RunningCount(), 0u);
    const std::vector<PlaybackRecorder::Event> events = recorder->Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].what, "wave C:\\Program Files\\Ticklark\\sound\\default\\anews.wav");
    EXPECT_EQ(events[1].what, "wave E:\\x.mp3");
    for (const PlaybackRecorder::Event& event : events) {
        EXPECT_EQ(event.thread, GetCurrentThreadId());
    }

    // The option is read at every call.
    settings.playSoundDirect = 0;
    playback.playSound("sound\\default\\anews.wav", 1000);
    // This holds even if the thread has already finished, because its done message takes effect
    // only in the pumping below. The alias is number 0, so the two direct plays used up none.
    EXPECT_EQ(playback.RunningCount(), 1u);
    ASSERT_TRUE(window.PumpUntilArrived(1));
    EXPECT_EQ(recorder->ByThread().back(),
              ExpectedPlayback("open \"C:\\Program Files\\Ticklark\\sound\\default\\anews.wav\""
                               " alias ZRMedia00000000",
                               "ZRMedia00000000", 1000));
}

TEST_F(SoundPlaybackTest, ShutdownClosesTheListedThreadsWithoutWaitingForThem) {
    recorder->HoldPlayLimit();
    playback.playSound("sound\\default\\anews.wav", 0);
    playback.playSound("sound\\default\\ainfo.wav", 0);
    ASSERT_TRUE(WaitUntil([&] { return ThreadsInPlayLimit() == 2; }));

    playback.CloseAll();  // returns while both threads are still held
    // Both threads sit in a wait that ends only with ReleasePlayLimit, so a CloseAll that waited
    // for them would never get this far.
    EXPECT_EQ(playback.RunningCount(), 0u);

    recorder->ReleasePlayLimit();
    ASSERT_TRUE(window.PumpUntilArrived(2));
    for (const DoneWindow::Done& done : window.Arrived()) {
        // The messages still arrive, but CloseAll has emptied the list, so OnSoundDone no longer
        // knows their playbacks. Each thread nevertheless closes its own media, as the counts
        // below show.
        EXPECT_FALSE(done.wasListed);
    }
    EXPECT_EQ(recorder->Count("send close ZRMedia00000000"), 1u);
    EXPECT_EQ(recorder->Count("send close ZRMedia00000001"), 1u);
}

TEST(SoundPlaybackLifetime, APlaybackFinishesAfterItsPlayerIsGone) {
    Settings settings;
    auto recorder = std::make_shared<PlaybackRecorder>();
    // The window is not handed the player here, since the message arrives after the player is
    // destroyed and would be passed on through a dangling pointer.
    DoneWindow window;
    auto player = std::make_unique<SoundPlayback>(settings, kProgramFolder, recorder, recorder);
    player->SetMainWindow(window.Handle());
    recorder->HoldPlayLimit();
    player->playSound("sound\\default\\asignal.wav", 0);
    ASSERT_TRUE(WaitUntil([&] { return recorder->Count("wait 20000") == 1; }));

    // The thread is held in its play limit at this point, so its stop, close and done message all
    // have to work without the player.
    player.reset();
    recorder->ReleasePlayLimit();
    ASSERT_TRUE(window.PumpUntilArrived(1));
    EXPECT_EQ(recorder->ByThread().back(),
              ExpectedPlayback("open \"C:\\Program Files\\Ticklark\\sound\\default\\asignal.wav\""
                               " alias ZRMedia00000000",
                               "ZRMedia00000000", 0));
}

}  // namespace
