// The indicator pane against the sample data server: the history chart of a release picked in the
// list, opened from its details and closed by Escape and by another pick; and the arrival mark,
// which turns red once the indicator data has not arrived for over an hour.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "calendar/calendar_pointer.h"
#include "calendar/indicator_store.h"
#include "calendar/month_grid.h"
#include "e2e/gadget_driver.h"
#include "e2e/ticklark_process.h"
#include "e2e/window_pixels.h"
#include "gadget/history_chart_win.h"
#include "model/calendar_date.h"
#include "model/extras_file.h"
#include "model/settings.h"
#include "res/resource.h"
#include "support/sample_server.h"

namespace {

// Where the panes lie in the gadget's calendar view (client coordinates).
constexpr POINT kCalendarPane = {2, 70};
constexpr POINT kIndexPane = {8, 276};
// Inside the release's details, and the arrival mark below them on the left.
constexpr POINT kOnDetails = {kIndexPane.x + 100, kIndexPane.y + 190};
constexpr RECT kArrivalMark = {kIndexPane.x, kIndexPane.y + 234, kIndexPane.x + 58,
                               kIndexPane.y + 250};
constexpr COLORREF kStaleRed = RGB(255, 64, 64);

// A weekly series of which the sample server keeps months of past releases.
constexpr char kWeeklySeries[] = "米・新規失業保険申請件数";
constexpr int32_t kUnitedStates = 10;

class ServerIndicatorPane : public ::testing::Test {
  protected:
    // Starts the gadget against the sample server (behind the fault prefix given) and shows the
    // calendar view.
    void Start(const std::string& faultPrefix = "") {
        ASSERT_NE(SampleServerPort(), 0) << "no sample server for this run";
        WaitUntilMidnightIsNotNear();
        program.PointAtServer(SampleServerBaseUrl(faultPrefix));
        Settings settings;
        settings.autoTimeAdjust = false;
        WriteAcceptedSettings(program.Folder(), settings);
        gadget = StartAndWaitForGadget(ticklark);
        ASSERT_NE(gadget, nullptr);
        Click(GetDlgItem(gadget, kCalendarTab));
    }

    void TearDown() override {
        if (gadget != nullptr) {
            PostMessageW(gadget, WM_COMMAND, ID_EXIT, 0);
            EXPECT_EQ(ticklark.WaitForExit(), 0);
        }
    }

    std::string ExtrasPath() const { return program.Folder() + "setting\\tklextras.ini"; }

    ProgramCopy program;
    TicklarkProcess ticklark{program};
    HWND gadget = nullptr;
};

class ServerHistoryChart : public ServerIndicatorPane {
  protected:
    // The releases of the weekly series with a result, as the gadget saved them.
    std::vector<IndicatorRecord> WeeklyResults() const {
        IndicatorStore saved;
        int32_t nextId = 0;
        const int64_t now = std::time(nullptr);
        saved.load(program.Folder() + "setting\\iaindex2.dat", now, nextId);
        std::vector<IndicatorRecord> results;
        for (const auto& [time, record] : saved.records()) {
            if (record.country == kUnitedStates &&
                record.name.view().starts_with(std::string(kWeeklySeries) + "(") &&
                record.releaseTime <= now && !record.actual.empty()) {
                results.push_back(record);
            }
        }
        return results;  // in time order
    }

    // Shows the release's day in the calendar (this month or the one before) and picks the
    // release in the list, as a click on them does.
    void Pick(const IndicatorRecord& release) {
        const CalendarDate day = LocalDateOf(release.releaseTime);
        if (day.month != LocalDateOf(std::time(nullptr)).month) {
            Click(GetDlgItem(gadget, kPreviousMonthButton));
        }
        const MonthGrid grid = BuildMonthGrid(day.year, day.month);
        for (int row = 0; row < MonthGrid::kRows; ++row) {
            for (int column = 0; column < MonthGrid::kColumns; ++column) {
                if (grid.DayAt(column, row) == day.day) {
                    const CellRect cell = DayCellRect(column, row);
                    Click(gadget, kCalendarPane.x + cell.x + cell.width / 2,
                          kCalendarPane.y + cell.y + cell.height / 2);
                }
            }
        }
        HWND list = GetDlgItem(gadget, IDC_INDEX_LIST);
        std::optional<LRESULT> row;
        ASSERT_TRUE(WaitUntil([&] {
            for (LRESULT n = 0; n < SendMessageW(list, LB_GETCOUNT, 0, 0); ++n) {
                if (SendMessageW(list, LB_GETITEMDATA, n, 0) == release.id) {
                    row = n;
                    return true;
                }
            }
            return false;
        })) << "the release is not in its day's list";
        SelectRow(*row);
    }

