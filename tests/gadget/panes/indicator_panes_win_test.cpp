// The indicator list and the indicator pane refer to releases by id: the list's rows carry ids,
// and both look the release up in the store when they draw, so a rebuilt store shows its new
// values and a release that left the store shows nothing.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "gadget/panes/index_holder_win.h"
#include "gadget/panes/index_list_win.h"
#include "gadget/panes/pane_test_fixture_win.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

IndicatorRecord Release(const std::string& name, int64_t releaseTime) {
    IndicatorRecord record;
    record.name = name;
    record.country = 1;
    record.importance = 3;
    record.forecast = "0.3%";
    record.releaseTime = releaseTime;
    return record;
}

class IndicatorPaneTest : public PaneTestFixture {
  protected:
    // The list and the pane look releases up in the state, by the id picked.
    AppState state{ProgramFolders(folder.Path()), clock};

    int32_t Add(const IndicatorRecord& record) {
        return state.indicatorStore.add(record, state.settings.nextRecordId).id;
    }

    // What the feed does to a release, then the rebuild that copies every record anew.
    void RefreshAndRebuild(int32_t id, const IndicatorRecord& newer) {
        state.indicatorStore.refreshFrom(*state.indicatorStore.findById(id), newer);
        state.indicatorStore.rebuild(kTime, state.settings.nextRecordId);
    }
};

class IndicatorListTest : public IndicatorPaneTest {
  protected:
    void SetUp() override {
        IndicatorPaneTest::SetUp();
        listWindow = CreateWindowExW(
            0, L"LISTBOX", L"", WS_CHILD | LBS_OWNERDRAWFIXED | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
            0, 0, 220, 150, gadget, nullptr, nullptr, nullptr);
        ASSERT_NE(listWindow, nullptr);
        SendMessageW(listWindow, LB_SETITEMHEIGHT, 0, CIndexList2::kItemHeight);
        ASSERT_TRUE(list.Setup(listWindow, state.indicatorStore, state.countryFlags,
                               [this](int32_t id) { toggled.push_back(id); }));
    }

    int32_t ItemData(int row) const {
        return static_cast<int32_t>(SendMessageW(listWindow, LB_GETITEMDATA, row, 0));
    }

    // The row drawn into the picture's top-left corner as the list's parent draws it.
    void DrawRow(int row, bool selected = false) {
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_LISTBOX;
        item.itemID = static_cast<UINT>(row);
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = selected ? ODS_SELECTED : 0;
        item.hwndItem = listWindow;
        item.hDC = picture;
        item.rcItem = {0, 0, 220, CIndexList2::kItemHeight};
        item.itemData = static_cast<ULONG_PTR>(SendMessageW(listWindow, LB_GETITEMDATA, row, 0));
        list.DrawItem(item);
    }

    // The row's pixels, to compare drawings.
    std::vector<COLORREF> RowPixels() const {
        std::vector<COLORREF> pixels;
        for (int y = 0; y < CIndexList2::kItemHeight; ++y) {
            for (int x = 0; x < 220; ++x) {
                pixels.push_back(GetPixel(picture, x, y));
            }
        }
        return pixels;
    }

    size_t PixelsChangedFrom(const std::vector<COLORREF>& earlier) const {
        const std::vector<COLORREF> now = RowPixels();
        size_t changed = 0;
        for (size_t i = 0; i < now.size(); ++i) {
            changed += now[i] != earlier[i] ? 1 : 0;
        }
        return changed;
    }

    void ClickRow(int row, int x) {
        const LPARAM point = MAKELPARAM(x, row * CIndexList2::kItemHeight + 12);
        SendMessageW(listWindow, WM_LBUTTONDOWN, MK_LBUTTON, point);
        SendMessageW(listWindow, WM_LBUTTONUP, 0, point);
    }

    HWND listWindow = nullptr;
    CIndexList2 list;
    std::vector<int32_t> toggled;
};

