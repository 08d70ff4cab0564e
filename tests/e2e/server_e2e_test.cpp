// The real gadget against the sample data server: every view filled from the feeds at start,
// and the balloon that brings a hidden gadget back on what it announced.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "calendar/indicator_store.h"
#include "e2e/gadget_driver.h"
#include "e2e/ticklark_process.h"
#include "gadget/tray_icon_win.h"
#include "res/resource.h"
#include "support/sample_server.h"
#include "ui/app_messages.h"

namespace {

// The stores are written empty at start; items mean the feed has arrived.
bool HoldsItems(const std::string& storePath) {
    std::error_code error;
    return std::filesystem::file_size(storePath, error) > 0 && !error;
}

class ServerGadget : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(SampleServerPort(), 0) << "no sample server for this run";
        program.PointAtServer(SampleServerBaseUrl(), 2);
        WriteAcceptedSettings(program.Folder());
        gadget = StartAndWaitForGadget(ticklark);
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

TEST_F(ServerGadget, EveryViewShowsTheServersData) {
    // The first view is the news, switched to just after creation.
    ASSERT_TRUE(WaitUntil([&] { return Shown(gadget, kNewsNextButton); }));
    Click(GetDlgItem(gadget, kCalendarTab));
    HWND list = GetDlgItem(gadget, IDC_INDEX_LIST);
    // The sample schedule has releases every day around today.
    ASSERT_TRUE(WaitUntil([&] { return SendMessageW(list, LB_GETCOUNT, 0, 0) > 1; }, 20000));
    // Every row carries the id of a release in the saved store (0 would be the empty-day row).
    IndicatorStore saved;
    int32_t nextId = 0;
    saved.load(program.Folder() + "setting\\iaindex2.dat", std::time(nullptr), nextId);
    const LRESULT rows = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT row = 0; row < rows; ++row) {
        const auto id = static_cast<int32_t>(SendMessageW(list, LB_GETITEMDATA, row, 0));
        EXPECT_NE(id, 0) << "row " << row;
        EXPECT_NE(saved.findById(id), nullptr) << "row " << row;
    }
    EXPECT_TRUE(IsWindowVisible(list));
    Sleep(500);
    EXPECT_TRUE(SaveWindowPicture(gadget, ArtifactFolder() + "gadget-calendar-from-server.bmp"));

    const struct {
        int tab;
        const char* store;
        const char* name;
    } views[] = {{kNewsTab, "iasnews.dat", "news"}, {kNoticesTab, "ianews.dat", "notices"}};
    for (const auto& view : views) {
        SCOPED_TRACE(view.name);
        const std::string store = program.Folder() + "setting\\" + view.store;
        ASSERT_TRUE(WaitUntil([&] { return HoldsItems(store); }, 20000));
        Click(GetDlgItem(gadget, view.tab));
        Sleep(500);
        EXPECT_TRUE(SaveWindowPicture(
            gadget, ArtifactFolder() + "gadget-" + view.name + "-from-server.bmp"));
    }

    // Signals and messages come with the update poll, every 2 seconds here.
    Click(GetDlgItem(gadget, kSignalsTab));
    Sleep(4000);
    EXPECT_TRUE(SaveWindowPicture(gadget, ArtifactFolder() + "gadget-signals-from-server.bmp"));
}

TEST_F(ServerGadget, ABalloonClickShowsTheHiddenGadgetOnWhatItAnnounced) {
    // The news arrive a second after start, the notices a second later; each new batch is
    // announced by a balloon, the notices' in its turn after the news'.
    ASSERT_TRUE(WaitForBalloon(L"平素よりティックラークをご利用いただき", 40000).has_value())
        << "the notices' balloon never came";
    Click(GetDlgItem(gadget, kCalendarTab));
    ASSERT_TRUE(WaitUntil([&] { return !Shown(gadget, kNewsNextButton); }));

    PostMessageW(gadget, WM_KEYDOWN, VK_ESCAPE, 0);  // Escape hides the gadget
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(gadget); }));
    PostMessageW(gadget, app_message::kTrayCallback, 0, kTrayBalloonClicked);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(gadget) != FALSE; }));
    EXPECT_TRUE(WaitUntil([&] { return Shown(gadget, kNoticeNewerButton); }));
}

}  // namespace
