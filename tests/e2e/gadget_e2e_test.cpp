// Drives the real gadget under Wine: its views and their sizes, the buttons' press and release
// rules, the position it comes back to, the indicator list's alert boxes, the exchange windows
// read from this process, and the menu's exit. Pictures of every view go to the artifacts.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "calendar/indicator_store.h"
#include "common/os.h"
#include "e2e/gadget_driver.h"
#include "e2e/ticklark_process.h"
#include "e2e/window_pixels.h"
#include "model/calendar_date.h"
#include "model/settings_file.h"
#include "mt4/auto_trade_list.h"
#include "news/news_store.h"
#include "res/resource.h"

namespace {

struct Size {
    int width, height;
    bool operator==(const Size&) const = default;
};

Size WindowSize(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

POINT ClientPosition(HWND control, HWND parent) {
    RECT rect;
    GetWindowRect(control, &rect);
    POINT corner = {rect.left, rect.top};
    ScreenToClient(parent, &corner);
    return corner;
}

// A program folder past the terms, with the data server pointed at a closed port so that no
// download replaces what the test put in the stores.
class GadgetTest : public ::testing::Test {
  protected:
    void SetUp() override { program.PointAtServer(kClosedServerUrl); }

    std::string StorePath() const { return program.Folder() + "setting\\iaindex2.dat"; }

    // Releases of today at 00:30, 01:30 ... (local time), alerts off, plus one an hour from now.
    void WriteTodaysReleases(int count) {
        WaitUntilMidnightIsNotNear();
        IndicatorStore store;
        const CalendarDate today = LocalDateOf(std::time(nullptr));
        for (int n = 0; n < count; ++n) {
            IndicatorRecord record;
            record.name = "指標" + std::to_string(n);
            record.country = n % 16;
            record.importance = 3;
            record.releaseTime = *os::LocalToUtc({today.year, today.month, today.day, n, 30, 0});
            store.add(record, settings.nextRecordId);
        }
        IndicatorRecord soon;
        soon.name = "米・雇用統計";
        soon.country = 1;
        soon.releaseTime = std::time(nullptr) + 3600;
        soonId = store.add(soon, settings.nextRecordId).id;
        store.save(StorePath());
        for (const auto& [key, record] : store.records()) {
            if (LocalDateOf(record.releaseTime) == today) {
                todaysIds.push_back(record.id);
            }
        }
    }

    void ExitThroughTheMenu(HWND gadget) {
        PostMessageW(gadget, WM_COMMAND, ID_EXIT, 0);
        EXPECT_EQ(ticklark.WaitForExit(), 0);
    }

    static void SavePicture(HWND gadget, const std::string& view) {
        SaveDialogPicture(gadget, "gadget-" + view);
    }

    ProgramCopy program;
    TicklarkProcess ticklark{program};
    Settings settings;
    int32_t soonId = 0;
    std::vector<int32_t> todaysIds;  // in store order
};

TEST_F(GadgetTest, EachViewHasItsSizeListPlaceAndButtons) {
    WriteTodaysReleases(6);
    WriteAcceptedSettings(program.Folder(), settings);
    HWND gadget = StartAndWaitForGadget(ticklark);
    ASSERT_NE(gadget, nullptr);
    HWND list = GetDlgItem(gadget, IDC_INDEX_LIST);
    // Top-most, and a tool window: no taskbar button. Wine's tray window can take the top-most
    // place for a moment while the icon is being added just after the first paint; the gadget
    // takes it back then.
    const auto topMostToolWindow = [&] {
        const LONG_PTR exStyle = GetWindowLongPtrW(gadget, GWL_EXSTYLE);
        return (exStyle & (WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_APPWINDOW)) ==
               (WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
    };
    EXPECT_TRUE(WaitUntil(topMostToolWindow, 5000));
    EXPECT_EQ(GetWindowLongPtrW(gadget, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME), 0);
    EXPECT_EQ(WindowSize(gadget), (Size{240, 534}));
    EXPECT_FALSE(Shown(gadget, kCollapseButton));
    EXPECT_FALSE(IsWindowVisible(list));
    SavePicture(gadget, "news");

    Click(GetDlgItem(gadget, kCalendarTab));
    ASSERT_TRUE(WaitUntil([&] { return Shown(gadget, kCollapseButton); }));
    EXPECT_EQ(WindowSize(gadget), (Size{240, 534}));
    EXPECT_TRUE(IsWindowVisible(list));
    EXPECT_EQ(ClientPosition(list, gadget).y, 294);
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), static_cast<LRESULT>(todaysIds.size()));
    for (size_t row = 0; row < todaysIds.size(); ++row) {
        EXPECT_EQ(SendMessageW(list, LB_GETITEMDATA, row, 0), todaysIds[row]) << "row " << row;
    }
    SavePicture(gadget, "calendar");

    Click(GetDlgItem(gadget, kCollapseButton));
    ASSERT_TRUE(WaitUntil([&] { return Shown(gadget, kExpandButton); }));
    EXPECT_EQ(WindowSize(gadget), (Size{240, 342}));
    const POINT listCorner = ClientPosition(list, gadget);
    EXPECT_EQ(listCorner.x, 8);
    EXPECT_EQ(listCorner.y, 104);
    SavePicture(gadget, "index-only");

    // The calendar tab does not bring the calendar back from here; the expand button does.
    Click(GetDlgItem(gadget, kCalendarTab));
    Sleep(200);
    EXPECT_EQ(WindowSize(gadget), (Size{240, 342}));
    Click(GetDlgItem(gadget, kExpandButton));
    ASSERT_TRUE(WaitUntil([&] { return WindowSize(gadget) == Size{240, 534}; }));
    EXPECT_EQ(ClientPosition(list, gadget).y, 294);

    Click(GetDlgItem(gadget, kNoticesTab));
    ASSERT_TRUE(WaitUntil([&] { return Shown(gadget, 179); }));
    EXPECT_FALSE(Shown(gadget, kCollapseButton));
    EXPECT_FALSE(Shown(gadget, kExpandButton));
    SavePicture(gadget, "notices");

    ExitThroughTheMenu(gadget);
}

TEST_F(GadgetTest, EachNewsItemDownThePageShowsWholeWithItsDetailAboveThePageBar) {
    // Five titles of two or three lines: with a detail area, not all fit above the page bar.
    NewsStore news(kNewsStoreKind);
    for (int32_t id = 0; id < 5; ++id) {
        iaNews item;
        item.id = id;
        item.time = std::time(nullptr) - 3600;  // every date line the same text
        item.title = std::to_string(5 - id) +
                     ". 日銀、金融政策決定会合で政策金利を据え置き　総裁は会見で追加利上げの時期"
                     "に慎重な姿勢を示し、円相場は一時下落した";
        item.text =
            "<p>日本銀行は本日まで開いた金融政策決定会合で、短期金利の誘導目標を据え置く"
            "ことを決めた。総裁は会見で、賃金と物価の動向を見極める考えを示した。市場では"
            "追加利上げの時期を巡る見方が分かれており、発表後の円相場は一時下落したが、"
            "その後は買い戻された。</p>";
        news.Insert(item);
    }
    news.Save(program.Folder() + "setting\\iasnews.dat");
    WriteAcceptedSettings(program.Folder(), settings);
    HWND gadget = StartAndWaitForGadget(ticklark);
    ASSERT_NE(gadget, nullptr);

    // Select the lowest item shown, again and again: each selection keeps the next item in sight,
    // so the fifth item is reached in four steps.
    constexpr COLORREF kDateColour = RGB(200, 200, 141);
    for (int step = 0; step <= 4; ++step) {
        SCOPED_TRACE(step);
        Sleep(300);
        const WindowPixels shown(gadget);
        // Every date line above the page bar is whole: as tall as the first.
        const std::vector<std::pair<int, int>> dates = shown.RowRuns(12, 80, 232, 424, kDateColour);
        ASSERT_GE(dates.size(), 2u);
        for (const auto& [top, bottom] : dates) {
            EXPECT_EQ(bottom - top, dates.front().second - dates.front().first) << "at " << top;
        }
        EXPECT_EQ(shown.At(60, 424), RGB(174, 174, 174));  // the page bar's edge
        if (step < 4) {
            // The title begins a date line's height below the date line's top.
            Click(gadget, 20, dates.back().first + 16);
        }
    }
    SavePicture(gadget, "news-last-item");

    ExitThroughTheMenu(gadget);
}

TEST_F(GadgetTest, AButtonClicksOnlyWhenReleasedOnIt) {
    WriteAcceptedSettings(program.Folder(), settings);
    HWND gadget = StartAndWaitForGadget(ticklark);
    ASSERT_NE(gadget, nullptr);
    HWND tab = GetDlgItem(gadget, kCalendarTab);

    // Pressed, moved off and released outside: nothing.
    SendMouse(tab, WM_MOUSEMOVE, 5, 5);
    SendMouse(tab, WM_LBUTTONDOWN, 5, 5);
    SendMouse(tab, WM_MOUSEMOVE, 200, 5);
    SendMouse(tab, WM_LBUTTONUP, 200, 5);
    Sleep(300);
    EXPECT_FALSE(Shown(gadget, kCollapseButton));

    // Pressed, moved off and back on, released: a click.
    SendMouse(tab, WM_MOUSEMOVE, 5, 5);
    SendMouse(tab, WM_LBUTTONDOWN, 5, 5);
    SendMouse(tab, WM_MOUSEMOVE, 200, 5);
    SendMouse(tab, WM_MOUSEMOVE, 6, 6);
    SendMouse(tab, WM_LBUTTONUP, 6, 6);
    EXPECT_TRUE(WaitUntil([&] { return Shown(gadget, kCollapseButton); }));

    ExitThroughTheMenu(gadget);
}

TEST_F(GadgetTest, StoredPositionIsKeptUnlessItLiesOffTheDesktop) {
    const struct {
        int x, y;
        POINT expected;
    } cases[] = {
        {-60, 10, {0, 0}}, {-50, -50, {-50, -50}}, {100000, 10, {0, 0}}, {30, 40, {30, 40}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        settings.windowX = c.x;
        settings.windowY = c.y;
        TicklarkProcess run(program);
        WriteAcceptedSettings(program.Folder(), settings);
        HWND gadget = StartAndWaitForGadget(run);
        ASSERT_NE(gadget, nullptr);
        RECT rect;
        GetWindowRect(gadget, &rect);
        EXPECT_EQ(rect.left, c.expected.x);
        EXPECT_EQ(rect.top, c.expected.y);
        PostMessageW(gadget, WM_COMMAND, ID_EXIT, 0);
        ASSERT_EQ(run.WaitForExit(), 0);
        Settings saved;
        SettingsFile::Load(program.SettingsPath(), saved);
        EXPECT_EQ(saved.windowX, c.expected.x);
        EXPECT_EQ(saved.windowY, c.expected.y);
    }
}

TEST_F(GadgetTest, ExchangeWindowsCarryTheNextArmedRelease) {
    WriteTodaysReleases(1);
    AutoTradeList trades;
    AutoTradeEntry& entry = trades.FindOrCreate(soonId);
    entry.words[AutoTradeEntry::kCurrencyLow] = 0x02004001;
    entry.words[AutoTradeEntry::kDirection] = 2;  // buy only
    trades.Save(program.Folder() + "setting\\iaacm.dat");
    WriteAcceptedSettings(program.Folder(), settings);
    HWND gadget = StartAndWaitForGadget(ticklark);
    ASSERT_NE(gadget, nullptr);

    ASSERT_NE(FindWindowExW(gadget, nullptr, nullptr, L"__ZR__UDWND3"), nullptr);
    ASSERT_TRUE(ReadPublishedOrder(gadget).has_value());
    // Published every 5 seconds.
    ASSERT_TRUE(WaitUntil([&] { return ReadPublishedOrder(gadget)->releaseTime != 0; }, 8000));

    IndicatorStore store;
    store.load(StorePath(), std::time(nullptr), settings.nextRecordId);
    const IndicatorRecord* soon = store.findById(soonId);
    ASSERT_NE(soon, nullptr);
    const PublishedOrder published = *ReadPublishedOrder(gadget);
    EXPECT_EQ(static_cast<uint32_t>(published.releaseTime),
              static_cast<uint32_t>(soon->releaseTime));
    EXPECT_EQ(published.currencies, 0x02004001);
    EXPECT_EQ(published.direction, 1);  // buy only

    ExitThroughTheMenu(gadget);
}

TEST_F(GadgetTest, AlertBoxesToggleAndTheMenuExitSavesThem) {
    WriteTodaysReleases(3);
    WriteAcceptedSettings(program.Folder(), settings);
    HWND gadget = StartAndWaitForGadget(ticklark);
    ASSERT_NE(gadget, nullptr);
    Click(GetDlgItem(gadget, kCalendarTab));
    HWND list = GetDlgItem(gadget, IDC_INDEX_LIST);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(list) != FALSE; }));

    // Row 0 twice (on, off), row 1 once (on); a click right of the box only selects.
    Click(list, 10, 12);
    Click(list, 10, 12);
    Click(list, 10, 36);
    Click(list, 100, 60);
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 2);
    ExitThroughTheMenu(gadget);

    IndicatorStore store;
    store.load(StorePath(), std::time(nullptr), settings.nextRecordId);
    std::vector<bool> alerts;
    for (const auto& [key, record] : store.records()) {
        alerts.push_back(record.alertOn);
    }
    ASSERT_GE(alerts.size(), 3u);
    EXPECT_FALSE(alerts[0]);
    EXPECT_TRUE(alerts[1]);
    EXPECT_FALSE(alerts[2]);
}

