// The gadget's views, the actions of its buttons and the indicator list's filling.
#include "gadget/marlock_dlg_win.h"

#include "calendar/day_list.h"
#include "gadget/paging.h"
#include "news/news_page.h"
#include "res/resource.h"

void CMarlockDlg::ApplyViewLayout(ViewMode previous) {
    if (previous == ViewMode::IndexOnly) {
        index_.MoveTo(kIndexPaneX, index_.Y() + kCollapseShift);
    }
    skins_.ApplyShape(Handle(), state_.viewMode);
    const int listY = state_.viewMode == ViewMode::IndexOnly ? kListYIndexOnly : kListY;
    MoveWindow(Item(IDC_INDEX_LIST), kListX, listY, kListWidth, kListHeight, TRUE);
    Redraw();
}

void CMarlockDlg::PlaceBrowser() {
    RECT place;
    switch (state_.viewMode) {
        case ViewMode::News:
            place = news_.BrowserRect();
            break;
        case ViewMode::Notices:
            place = notices_.BrowserRect();
            break;
        case ViewMode::Signals:
            place = signals_.BrowserRect();
            break;
        default:
            browser_.Hide();
            return;
    }
    browser_.Move(place);
    const PageSelection selection{state_.viewMode, state_.newsPage, news_.Selected(),
                                  notices_.Shown()};
    BuildPage(state_.Folders().SystemFile(kPageFile), selection, state_.newsStore,
              state_.noticeStore, state_.feeds.BuildMessagePage(), state_.config.videoMarker);
    browser_.Refresh();
}

void CMarlockDlg::OnButtonClick(int id) {
    switch (id) {
        case kHideButton:
            ToggleVisibility();
            break;
        case kCalendarTab:
            SwitchToCalendar(false);
            break;
        case kNewsTab:
            SwitchToNews();
            break;
        case kNoticesTab:
            SwitchToNotices();
            break;
        case kSignalsTab:
            SwitchToSignals();
            break;
        case kPreviousMonthButton:
            ShowMonth(PreviousMonth(state_.selectedDate));
            break;
        case kNextMonthButton:
            ShowMonth(NextMonth(state_.selectedDate));
            break;
        case kCollapseButton:
            CollapseCalendar();
            break;
        case kExpandButton:
            ExpandCalendar();
            break;
        case kNewsNextButton:
            NewsPage(NextNewsPage(state_.newsPage, state_.newsStore.Size()));
            break;
        case kNewsPreviousButton:
            NewsPage(PreviousNewsPage(state_.newsPage));
            break;
        case kNoticeNewerButton:
            ShowNotice(NewerNotice(notices_.Shown()));
            break;
        case kNoticeOlderButton:
            ShowNotice(OlderNotice(notices_.Shown(), state_.noticeStore.Size()));
            break;
        case kNoticeFirstUnreadButton:
            if (const int unread = state_.noticeStore.UnreadPosition(0); unread >= 0) {
                ShowNotice(unread);
            }
            break;
        case kNoticesMarkReadButton:
            MarkNoticesRead();
            Redraw();
            break;
        default:
            break;
    }
}

void CMarlockDlg::SwitchToCalendar(bool force) {
    if (!force &&
        (state_.viewMode == ViewMode::Calendar || state_.viewMode == ViewMode::IndexOnly)) {
        return;
    }
    state_.viewMode = ViewMode::Calendar;
    calendar_.Show();
    index_.Show();
    news_.Hide();
    notices_.Hide();
    signals_.Hide();
    buttons_.Show(kCollapseButton, true);
    buttons_.Show(kExpandButton, false);
    ApplyViewLayout(ViewMode::Calendar);
    PlaceBrowser();
}

void CMarlockDlg::CollapseCalendar() {
    state_.viewMode = ViewMode::IndexOnly;
    calendar_.Hide();
    index_.MoveTo(kIndexPaneX, index_.Y() - kCollapseShift);
    buttons_.Show(kCollapseButton, false);
    buttons_.Show(kExpandButton, true);
    ApplyViewLayout(ViewMode::Calendar);
}

void CMarlockDlg::ExpandCalendar() {
    state_.viewMode = ViewMode::Calendar;
    calendar_.Show();
    index_.MoveTo(kIndexPaneX, index_.Y() + kCollapseShift);
    buttons_.Show(kCollapseButton, true);
    buttons_.Show(kExpandButton, false);
    ApplyViewLayout(ViewMode::Calendar);
}

void CMarlockDlg::ShowContentPane(ViewMode mode, XHolderWnd& pane, GadgetButtonId tab) {
    const ViewMode previous = state_.viewMode;
    state_.viewMode = mode;
    for (XHolderWnd* other : Panes()) {
        if (other != &pane) {
            other->Hide();
        }
    }
    pane.Show();
    buttons_.Show(kCollapseButton, false);
    buttons_.Show(kExpandButton, false);
    buttons_[tab].SetSelected(true);
    if (mode != ViewMode::News) {
        MarkNoticesRead();
    }
    ApplyViewLayout(previous);
    PlaceBrowser();
}

void CMarlockDlg::SwitchToNews() {
    ShowContentPane(ViewMode::News, news_, kNewsTab);
}

void CMarlockDlg::SwitchToNotices() {
    ShowContentPane(ViewMode::Notices, notices_, kNoticesTab);
}

void CMarlockDlg::SwitchToSignals() {
    ShowContentPane(ViewMode::Signals, signals_, kSignalsTab);
}

void CMarlockDlg::ShowMonth(const CalendarDate& date) {
    state_.selectedDate = date;
    RefillIndicatorList();
}

void CMarlockDlg::NewsPage(std::optional<int> page) {
    if (page) {
        state_.newsPage = *page;
        news_.SetSelected(0);
        SwitchToNews();
    }
}

void CMarlockDlg::ShowNotice(std::optional<int> index) {
    if (index) {
        notices_.SetShown(*index);
        SwitchToNotices();
    }
}

void CMarlockDlg::MarkNoticesRead() {
    state_.noticeStore.MarkAllRead();
    state_.Saves().Note(state_.noticeStore.Save(state_.NewsStorePath(state_.noticeStore)));
}

void CMarlockDlg::ToggleVisibility() {
    historyChart_.Close();
    ShowWindow(Handle(), IsWindowVisible(Handle()) ? SW_HIDE : SW_SHOWNORMAL);
}

void CMarlockDlg::RefillIndicatorList() {
    const ReleaseFilter filter(state_.extras);
    const CalendarDate& date = state_.selectedDate;
    const DayListing day = ListDay(state_.indicatorStore, date, filter);
    list_.Fill(day.shownIds);
    index_.SetHiddenCount(day.hiddenCount);
    calendar_.SetMarkedDays(
        DaysWithShownReleases(state_.indicatorStore, date.year, date.month, filter));
    ReadListSelection();
}

void CMarlockDlg::ReadListSelection() {
    const std::optional<int32_t> selected = list_.SelectedId();
    if (selected != state_.shownIndicatorId) {
        historyChart_.Close();  // it showed the release picked before
    }
    state_.shownIndicatorId = selected;
    Redraw();
}

void CMarlockDlg::ShowHistoryChart() {
    if (const IndicatorRecord* shown = state_.ShownIndicator()) {
        POINT top = {0, index_.DetailsTop()};
        ClientToScreen(Handle(), &top);
        historyChart_.Open(Handle(), top.y, state_.indicatorStore, *shown, state_.TheClock().Now());
    }
}