    void SelectRow(LRESULT row) {
        HWND list = GetDlgItem(gadget, IDC_INDEX_LIST);
        SendMessageW(list, LB_SETCURSEL, row, 0);
        SendMessageW(gadget, WM_COMMAND, MAKEWPARAM(IDC_INDEX_LIST, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(list));
    }

    HWND OpenChart() {
        Click(gadget, kOnDetails.x, kOnDetails.y);
        return WaitForWindow(kHistoryChartClass, nullptr, 5000);
    }
};

TEST_F(ServerHistoryChart,
       ThePickedReleasesChartShowsItsLastTwelveResultsUntilEscapeOrAnotherPick) {
    ASSERT_NO_FATAL_FAILURE(Start());
    std::vector<IndicatorRecord> results;
    ASSERT_TRUE(WaitUntil([&] { return (results = WeeklyResults()).size() >= 12; }, 30000))
        << "the feed brought " << results.size() << " results of the weekly series";
    ASSERT_NO_FATAL_FAILURE(Pick(results.back()));
    Sleep(300);
    EXPECT_TRUE(SaveWindowPicture(gadget, ArtifactFolder() + "gadget-history-details.bmp"));

    HWND chart = OpenChart();
    ASSERT_NE(chart, nullptr) << "no chart";
    EXPECT_EQ(ControlText(chart), L"米・新規失業保険申請件数 過去12回");
    RECT gadgetRect;
    RECT chartRect;
    GetWindowRect(gadget, &gadgetRect);
    GetWindowRect(chart, &chartRect);
    EXPECT_TRUE(chartRect.left >= gadgetRect.right || chartRect.right <= gadgetRect.left)
        << "the chart covers the gadget";
    Sleep(300);
    EXPECT_TRUE(SaveWindowPicture(chart, ArtifactFolder() + "history-chart.bmp"));
    SendMouse(chart, WM_MOUSEMOVE, 60, 100);  // over the oldest release
    Sleep(300);
    EXPECT_TRUE(SaveWindowPicture(chart, ArtifactFolder() + "history-chart-hovered.bmp"));

    // Escape closes the chart, not the gadget.
    PostMessageW(chart, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(WaitForWindowGone(chart, 5000));
    EXPECT_TRUE(IsWindowVisible(gadget));

    chart = OpenChart();
    ASSERT_NE(chart, nullptr);
    const LRESULT picked = SendMessageW(GetDlgItem(gadget, IDC_INDEX_LIST), LB_GETCURSEL, 0, 0);
    SelectRow(picked == 0 ? 1 : 0);
    EXPECT_TRUE(WaitForWindowGone(chart, 5000)) << "another pick left the chart open";
}

TEST_F(ServerIndicatorPane, TheArrivalMarkTurnsRedOnceTheDataIsOverAnHourOld) {
    // The data last arrived just under an hour ago, and the server fails every fetch now.
    constexpr int64_t kFreshForSeconds = 25;
    ExtraSettings extras;
    const int64_t arrivedAt = std::time(nullptr) - 3600 + kFreshForSeconds;
    extras.indicatorDataArrivedAt = arrivedAt;
    std::filesystem::create_directories(program.Folder() + "setting");
    ASSERT_TRUE(ExtrasFile::Save(ExtrasPath(), extras));
    ASSERT_NO_FATAL_FAILURE(Start("_fault/status=HTTP%2F1.1%20500%20Internal%20Server%20Error/"));
    const auto red = [&] { return WindowPixels(gadget).Holds(kArrivalMark, kStaleRed); };
    Sleep(1500);
    const int64_t left = arrivedAt + 3600 - std::time(nullptr);
    if (left > 2) {
        EXPECT_FALSE(red()) << left << " s before the hour";
        EXPECT_TRUE(SaveWindowPicture(gadget, ArtifactFolder() + "gadget-arrival-fresh.bmp"));
    }
    EXPECT_TRUE(WaitUntil(red, static_cast<DWORD>(left + 10) * 1000));
    EXPECT_TRUE(SaveWindowPicture(gadget, ArtifactFolder() + "gadget-arrival-stale.bmp"));

    // The pointer resting on the mark brings its explanation.
    POINT mark = {(kArrivalMark.left + kArrivalMark.right) / 2,
                  (kArrivalMark.top + kArrivalMark.bottom) / 2};
    ClientToScreen(gadget, &mark);
    SetCursorPos(mark.x, mark.y);
    SendMouse(gadget, WM_MOUSEMOVE, (kArrivalMark.left + kArrivalMark.right) / 2,
              (kArrivalMark.top + kArrivalMark.bottom) / 2);
    HWND tip = nullptr;
    EXPECT_TRUE(WaitUntil(
        [&] {
            tip = FindWindowW(TOOLTIPS_CLASSW, nullptr);
            while (tip != nullptr && !IsWindowVisible(tip)) {
                tip = FindWindowExW(nullptr, tip, TOOLTIPS_CLASSW, nullptr);
            }
            return tip != nullptr;
        },
        5000))
        << "no tooltip";
    if (tip != nullptr) {
        EXPECT_EQ(ControlText(tip).rfind(L"指標データを1時間以上受信していません", 0), 0u);
        EXPECT_TRUE(SaveWindowPicture(tip, ArtifactFolder() + "arrival-tooltip.bmp"));
    }
    // Nothing arrived: the stamp stays.
    ExtraSettings saved;
    ASSERT_TRUE(ExtrasFile::Load(ExtrasPath(), saved));
    EXPECT_EQ(saved.indicatorDataArrivedAt, arrivedAt);
}

}  // namespace
