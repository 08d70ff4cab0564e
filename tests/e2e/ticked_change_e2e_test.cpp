// A release the user ticked, changed by the data server between two starts of the real gadget:
// moved, it is told in a balloon and sounds at its new time; its result, once it arrives, is
// told in a balloon too.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <optional>
#include <string>

#include "calendar/indicator_store.h"
#include "common/os.h"
#include "e2e/gadget_driver.h"
#include "e2e/ticklark_process.h"
#include "model/settings.h"
#include "res/resource.h"
#include "support/sample_server.h"

namespace {

constexpr char kAlertTitleStart[] = "米・FRB議長緊急会見(";
constexpr int64_t kFarAheadSeconds = 30 * 60;

// The release time of the release in a /_control/alert answer: "alert ", then its feed line,
// which starts with the local date and time ("alert 2026/12/16##18:05##10##...").
std::optional<int64_t> AlertReleaseTime(const std::optional<std::string>& answer) {
    LocalDateTime time{};
    if (!answer || std::sscanf(answer->c_str(), "alert %d/%d/%d##%d:%d", &time.year, &time.month,
                               &time.day, &time.hour, &time.minute) != 5) {
        return std::nullopt;
    }
    return os::LocalToUtc(time);
}

// The server's alert release moved to the first whole minute at least `secondsAhead` from now;
// its new release time.
std::optional<int64_t> MoveAlertRelease(int64_t secondsAhead) {
    const std::optional<int64_t> current = AlertReleaseTime(SampleServerControl("alert"));
    if (!current) {
        return std::nullopt;
    }
    const int64_t wanted = (std::time(nullptr) + secondsAhead + 59) / 60 * 60;
    const int64_t minutes = (wanted - *current) / 60;
    return AlertReleaseTime(SampleServerControl("alert?minutes=" + std::to_string(minutes)));
}

class ServerTickedChanges : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(SampleServerPort(), 0) << "no sample server for this run";
        program.PointAtServer(SampleServerBaseUrl());
        Settings settings;
        settings.autoTimeAdjust = false;
        WriteAcceptedSettings(program.Folder(), settings);
        // The release far ahead and without a result: the first start ticks it (five stars reach
        // the alert rank) and nothing of it is due.
        ASSERT_TRUE(SampleServerControl("alert?actual=").has_value());
        ASSERT_TRUE(MoveAlertRelease(kFarAheadSeconds).has_value());
    }

    void TearDown() override {
        Stop();
        SampleServerControl("alert?actual=");
    }

    // Starts the gadget and waits until its store holds the alert release.
    void Start() {
        gadget = StartAndWaitForGadget(ticklark);
        ASSERT_NE(gadget, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return SavedAlertRelease().has_value(); }, 120000))
            << "the alert release never reached the store";
    }

    void Stop() {
        if (gadget != nullptr) {
            PostMessageW(gadget, WM_COMMAND, ID_EXIT, 0);
            EXPECT_EQ(ticklark.WaitForExit(), 0);
            gadget = nullptr;
        }
    }

    std::optional<IndicatorRecord> SavedAlertRelease() const {
        IndicatorStore saved;
        int32_t nextId = 0;
        saved.load(program.Folder() + "setting\\iaindex2.dat", std::time(nullptr), nextId);
        for (const auto& [position, record] : saved.records()) {
            if (record.name.view().starts_with(kAlertTitleStart)) {
                return record;
            }
        }
        return std::nullopt;
    }

    ProgramCopy program;
    TicklarkProcess ticklark{program};
    HWND gadget = nullptr;
};

TEST_F(ServerTickedChanges, AMovedReleaseIsToldAndSoundsAtItsNewTime) {
    Start();
    const std::optional<IndicatorRecord> before = SavedAlertRelease();
    ASSERT_TRUE(before.has_value());
    ASSERT_TRUE(before->alertOn);
    Stop();

    // 80 to 139 seconds ahead: the one-minute step comes due within the test, the old time
    // would have sounded nothing for half an hour.
    const std::optional<int64_t> moved = MoveAlertRelease(80);
    ASSERT_TRUE(moved.has_value());
    Start();
    const std::optional<std::wstring> told = WaitForBalloon(L"→", 60000);
    ASSERT_TRUE(told.has_value()) << "no balloon told the move";
    EXPECT_NE(told->find(L"米・FRB議長緊急会見("), std::wstring::npos);
    EXPECT_TRUE(WaitUntil(
        [&] {
            const std::optional<IndicatorRecord> now = SavedAlertRelease();
            return now && now->releaseTime == *moved && (now->firedSteps & 1u) != 0;
        },
        150000))
        << "the one-minute step did not sound at the new time";
}

TEST_F(ServerTickedChanges, AResultIsToldWithItsForecastAndPrevious) {
    Start();
    Stop();
    ASSERT_TRUE(SampleServerControl("alert?actual=%2B0.3%25").has_value());
    Start();
    const std::optional<std::wstring> told = WaitForBalloon(L"+0.3%", 60000);
    ASSERT_TRUE(told.has_value()) << "no balloon told the result";
    EXPECT_NE(told->find(L"米・FRB議長緊急会見("), std::wstring::npos);
}

}  // namespace