TEST_F(GadgetTest, ATickedReleaseAMinuteAheadSoundsItsFirstStep) {
    WriteTickedRelease(StorePath(), 50);
    WriteAcceptedSettings(program.Folder(), settings);
    HWND gadget = StartAndWaitForGadget(ticklark);
    ASSERT_NE(gadget, nullptr);

    // The one-minute step is recorded in the store when its sound is requested.
    const auto firstStepDone = [&] { return (FiredSteps(StorePath()) & 1) != 0; };
    EXPECT_TRUE(WaitUntil(firstStepDone, 15000));
    ExitThroughTheMenu(gadget);
}

TEST_F(GadgetTest, RightButtonOpensTheMenuOnlyWhenReleasedInsideAndADismissedMenuDoesNothing) {
    WriteAcceptedSettings(program.Folder(), settings);
    HWND gadget = StartAndWaitForGadget(ticklark);
    ASSERT_NE(gadget, nullptr);
    const auto menuShown = [] {
        HWND menu = FindWindowW(L"#32768", nullptr);
        return menu != nullptr && IsWindowVisible(menu);
    };

    PostMessageW(gadget, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(100, 100));
    PostMessageW(gadget, WM_RBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(-300), 100));
    Sleep(500);
    EXPECT_FALSE(menuShown());

    PostMessageW(gadget, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(100, 100));
    PostMessageW(gadget, WM_RBUTTONUP, 0, MAKELPARAM(100, 100));
    ASSERT_TRUE(WaitUntil(menuShown, 5000));
    PostMessageW(FindWindowW(L"#32768", nullptr), WM_KEYDOWN, VK_ESCAPE, 0);
    if (!WaitUntil([&] { return !menuShown(); }, 3000)) {
        PostMessageW(gadget, WM_CANCELMODE, 0, 0);
        ASSERT_TRUE(WaitUntil([&] { return !menuShown(); }, 3000));
    }
    Sleep(300);
    EXPECT_TRUE(ticklark.IsRunning());
    EXPECT_TRUE(IsWindowVisible(gadget));
    ExitThroughTheMenu(gadget);
}

}  // namespace
