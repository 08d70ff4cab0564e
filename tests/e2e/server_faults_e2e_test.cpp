// The real gadget against a data server that misbehaves: it keeps answering and alerting while
// every request stalls, an error page never reaches a store or a message, and closing during a
// stalled download is prompt and saves everything. These run in a Wine desktop (see
// cmake/wine-run.sh), where closing a window costs what it costs on a real desktop.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "alerts/alert_timing.h"
#include "calendar/indicator_store.h"
#include "e2e/gadget_driver.h"
#include "e2e/ticklark_process.h"
#include "model/settings_file.h"
#include "res/resource.h"
#include "support/sample_server.h"

namespace {

constexpr char kStall[] = "_fault/stall=60/";
// The gadget answers within a few milliseconds here, and a fetch held on its thread would keep it
// silent for seconds; the margin is for other builds and suites sharing the two processors (a
// loaded run once answered one probe in 251 ms).
constexpr UINT kProbeMs = 1000;

int64_t NowMs() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    const int64_t ticks = (int64_t{now.dwHighDateTime} << 32) | now.dwLowDateTime;
    return ticks / 10000 - 11644473600000LL;  // from 1601 to 1970
}

// Top-level dialogs of the gadget's process captioned as the program's message boxes.
std::vector<HWND> MessageBoxesOf(HWND gadget) {
    struct Search {
        DWORD process;
        HWND gadget;
        std::vector<HWND> found;
    } search{0, gadget, {}};
    GetWindowThreadProcessId(gadget, &search.process);
    EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(param);
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            wchar_t className[32] = {};
            GetClassNameW(window, className, 32);
            if (process == s.process && window != s.gadget && IsWindowVisible(window) &&
                std::wstring(className) == kDialogClass) {
                s.found.push_back(window);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

size_t LoggedRequests(const std::string& resource, const std::string& fault) {
    const std::vector<std::string> log = SampleServerLog();
    return std::count_if(log.begin(), log.end(), [&](const std::string& line) {
        return line.find(resource) != line.npos && line.find(fault) != line.npos;
    });
}

class ServerFaults : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(SampleServerPort(), 0) << "no sample server for this run";
        WriteAcceptedSettings(program.Folder());
    }

    void TearDown() override {
        if (ticklark.IsRunning()) {
            for (HWND box : MessageBoxesOf(gadget)) {
                PostMessageW(box, WM_COMMAND, IDOK, 0);
            }
            PostMessageW(gadget, WM_COMMAND, ID_EXIT, 0);
            EXPECT_EQ(ticklark.WaitForExit(), 0);
        }
    }

    // The data server's address with a fault for every request, polled every 2 seconds.
    void PointAtServer(const std::string& faultPrefix) {
        WriteBytes(program.Folder() + "Ticklark.ini",
                   "[server]\r\nBaseUrl=" + SampleServerBaseUrl(faultPrefix) +
                       "\r\nPollSeconds=2\r\nTimeoutMs=3000\r\n");
    }

    void ExitThroughTheMenu() {
        PostMessageW(gadget, WM_COMMAND, ID_EXIT, 0);
        EXPECT_EQ(ticklark.WaitForExit(), 0);
    }

    std::string SettingFile(const char* name) const {
        return program.Folder() + "setting\\" + name;
    }

    ProgramCopy program;
    TicklarkProcess ticklark{program};
    HWND gadget = nullptr;
};

TEST_F(ServerFaults, AStalledServerNeverHoldsTheGadgetAndTheAlertStepsComeOnTime) {
    // A ticked release 80 s ahead: its one-minute step falls due 20 s after start, its
    // 20-second step 60 s after start.
    const int64_t releaseTime = WriteTickedRelease(SettingFile("iaindex2.dat"), 80);
    PointAtServer(kStall);
    gadget = StartAndWaitForGadget(ticklark);
    ASSERT_NE(gadget, nullptr);

    const auto firedSteps = [&] { return FiredSteps(SettingFile("iaindex2.dat")); };
    const struct {
        uint32_t bit;
        int64_t dueMs;  // the first second in which the step's window is open
        const char* name;
    } steps[] = {
        {1u, (releaseTime - 59) * 1000, "one minute"},
        {kJustBeforeStepBit, (releaseTime - 19) * 1000, "20 seconds"},
    };
    std::map<uint32_t, int64_t> firedAtMs;

    int probes = 0;
    int unanswered = 0;
    int64_t slowestMs = 0;
    bool menuCheckAsked = false;
    const int64_t endMs = (releaseTime - 15) * 1000;
    while (NowMs() < endMs) {
        const int64_t askedAt = NowMs();
        DWORD_PTR answer = 0;
        if (SendMessageTimeoutW(gadget, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kProbeMs, &answer) == 0) {
            ++unanswered;
        }
        slowestMs = std::max(slowestMs, NowMs() - askedAt);
        ++probes;
        const uint32_t fired = firedSteps();
        for (const auto& step : steps) {
            if ((fired & step.bit) != 0 && firedAtMs.count(step.bit) == 0) {
                firedAtMs[step.bit] = NowMs();
            }
        }
        if (!menuCheckAsked && probes == 25) {
            // The menu's update check, while the start-up check and the polls still stall.
            PostMessageW(gadget, WM_COMMAND, ID_CHECK_UPDATE, 0);
            menuCheckAsked = true;
        }
        Sleep(150);
    }

    EXPECT_GT(probes, 200);
    EXPECT_EQ(unanswered, 0) << "slowest answer " << slowestMs << " ms";
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_EQ(firedAtMs.count(step.bit), 1u) << "the step never sounded";
        // The tick looks every second; the store file is read every 150 ms or so.
        EXPECT_LT(firedAtMs[step.bit] - step.dueMs, 2000);
        EXPECT_GT(firedAtMs[step.bit] - step.dueMs, -1000);
    }
    // The server logs a stalled request when its stall ends, up to a minute after the poll
    // asked; on a loaded machine the first poll may have asked late.
    EXPECT_TRUE(WaitUntil([] { return LoggedRequests("zrnhnd_update.dat", "stall") >= 1; }, 65000));
}

