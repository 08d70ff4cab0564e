// The filter chosen from the menu against the sample data server: the day list keeps only the
// chosen countries' releases from the chosen stars, the indicator pane counts the hidden ones,
// the choice is kept in the extras file across a restart, and a ticked release the filter hides
// still sounds its alert step.
#include <windows.h>

#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "calendar/day_list.h"
#include "calendar/indicator_store.h"
#include "common/os.h"
#include "e2e/gadget_driver.h"
#include "e2e/ticklark_process.h"
#include "e2e/window_pixels.h"
#include "model/extras_file.h"
#include "model/settings.h"
#include "res/resource.h"
#include "support/sample_server.h"

namespace {

constexpr int32_t kSwitzerland = 1;
constexpr int32_t kJapan = 7;
constexpr int32_t kUnitedStates = 10;
constexpr wchar_t kFilterTitle[] = L"表示の絞り込み";
// The countdown line of the indicator pane (pane at 8, 276 in the calendar view, line at its
// y 168, 226 wide), where the hidden note stands at the right, in the clock's colour, ending
// under the list's right edge.
constexpr RECT kCountdownLine = {8, 444, 234, 460};
constexpr int kListRight = 228;
constexpr COLORREF kNoteColour = RGB(200, 200, 141);
// No release of the feed comes with its alert on: the countdown line stays empty until the test
// ticks one, and the only alert is the test's.
constexpr int32_t kRankAboveTheFeed = 6;

IndicatorRecord TodaysRelease(const std::string& name, int32_t country, int32_t importance,
                              int hour) {
    const CalendarDate today = LocalDateOf(std::time(nullptr));
    IndicatorRecord record;
    record.name = name;
    record.country = country;
    record.importance = importance;
    record.releaseTime = *os::LocalToUtc({today.year, today.month, today.day, hour, 5, 0});
    return record;
}

// The item data of every row of the list box: the listed releases' ids.
std::vector<int32_t> ListedIds(HWND list) {
    std::vector<int32_t> ids;
    const LRESULT rows = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT row = 0; row < rows; ++row) {
        ids.push_back(static_cast<int32_t>(SendMessageW(list, LB_GETITEMDATA, row, 0)));
    }
    return ids;
}

// The check box of the dialog labelled `name`.
HWND BoxNamed(HWND dialog, const std::wstring& name) {
    for (int id = IDC_FILTER_COUNTRY_FIRST; id < IDC_FILTER_COUNTRY_FIRST + 16; ++id) {
        if (ControlText(GetDlgItem(dialog, id)) == name) {
            return GetDlgItem(dialog, id);
        }
    }
    return nullptr;
}

// The names of the ticked country boxes.
std::vector<std::wstring> TickedBoxes(HWND dialog) {
    std::vector<std::wstring> names;
    for (int id = IDC_FILTER_COUNTRY_FIRST; id < IDC_FILTER_COUNTRY_FIRST + 16; ++id) {
        if (IsDlgButtonChecked(dialog, id) == BST_CHECKED) {
            names.push_back(ControlText(GetDlgItem(dialog, id)));
        }
    }
    return names;
}

std::wstring ChosenImportance(HWND dialog) {
    HWND combo = GetDlgItem(dialog, IDC_FILTER_IMPORTANCE);
    const LRESULT chosen = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    if (chosen == CB_ERR) {
        return L"";
    }
    std::wstring text(static_cast<size_t>(SendMessageW(combo, CB_GETLBTEXTLEN, chosen, 0)), L'\0');
    SendMessageW(combo, CB_GETLBTEXT, chosen, reinterpret_cast<LPARAM>(text.data()));
    return text;
}

