// The gadget's views, the actions of its buttons and the indicator list's filling.
#include "gadget/marlock_dlg_win.h"

#include "calendar/day_list.h"
#include "gadget/gadget_face_win.h"
#include "news/news_page.h"
#include "res/resource.h"

// Panes() returns its array by value, but the pointers in it lead to members of the dialog, so the
// reference stays valid after the local array is gone. The order in Panes() has to match the
// values of Pane, because the enum value is the index.
XHolderWnd& CMarlockDlg::PaneOf(Pane pane) {
    std::array<XHolderWnd*, kPaneCount> panes = Panes();
    return *panes[static_cast<size_t>(pane)];
}

// Brings the whole window in line with one mode. The mode is stored first because the painting and
// PlaceBrowser read it from the state instead of taking it as a parameter. At creation it must run
// after the panes and buttons have been made, since it shows, hides and selects them.
void CMarlockDlg::ApplyView(ViewMode mode) {
    state_.view.mode = mode;
    const ViewLayout layout = LayoutFor(mode);
    for (size_t i = 0; i < kPaneCount; ++i) {
        XHolderWnd& pane = PaneOf(static_cast<Pane>(i));
        if (layout.visible[i]) {
            pane.Show();
        } else {
            pane.Hide();
        }
    }
    const Box& index = layout.Place(Pane::Index);
    // The index pane is the one pane that changes place between views, and only a different y
    // counts: a layout that differed in x alone would not move it.
    if (index.y != index_.Y()) {
        index_.MoveTo(index.x, index.y);
    }
    buttons_.Show(kCollapseButton, layout.collapseButton);
    buttons_.Show(kExpandButton, layout.expandButton);
    buttons_[TabButton(layout.selectedTab)].SetSelected(true);
    // Marked before the redraw below, so the repainted face already shows the notices as read.
    if (layout.marksNoticesRead) {
        MarkNoticesRead();
    }
    ShapeFace(mode, layout);
    // Paints at once, before PlaceBrowser does its slower work of building the page.
    Redraw();
    PlaceBrowser();
}

void CMarlockDlg::ShapeFace(ViewMode mode, const ViewLayout& layout) {
    skins_.ApplyShape(Handle(), SkinFaceOf(mode));
    MoveWindow(Item(IDC_INDEX_LIST), layout.list.x, layout.list.y, layout.list.width,
               layout.list.height, TRUE);
}

void CMarlockDlg::PlaceBrowser() {
    // The layout is worked out again from the stored mode, so callers that change no mode, such as
    // a click in the news pane or a finished poll, can call this too.
    const std::optional<Pane> host = LayoutFor(state_.view.mode).browserPane;
    if (!host) {
        browser_.Hide();
        return;
    }
    switch (*host) {
        case Pane::News:
            browser_.Move(news_.BrowserRect());
            break;
        case Pane::Notices:
            browser_.Move(notices_.BrowserRect());
            break;
        // Stands for the signals pane; a layout that named another pane as browser host would also
        // end up here.
        default:
            browser_.Move(signals_.BrowserRect());
            break;
    }
    // The page depends on the mode, the news page and the picked news and notice, so all of these
    // must be set before this method is called.
    const PageSelection selection{state_.view.mode, state_.view.newsPage, news_.Selected(),
                                  notices_.Shown()};
    BuildPage(state_.Folders().SystemFile(kPageFile), selection, state_.newsStore,
              state_.noticeStore, state_.feeds.BuildMessagePage(), state_.config.videoMarker);
    // The control was sent to this same page file once, in CreateBrowser, so new contents need a
    // refresh and no new navigation.
    browser_.Refresh();
}

// The view that follows depends on the current one as well as on the request, so the buttons pass
// a request where SwitchToNews and SwitchToNotices name a mode directly.
void CMarlockDlg::RequestView(ViewRequest request) {
    ApplyView(ModeAfter(state_.view.mode, request));
}

