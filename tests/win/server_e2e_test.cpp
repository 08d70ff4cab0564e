// The real gadget against the sample data server: the calendar filled from the indicator feed
// at start, and the news balloon that brings a hidden gadget back on the news.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

#include "app/settings_file.h"
#include "res/resource.h"
#include "support/sample_server.h"
#include "win/ticklark_process.h"

namespace {

constexpr wchar_t kDialogClass[] = L"#32770";
constexpr wchar_t kGadgetTitle[] = L"__ZR__GADGET";
constexpr int kCalendarTab = 135;
constexpr int kNewsNext = 186;
constexpr UINT kTrayCallback = WM_USER + 101;
constexpr LPARAM kBalloonClicked = WM_USER + 5;

void Click(HWND window) {
    for (UINT message : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}) {
        SendMessageW(window, message, message == WM_MOUSEMOVE ? 0 : MK_LBUTTON, MAKELPARAM(5, 5));
    }
}

class ServerGadget : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(SampleServerPort(), 0) << "no sample server for this run";
        std::filesystem::create_directories(std::filesystem::path(program.Folder()) / "setting");
        WriteBytes(program.Folder() + "Ticklark.ini",
                   "[server]\r\nBaseUrl=" + SampleServerBaseUrl() + "\r\n");
        Settings settings;
        settings.termsAcceptedAt = static_cast<int>(std::time(nullptr));
        settings.noticeBalloon = false;  // so the last balloon is the news one
        SettingsFile::Save(program.SettingsPath(), settings);
        ASSERT_TRUE(ticklark.Start());
        gadget = WaitForWindow(kDialogClass, kGadgetTitle);
        ASSERT_NE(gadget, nullptr);
    }

    void TearDown() override {
        if (gadget != nullptr) {
            PostMessageW(gadget, WM_COMMAND, ID_EXIT, 0);
            EXPECT_EQ(ticklark.WaitForExit(), 0);
        }
    }

    ProgramCopy program;
    TicklarkProcess ticklark{program};
    HWND gadget = nullptr;
};

TEST_F(ServerGadget, TheCalendarDayListIsFilledFromTheIndicatorFeed) {
    Click(GetDlgItem(gadget, kCalendarTab));
    HWND list = GetDlgItem(gadget, IDC_INDEX_LIST);
    // The sample schedule has releases every day around today.
    ASSERT_TRUE(WaitUntil([&] { return SendMessageW(list, LB_GETCOUNT, 0, 0) > 1; }, 20000));
    EXPECT_NE(SendMessageW(list, LB_GETITEMDATA, 0, 0), 0);
    EXPECT_TRUE(std::filesystem::exists(program.Folder() + "setting\\iaindex2.dat"));
    Sleep(500);
    EXPECT_TRUE(SaveWindowPicture(gadget, ArtifactFolder() + "gadget-calendar-from-server.bmp"));
}

TEST_F(ServerGadget, ANewsBalloonClickShowsTheHiddenGadgetOnTheNews) {
    // The news arrive a second after start and are announced by a balloon.
    ASSERT_TRUE(WaitUntil(
        [&] { return std::filesystem::exists(program.Folder() + "setting\\iasnews.dat"); },
        20000));
    Click(GetDlgItem(gadget, kCalendarTab));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(GetDlgItem(gadget, kNewsNext)); }));

    PostMessageW(gadget, WM_KEYDOWN, VK_ESCAPE, 0);  // Escape hides the gadget
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(gadget); }));
    PostMessageW(gadget, kTrayCallback, 0, kBalloonClicked);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(gadget) != FALSE; }));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(GetDlgItem(gadget, kNewsNext)) != FALSE; }));
}

}  // namespace