TEST_F(IndicatorListTest, RowsCarryTheIdsAndTheSelectedRowGivesItsId) {
    struct Case {
        const char* what;
        std::vector<int32_t> ids;
    };
    // -1 is LB_ERR's value: a row holding it is still a release.
    const Case cases[] = {{"a day", {5, 3, 9}}, {"negative ids", {-1, 7}}, {"one", {42}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list.Fill(c.ids);
        EXPECT_EQ(list.SelectedId(), std::nullopt);
        ASSERT_EQ(SendMessageW(listWindow, LB_GETCOUNT, 0, 0), static_cast<LRESULT>(c.ids.size()));
        for (int row = 0; row < static_cast<int>(c.ids.size()); ++row) {
            EXPECT_EQ(ItemData(row), c.ids[row]) << "row " << row;
            SendMessageW(listWindow, LB_SETCURSEL, row, 0);
            EXPECT_EQ(list.SelectedId(), c.ids[row]) << "row " << row;
        }
    }

    list.Fill({});  // the empty-day row is no release
    ASSERT_EQ(SendMessageW(listWindow, LB_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(ItemData(0), 0);
    SendMessageW(listWindow, LB_SETCURSEL, 0, 0);
    EXPECT_EQ(list.SelectedId(), std::nullopt);
}

TEST_F(IndicatorListTest, ACheckBoxClickHandsOverTheSelectedRowsIdEvenOnceItLeftTheStore) {
    const int32_t first = Add(Release("GDP", kTime + 3600));
    const int32_t second = Add(Release("CPI", kTime + 7200));
    list.Fill({first, second});
    ClickRow(1, 10);
    ClickRow(0, 100);  // right of the box: selects only
    EXPECT_EQ(toggled, (std::vector<int32_t>{second}));
    EXPECT_EQ(list.SelectedId(), first);

    // The list does not look the id up to act: its owner does, and finds nothing.
    state.indicatorStore.clear();
    ClickRow(0, 10);
    EXPECT_EQ(toggled, (std::vector<int32_t>{second, first}));
}

TEST_F(IndicatorListTest, ARowDrawsWhatTheStoreHoldsNowAndNothingForAReleaseThatLeftIt) {
    list.Fill({});
    DrawRow(0);
    const std::vector<COLORREF> background = RowPixels();

    const int32_t id = Add(Release("GDP", kTime + 3600));
    list.Fill({id});
    DrawRow(0);
    EXPECT_GT(PixelsChangedFrom(background), 0u);
    EXPECT_FALSE(HasPixel({88, 0, 220, CIndexList2::kItemHeight}, kRed));

    // The feed marks the release: the rebuilt store's record is drawn, in the highlight colour.
    IndicatorRecord marked = Release("GDP", kTime + 3600);
    marked.highlight = 1;
    RefreshAndRebuild(id, marked);
    DrawRow(0);
    EXPECT_TRUE(HasPixel({88, 0, 220, CIndexList2::kItemHeight}, kRed));

    state.ResetIndicatorData();
    DrawRow(0);
    EXPECT_EQ(PixelsChangedFrom(background), 0u);
}

class IndexHolderTest : public IndicatorPaneTest {
  protected:
    void SetUp() override {
        IndicatorPaneTest::SetUp();
        pane.Setup(gadget, kPaneX, kPaneY, 220, 250, true);
    }

    static constexpr int kPaneX = 8;
    static constexpr int kPaneY = 276;
    // Where the details go: the name, the stars and the three values.
    static constexpr RECT kDetails = {kPaneX, kPaneY + 184, kPaneX + 226, kPaneY + 250};

    bool DrawsDetails() {
        Blank();
        pane.Draw(picture);
        return HasPixel(kDetails, kWhite);
    }

    IndexHolder pane{{state.indicatorStore, state.extras, clock,
                      [this] { return state.ShownIndicator(); }, [this] { ++detailsClicks; }}};
    int detailsClicks = 0;
};

TEST_F(IndexHolderTest, DetailsFollowTheShownIdThroughARebuildAndGoWithTheRelease) {
    const int32_t id = Add(Release("米・小売売上高", kTime + 3600));
    EXPECT_FALSE(DrawsDetails());  // nothing picked

    state.view.shownIndicatorId = id;
    EXPECT_TRUE(DrawsDetails());
    IndicatorRecord newer = Release("米・小売売上高", kTime + 3600);
    newer.actual = "0.4%";
    RefreshAndRebuild(id, newer);
    ASSERT_NE(state.ShownIndicator(), nullptr);
    EXPECT_EQ(state.ShownIndicator()->actual, "0.4%");
    EXPECT_TRUE(DrawsDetails());

    state.ResetIndicatorData();
    EXPECT_FALSE(DrawsDetails());
}

TEST_F(IndexHolderTest, AClickOnTheShownDetailsAsksForTheChartButNotOnTheArrivalMark) {
    const POINT onName = Screen(kPaneX + 100, kPaneY + 190);
    const POINT onArrival = Screen(kPaneX + 10, kPaneY + 240);
    pane.OnLButtonUp(onName);
    EXPECT_EQ(detailsClicks, 0);  // nothing picked: no details to click

    state.view.shownIndicatorId = Add(Release("米・失業率(11月)", kTime - 3600));
    EXPECT_TRUE(pane.WantsHandCursor(onName));
    EXPECT_FALSE(pane.WantsHandCursor(onArrival));
    pane.OnLButtonUp(onName);
    pane.OnLButtonUp(onArrival);
    EXPECT_EQ(detailsClicks, 1);
}

// The text of the gadget's tooltip over the arrival mark, as the pane set it.
std::wstring ArrivalTooltipText(HWND gadget) {
    struct Search {
        HWND owner;
        HWND tooltip;
    } search{gadget, nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM parameter) {
            auto& s = *reinterpret_cast<Search*>(parameter);
            wchar_t name[32] = {};
            GetClassNameW(window, name, 32);
            if (std::wstring(name) == TOOLTIPS_CLASSW && GetWindow(window, GW_OWNER) == s.owner) {
                s.tooltip = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    HWND tooltip = search.tooltip;
    wchar_t text[256] = {};
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = gadget;
    tool.uId = 1;
    tool.lpszText = text;
    SendMessageW(tooltip, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&tool));
    return text;
}

TEST_F(IndexHolderTest, TheArrivalMarkTurnsRedTheSecondItsDataIsOverAnHourOld) {
    constexpr COLORREF kStaleRed = RGB(255, 64, 64);
    const RECT mark = {kPaneX, kPaneY + 234, kPaneX + 58, kPaneY + 250};
    const auto drawsRed = [&] {
        Blank();
        pane.Draw(picture);
        return HasPixel(mark, kStaleRed);
    };
    state.extras.indicatorDataArrivedAt = kTime - 3590;
    EXPECT_TRUE(pane.UpdateArrival(kTime));
    EXPECT_FALSE(pane.UpdateArrival(kTime + 1));  // nothing changed: no paint asked for
    EXPECT_FALSE(drawsRed());
    EXPECT_EQ(ArrivalTooltipText(gadget).rfind(L"指標データの最終受信 ", 0), 0u);

    EXPECT_FALSE(pane.UpdateArrival(kTime + 10));  // an hour old: still fresh
    EXPECT_TRUE(pane.UpdateArrival(kTime + 11));
    EXPECT_TRUE(drawsRed());
    EXPECT_EQ(ArrivalTooltipText(gadget).rfind(L"指標データを1時間以上受信していません", 0), 0u);

    state.extras.indicatorDataArrivedAt = kTime + 11;  // a fetch arrived
    EXPECT_TRUE(pane.UpdateArrival(kTime + 11));
    EXPECT_FALSE(drawsRed());
}

}  // namespace