class ServerReleaseFilter : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(SampleServerPort(), 0) << "no sample server for this run";
        WaitUntilMidnightIsNotNear();
        program.PointAtServer(SampleServerBaseUrl());
        Settings settings;
        settings.autoTimeAdjust = false;
        settings.alertRank = kRankAboveTheFeed;
        WriteAcceptedSettings(program.Folder(), settings);
        // Whatever day of the week it is, today has a release the filter shows and two it hides.
        IndicatorStore store;
        int32_t nextId = 1;
        store.add(TodaysRelease("米・週間新規失業保険申請件数", kUnitedStates, 4, 0), nextId);
        store.add(TodaysRelease("日・景気先行指数", kJapan, 2, 1), nextId);
        store.add(TodaysRelease("スイス・消費者物価指数", kSwitzerland, 5, 2), nextId);
        store.save(StorePath());
    }

    void TearDown() override {
        if (gadget != nullptr) {
            Exit();
        }
    }

    std::string StorePath() const { return program.Folder() + "setting\\iaindex2.dat"; }
    std::string ExtrasPath() const { return program.Folder() + "setting\\tklextras.ini"; }

    IndicatorStore SavedStore() const {
        IndicatorStore saved;
        int32_t nextId = 1;
        saved.load(StorePath(), std::time(nullptr), nextId);
        return saved;
    }

    ExtraSettings SavedExtras() const {
        ExtraSettings extras;
        EXPECT_TRUE(ExtrasFile::Load(ExtrasPath(), extras));
        return extras;
    }

    // Started, on the calendar view with the stored releases listed.
    void Start() {
        gadget = StartAndWaitForGadget(ticklark);
        ASSERT_NE(gadget, nullptr);
        Click(GetDlgItem(gadget, kCalendarTab));
        list = GetDlgItem(gadget, IDC_INDEX_LIST);
        ASSERT_TRUE(WaitUntil([&] { return SendMessageW(list, LB_GETCOUNT, 0, 0) > 0; }));
    }

    void Exit() {
        PostMessageW(gadget, WM_COMMAND, ID_EXIT, 0);
        EXPECT_EQ(ticklark.WaitForExit(), 0);
        gadget = nullptr;
    }

    // The filter dialog opened as a user does: the menu on a right click, its item by its key.
    HWND OpenFilterDialog() {
        const auto menuShown = [] {
            HWND menu = FindWindowW(L"#32768", nullptr);
            return menu != nullptr && IsWindowVisible(menu);
        };
        PostMessageW(gadget, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(100, 100));
        PostMessageW(gadget, WM_RBUTTONUP, 0, MAKELPARAM(100, 100));
        EXPECT_TRUE(WaitUntil(menuShown, 5000));
        PostMessageW(FindWindowW(L"#32768", nullptr), WM_CHAR, L'f', 0);
        return WaitForWindow(kDialogClass, kFilterTitle);
    }

    // Today's releases as the gadget should list them under the filter saved in the extras.
    DayListing ExpectedToday() const {
        return ListDay(SavedStore(), LocalDateOf(std::time(nullptr)), ReleaseFilter(SavedExtras()));
    }

    // Where the countdown line shows text in the clock's colour.
    std::optional<RECT> CountdownLineText() const {
        return WindowPixels(gadget).Bounds(kCountdownLine, kNoteColour);
    }

    ProgramCopy program;
    TicklarkProcess ticklark{program};
    HWND gadget = nullptr;
    HWND list = nullptr;
};

