// The real gadget against a data server whose clock runs behind the PC's: 90 seconds, which the
// gadget measures at start, alerts by and tells from the menu; 13 hours, which it does not apply
// but tells as a wrong clock.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "calendar/indicator_store.h"
#include "e2e/gadget_driver.h"
#include "e2e/ticklark_process.h"
#include "model/settings.h"
#include "res/resource.h"
#include "support/sample_server.h"

namespace {

constexpr int kServerBehindSeconds = 90;

class ServerClockCorrection : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(SampleServerPort(), 0) << "no sample server for this run";
        ASSERT_TRUE(SetServerClock("?offset=-" + std::to_string(kServerBehindSeconds)));
        program.PointAtServer(SampleServerBaseUrl());
        Settings settings;
        settings.autoTimeAdjust = true;
        WriteAcceptedSettings(program.Folder(), settings);
    }

    void TearDown() override {
        SetServerClock("");
        if (gadget != nullptr) {
            PostMessageW(gadget, WM_COMMAND, ID_EXIT, 0);
            EXPECT_EQ(ticklark.WaitForExit(), 0);
        }
    }

    // "?offset=S" runs the server's clock S seconds off the system's; "" puts it right.
    static bool SetServerClock(const std::string& query) {
        return SampleServerControl("clock" + query).has_value();
    }

    // The alert steps saved for the release the test ticked.
    uint32_t TickedReleaseSteps() const {
        IndicatorStore saved;
        int32_t nextId = 0;
        saved.load(program.Folder() + "setting\\iaindex2.dat", std::time(nullptr), nextId);
        IndicatorRecord probe;
        probe.name = kTickedName;
        probe.country = kTickedCountry;
        const IndicatorRecord* ticked = saved.findSame(probe);
        return ticked != nullptr ? ticked->firedSteps : 0u;
    }

    static constexpr char kTickedName[] = "米・FRB議長会見";
    static constexpr int kTickedCountry = 1;

    ProgramCopy program;
    TicklarkProcess ticklark{program};
    HWND gadget = nullptr;
};

TEST_F(ServerClockCorrection, AlertsFollowTheServersClockAndTheMenuTellsTheDifference) {
    // 80 seconds ahead by the server's clock, already 10 seconds past by the PC's: only a gadget
    // that follows the server ever sounds its one-minute step.
    const std::string storePath = program.Folder() + "setting\\iaindex2.dat";
    WriteTickedRelease(storePath, 80 - kServerBehindSeconds);
    gadget = StartAndWaitForGadget(ticklark);
    ASSERT_NE(gadget, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return (TickedReleaseSteps() & 1u) != 0; }, 60000))
        << "the one-minute step never sounded";

    PostMessageW(gadget, WM_COMMAND, ID_TIME_CORRECTION, 0);
    const std::optional<Message> told = AnswerMessage(20000);
    ASSERT_TRUE(told.has_value());
    const std::wstring head = L"PCの時計はサーバーより ";
    const std::wstring tail = L" 秒進んでいます。アラートは補正した時刻で鳴ります。";
    ASSERT_EQ(told->text.rfind(head, 0), 0u) << "told: " << told->text.size();
    ASSERT_GT(told->text.size(), head.size() + tail.size());
    EXPECT_EQ(told->text.substr(told->text.size() - tail.size()), tail);
    const double seconds = std::wcstod(told->text.c_str() + head.size(), nullptr);
    EXPECT_NEAR(seconds, kServerBehindSeconds, 2.0);
}

TEST_F(ServerClockCorrection, AClockHalfADayOffIsNotCorrectedAndTheUserIsTold) {
    // Thirteen hours: a PC clock set to the wrong day or zone, or a server that is wrong. The
    // gadget keeps the PC's clock, so a release 80 seconds ahead by it sounds its one-minute step.
    ASSERT_TRUE(SetServerClock("?offset=-46800"));
    const std::string storePath = program.Folder() + "setting\\iaindex2.dat";
    WriteTickedRelease(storePath, 80);
    gadget = StartAndWaitForGadget(ticklark);
    ASSERT_NE(gadget, nullptr);
    const std::wstring told =
        L"サーバーの時刻とPCの時刻が12時間を超えてずれているため、時差修正を行いませんでした。"
        L"PCの時計またはサーバーの設定を確認してください。";
    const std::optional<std::wstring> balloon = WaitForBalloon(L"12時間を超えて", 60000);
    ASSERT_TRUE(balloon.has_value()) << "the automatic correction told nothing";
    EXPECT_NE(balloon->find(told), std::wstring::npos);
    EXPECT_TRUE(WaitUntil([&] { return (TickedReleaseSteps() & 1u) != 0; }, 60000))
        << "the one-minute step never sounded by the PC's clock";

    PostMessageW(gadget, WM_COMMAND, ID_TIME_CORRECTION, 0);
    const std::optional<Message> answer = AnswerMessage(20000);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->text, told);
}

}  // namespace