void CMarlockDlg::OnButtonClick(int id) {
    switch (id) {
        case kHideButton:
            ToggleVisibility();
            break;
        case kCalendarTab:
            RequestView(ViewRequest::CalendarTab);
            break;
        case kNewsTab:
            RequestView(ViewRequest::NewsTab);
            break;
        case kNoticesTab:
            RequestView(ViewRequest::NoticesTab);
            break;
        case kSignalsTab:
            RequestView(ViewRequest::SignalsTab);
            break;
        case kCollapseButton:
            RequestView(ViewRequest::Collapse);
            break;
        case kExpandButton:
            RequestView(ViewRequest::Expand);
            break;
        case kPreviousMonthButton:
            ShowMonth(PreviousMonth(state_.view.selectedDate));
            break;
        case kNextMonthButton:
            ShowMonth(NextMonth(state_.view.selectedDate));
            break;
        case kNewsNextButton:
            // The paging helpers return an empty optional when there is no page to go to, and
            // NewsPage then does nothing. The notice buttons work the same way through ShowNotice.
            NewsPage(NextNewsPage(state_.view.newsPage, state_.newsStore.Size()));
            break;
        case kNewsPreviousButton:
            NewsPage(PreviousNewsPage(state_.view.newsPage));
            break;
        case kNoticeNewerButton:
            ShowNotice(NewerNotice(notices_.Shown()));
            break;
        case kNoticeOlderButton:
            ShowNotice(OlderNotice(notices_.Shown(), state_.noticeStore.Size()));
            break;
        case kNoticeFirstUnreadButton:
            // Position 0 is a valid notice, so only a negative result means that nothing is
            // unread.
            if (const int unread = state_.noticeStore.UnreadPosition(0); unread >= 0) {
                ShowNotice(unread);
            }
            break;
        case kNoticesMarkReadButton:
            MarkNoticesRead();
            // MarkNoticesRead does not paint by itself; ApplyView, its other caller, redraws on
            // its own.
            Redraw();
            break;
        default:
            break;
    }
}

void CMarlockDlg::SwitchToNews() {
    ApplyView(ViewMode::News);
}

void CMarlockDlg::SwitchToNotices() {
    ApplyView(ViewMode::Notices);
}

// Needs no redraw of its own: refilling the list ends in ReadListSelection, which repaints the
// face.
void CMarlockDlg::ShowMonth(const CalendarDate& date) {
    state_.view.selectedDate = date;
    RefillIndicatorList();
}

void CMarlockDlg::NewsPage(std::optional<int> page) {
    if (page) {
        state_.view.newsPage = *page;
        // The selection is a position within the page, so it goes back to the first entry. Page
        // and selection are set before the switch, because the switch builds the browser page from
        // them.
        news_.SetSelected(0);
        SwitchToNews();
    }
}

void CMarlockDlg::ShowNotice(std::optional<int> index) {
    if (index) {
        // Set before the switch, which reads Shown() to build the page.
        notices_.SetShown(*index);
        SwitchToNotices();
    }
}

void CMarlockDlg::MarkNoticesRead() {
    state_.noticeStore.MarkAllRead();
    // The result of the save is handed to Saves(), so the read marks are both written and
    // accounted for in one step.
    state_.Saves().Note(state_.noticeStore.Save(state_.NewsStorePath(state_.noticeStore)));
}

void CMarlockDlg::ToggleVisibility() {
    // The chart is a window of its own, so it is closed on hiding as well as on showing.
    historyChart_.Close();
    ShowWindow(Handle(), IsWindowVisible(Handle()) ? SW_HIDE : SW_SHOWNORMAL);
}

void CMarlockDlg::RefillIndicatorList() {
    // One filter serves the list, the hidden count and the calendar marks, so the three agree with
    // each other.
    const ReleaseFilter filter(state_.extras);
    const CalendarDate& date = state_.view.selectedDate;
    const DayListing day = ListDay(state_.indicatorStore, date, filter);
    list_.Fill(day.shownIds);
    index_.SetHiddenCount(day.hiddenCount);
    calendar_.SetMarkedDays(
        DaysWithShownReleases(state_.indicatorStore, date.year, date.month, filter));
    // Filling the list can change or drop its selection, so the stored id is read again here; this
    // also repaints the face.
    ReadListSelection();
}

void CMarlockDlg::ReadListSelection() {
    const std::optional<int32_t> selected = list_.SelectedId();
    // Both sides are optionals: losing the selection counts as a change and closes the chart,
    // while a refill that keeps the same release selected leaves the chart open.
    if (selected != state_.view.shownIndicatorId) {
        historyChart_.Close();  // it showed the release picked before
    }
    state_.view.shownIndicatorId = selected;
    Redraw();
}

void CMarlockDlg::ShowHistoryChart() {
    // Null when no release is picked, and then no chart opens.
    if (const IndicatorRecord* shown = state_.ShownIndicator()) {
        // Only the height matters: it is converted from client to screen coordinates because the
        // chart is placed on the screen.
        POINT top = {0, index_.DetailsTop()};
        ClientToScreen(Handle(), &top);
        historyChart_.Open(Handle(), top.y, state_.indicatorStore, *shown, state_.TheClock().Now());
    }
}