TEST_F(ServerFaults, AnErrorStatusChangesNoStoreAndShowsNoMessage) {
    // Items in every store first, from the healthy server. No release gets its alert, so no
    // alert step marks the indicator store while the faults are watched.
    Settings settings;
    settings.alertRank = 99;
    WriteAcceptedSettings(program.Folder(), settings);
    PointAtServer("");
    gadget = StartAndWaitForGadget(ticklark);
    ASSERT_NE(gadget, nullptr);
    for (const char* name : {"iaindex2.dat", "iasnews.dat", "ianews.dat"}) {
        ASSERT_TRUE(
            WaitUntil([&] { return std::filesystem::file_size(SettingFile(name)) > 0; }, 20000))
            << name;
    }
    ExitThroughTheMenu();

    const struct {
        const char* fault;
        const char* logged;
    } statuses[] = {
        {"_fault/status=HTTP%2F1.0%20404%20Not%20Found/", "status=HTTP/1.0%20404"},
        {"_fault/status=HTTP%2F1.1%20500%20Internal%20Server%20Error/", "status=HTTP/1.1%20500"},
    };
    for (const auto& status : statuses) {
        SCOPED_TRACE(status.fault);
        const size_t versionAsked = LoggedRequests("prims/version.dat", status.logged);
        const size_t noticesAsked = LoggedRequests("zrninfo.dat", status.logged);
        PointAtServer(status.fault);
        gadget = StartAndWaitForGadget(ticklark);
        ASSERT_NE(gadget, nullptr);
        Sleep(300);
        std::map<std::string, std::string> before;
        for (const char* name : {"iaindex2.dat", "iasnews.dat", "ianews.dat"}) {
            before[name] = ReadBytes(SettingFile(name));
        }
        // Every fetch of start-up has had its answer: the version, and the notices, asked last.
        ASSERT_TRUE(WaitUntil(
            [&] {
                return LoggedRequests("prims/version.dat", status.logged) > versionAsked &&
                       LoggedRequests("zrninfo.dat", status.logged) > noticesAsked &&
                       LoggedRequests("iadat2.dat", status.logged) > 0;
            },
            30000));
        Sleep(1500);
        for (const auto& [name, bytes] : before) {
            EXPECT_EQ(ReadBytes(SettingFile(name.c_str())), bytes) << name;
        }
        EXPECT_TRUE(MessageBoxesOf(gadget).empty());
        ExitThroughTheMenu();
    }
}

TEST_F(ServerFaults, ClosingDuringAStalledDownloadIsPromptAndSavesEverything) {
    PointAtServer(kStall);
    gadget = StartAndWaitForGadget(ticklark);
    ASSERT_NE(gadget, nullptr);
    // The downloads of start-up and a poll are under way and stalled by now.
    Sleep(3000);
    ASSERT_TRUE(ticklark.IsRunning());
    SetWindowPos(gadget, nullptr, 123, 45, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    const auto positionSaved = [&] {
        Settings saved;
        SettingsFile::Load(program.SettingsPath(), saved);
        return saved.windowX == 123 && saved.windowY == 45;
    };
    const int64_t closedAt = NowMs();
    PostMessageW(gadget, WM_COMMAND, ID_EXIT, 0);
    ASSERT_TRUE(WaitUntil(positionSaved, 10000));
    EXPECT_LT(NowMs() - closedAt, 500) << "saved";
    // The workers are told to stop and waited for at most a second.
    EXPECT_EQ(ticklark.WaitForExit(10000), 0);
    EXPECT_LT(NowMs() - closedAt, 2000) << "ended";
    for (const char* name : {"iaindex2.dat", "iasnews.dat", "ianews.dat", "iaacm.dat"}) {
        EXPECT_TRUE(std::filesystem::exists(SettingFile(name))) << name;
    }
}

}  // namespace