TEST_F(ServerReleaseFilter, UsAndJapanFromThreeStarsListShortAndTheHiddenStillAlert) {
    Start();
    ASSERT_NE(gadget, nullptr);
    // The feed's releases come in on top of the three stored.
    ASSERT_TRUE(WaitUntil([&] { return SavedStore().size() > 3; }, 20000));
    ASSERT_TRUE(WaitUntil([&] { return ListedIds(list) == ExpectedToday().shownIds; }));
    const size_t unfiltered = ListedIds(list).size();
    Sleep(300);
    EXPECT_FALSE(CountdownLineText().has_value()) << "no countdown and nothing hidden yet";

    HWND dialog = OpenFilterDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(TickedBoxes(dialog).size(), 16u);  // every country to begin with
    EXPECT_EQ(ChosenImportance(dialog), L"すべて");
    SendMessageW(GetDlgItem(dialog, IDC_FILTER_NONE), BM_CLICK, 0, 0);
    EXPECT_TRUE(TickedBoxes(dialog).empty());
    for (const wchar_t* country : {L"米国", L"日本"}) {
        HWND box = BoxNamed(dialog, country);
        ASSERT_NE(box, nullptr) << "no box for a country";
        SendMessageW(box, BM_CLICK, 0, 0);
    }
    SendMessageW(GetDlgItem(dialog, IDC_FILTER_IMPORTANCE), CB_SETCURSEL, 2, 0);
    EXPECT_EQ(ChosenImportance(dialog), L"★★★以上");
    SaveDialogPicture(dialog, "release-filter-dialog");
    Press(dialog, IDOK);
    ASSERT_TRUE(WaitForWindowGone(dialog));

    ExtraSettings extras = SavedExtras();
    EXPECT_EQ(extras.shownCountries, (std::vector<int32_t>{kJapan, kUnitedStates}));
    EXPECT_EQ(extras.minimumImportance, 3);
    // Only US and Japanese releases of three stars or more are listed: the stored American one
    // among them, the stored Japanese two-star and Swiss ones not.
    const DayListing expected = ExpectedToday();
    ASSERT_TRUE(WaitUntil([&] { return ListedIds(list) == expected.shownIds; }));
    EXPECT_LT(expected.shownIds.size(), unfiltered);
    EXPECT_GE(expected.hiddenCount, 2);
    const IndicatorStore saved = SavedStore();
    for (const int32_t id : ListedIds(list)) {
        const IndicatorRecord* record = saved.findById(id);
        ASSERT_NE(record, nullptr) << id;
        EXPECT_TRUE(record->country == kJapan || record->country == kUnitedStates) << id;
        EXPECT_GE(record->importance, 3) << id;
    }
    // The hidden note stands at the right end of the countdown line, the only text on it.
    Sleep(300);
    const std::optional<RECT> note = CountdownLineText();
    ASSERT_TRUE(note.has_value()) << "no hidden note";
    EXPECT_GE(note->left, kListRight - 80);
    EXPECT_GE(note->right, kListRight - 3);
    EXPECT_LE(note->right, kListRight);
    SaveDialogPicture(gadget, "gadget-filtered");
    Exit();

    // A release of a hidden country, ticked, its one-minute step 20 seconds after the restart.
    IndicatorStore store = SavedStore();
    IndicatorRecord hidden;
    hidden.name = "スイス・中銀総裁講演";
    hidden.country = kSwitzerland;
    hidden.importance = 5;
    hidden.alertOn = true;
    hidden.releaseTime = std::time(nullptr) + 80;
    int32_t nextId = 1;
    const int32_t hiddenId = store.add(hidden, nextId).id;
    ASSERT_TRUE(store.save(StorePath()));

    Start();
    ASSERT_NE(gadget, nullptr);
    // The choice came back with the restart: the list is filtered as before.
    const DayListing afterRestart = ExpectedToday();
    EXPECT_TRUE(WaitUntil([&] { return ListedIds(list) == afterRestart.shownIds; }));
    for (const int32_t id : ListedIds(list)) {
        EXPECT_NE(id, hiddenId);
    }
    // The countdown to the hidden release gives way to the note: both on the line, apart.
    Sleep(1500);
    const WindowPixels line(gadget);
    const LONG noteLeft = note->left;
    EXPECT_TRUE(
        line.Bounds({kCountdownLine.left, kCountdownLine.top, noteLeft - 4, kCountdownLine.bottom},
                    kNoteColour)
            .has_value())
        << "no countdown";
    EXPECT_FALSE(line.Bounds({noteLeft - 4, kCountdownLine.top, noteLeft, kCountdownLine.bottom},
                             kNoteColour)
                     .has_value())
        << "the countdown runs into the note";
    SaveDialogPicture(gadget, "gadget-filtered-countdown");
    EXPECT_TRUE(WaitUntil(
        [&] {
            const IndicatorStore now = SavedStore();
            const IndicatorRecord* ticked = now.findById(hiddenId);
            return ticked != nullptr && (ticked->firedSteps & 1u) != 0;
        },
        60000))
        << "the hidden ticked release did not sound its one-minute step";

    // The dialog shows the stored choice; Cancel leaves it as it was.
    dialog = OpenFilterDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(TickedBoxes(dialog), (std::vector<std::wstring>{L"米国", L"日本"}));
    EXPECT_EQ(ChosenImportance(dialog), L"★★★以上");
    SendMessageW(GetDlgItem(dialog, IDC_FILTER_ALL), BM_CLICK, 0, 0);
    EXPECT_EQ(TickedBoxes(dialog).size(), 16u);
    Press(dialog, IDCANCEL);
    ASSERT_TRUE(WaitForWindowGone(dialog));
    extras = SavedExtras();
    EXPECT_EQ(extras.shownCountries, (std::vector<int32_t>{kJapan, kUnitedStates}));
    EXPECT_EQ(ListedIds(list), afterRestart.shownIds);
}

}  // namespace
