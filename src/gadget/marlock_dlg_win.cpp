// The gadget's creation, painting and input.
#include "gadget/marlock_dlg_win.h"

#include <windowsx.h>

#include <algorithm>
#include <string>

#include "gadget/gadget_face_win.h"
#include "mt4/terminal_layout.h"
#include "net/download_job.h"
#include "news/news_page.h"
#include "res/resource.h"
#include "ui/app_messages.h"

// Members are built in the order the header declares them, not in the order of this list. That
// order matters: sounds_ takes soundStop_, tasks_ takes taskWindow_, alerts_ takes sounds_, the
// gap timer and the mute, and server_ takes tasks_, newsFeeds_ and updateShell_, so it comes last.
// Moving a declaration can hand an unbuilt member to another. No window exists yet; whatever needs
// its handle waits for OnInitDialog.
CMarlockDlg::CMarlockDlg(AppState& state, CorrectedClock& clock)
    : ui::Dialog(IDD_GADGET),
      state_(state),
      calendar_(state.view.selectedDate, [this] { RefillIndicatorList(); }),
      index_({state.indicatorStore, state.extras, state.TheClock(),
              [&state] { return state.ShownIndicator(); }, [this] { ShowHistoryChart(); }}),
      news_({state.newsStore, state.view.newsPage, state.config.videoBaseUrl}),
      notices_({state.noticeStore, state.NewsStorePath(state.noticeStore), state.Saves()}),
      signals_(state.feeds),
      sounds_(state.settings, state.Folders().Root(), std::make_shared<MciMediaControl>(),
              soundStop_),
      tasks_([window = taskWindow_] {
          // The lambda holds its own share of the pointer, so a worker that outlives the dialog
          // can still read it. It finds null before the window exists and after OnDestroy, and
          // then returns false, as it does when posting fails.
          const HWND gadget = window->load();
          return gadget != nullptr && PostMessageW(gadget, app_message::kTaskFinished, 0, 0) != 0;
      }),
      poller_(
          state.feeds, tasks_,
          [timeoutMs = state.config.timeoutMs](StopSignal& stop) {
              // Every call makes a new client tied to the given stop signal, so no client is
              // shared between polls.
              return std::make_unique<HttpClient>(timeoutMs, &stop);
          },
          state.config.serverBaseUrl, DownloadCachePath(state.Folders(), kUpdatePollCache)),
      alerts_({state.indicatorStore, state.settings, sounds_, state.TheClock(), alertGapTimer_,
               state.IndicatorStorePath(), &mute_, &state.Saves()}),
      newsFeeds_({state.newsStore, state.noticeStore, state.NewsStorePath(state.newsStore),
                  state.NewsStorePath(state.noticeStore), state.settings, state.view.mode, sounds_,
                  *this, state.TheClock(), state.Saves()}),
      server_({tasks_, state, clock, TheSystemClock(), newsFeeds_, updateShell_, *this}) {}

// The icon is loaded without LR_SHARED, so the dialog owns it and has to destroy it. It stays null
// if the dialog was never created or the loading failed.
CMarlockDlg::~CMarlockDlg() {
    if (icon_ != nullptr) {
        DestroyIcon(icon_);
    }
}

// The order of the steps matters. The window handle goes to the sounds, the alert timer and the
// workers before any background work starts; the skins are loaded before the face is shaped; the
// buttons exist before the panes take them; and ApplyView comes after all of these.
bool CMarlockDlg::OnInitDialog() {
    HWND gadget = Handle();
    state_.shell.mainWindow = gadget;
    SetTitle(mt4::kGadgetWindowTitle);
    icon_ = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_TICKLARK),
                                          IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    SendMessageW(gadget, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    SendMessageW(gadget, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
    // The shell broadcasts this message when it creates its taskbar. Its number is assigned at run
    // time, so HandleMessage compares it in the default branch.
    taskbarCreatedMessage_ = RegisterWindowMessageW(L"TaskbarCreated");
    sounds_.SetMainWindow(gadget);
    alertGapTimer_.SetWindow(gadget);
    // From here on finished tasks can wake the gadget. Stored after the first task was started, a
    // quick result could find null and post nothing.
    taskWindow_->store(gadget);
    server_.CheckForUpdate(false);

    CreateBrowser();
    backBuffer_.Create();
    skins_.Load();
    ShapeFace(ViewMode::Calendar, LayoutFor(ViewMode::Calendar));
    CreateButtonsAndExchangeWindows();
    exchange_.ResetAll();
    SetupPanes();
    // The icon goes to the tray once the gadget has painted: the shell's answer can take a while.
    SetTimer(gadget, kTrayIconTimer, 1, nullptr);
    StartTimers();
    list_.Setup(Item(IDC_INDEX_LIST), state_.indicatorStore, state_.countryFlags,
                [this](int32_t id) {
                    // The list reports an id, not a record, so the record is looked up at the
                    // moment of the click; an id that is no longer in the store changes nothing.
                    if (IndicatorRecord* record = state_.indicatorStore.findById(id)) {
                        record->alertOn = !record->alertOn;
                        // Marks the store as changed, since flipping the flag through the record
                        // pointer does not go through the store.
                        state_.indicatorStore.markChangedByUser();
                    }
                });
    RefillIndicatorList();  // the stored releases at once, before any download or correction
    server_.StartDownload(DownloadKind::Indicators);
    server_.StartDownload(DownloadKind::News);
    server_.StartDownload(DownloadKind::Notices);
    // Everything it touches exists by now; the earlier ShapeFace call set only the window's shape
    // and the list's place.
    ApplyView(ViewMode::Calendar);
    RestorePosition();
    MakeTopMostToolWindow();
    // Zero stands for no stored mute.
    if (state_.extras.muteUntil != 0) {
        mute_.Restore(state_.extras.muteUntil);  // a mute chosen before the restart
    }
    server_.StartClockCorrection();
    state_.signalAdviserState = mt4::CheckSignalAdviser(state_.settings.signalTerminalFolder,
                                                        mt4::ShippedDigestsOfBuild().signalAdviser);
    server_.StartDownload(DownloadKind::AccessReport);
    return false;  // no focus on a control: Enter and Escape belong to the gadget
}

// The control starts at a hidden place and is moved over a pane by PlaceBrowser when a view needs
// it.
void CMarlockDlg::CreateBrowser() {
    if (browser_.Create(Handle(), CWebBrowser2::kHiddenRect)) {
        std::string address = "file:///" + state_.Folders().SystemFile(kPageFile);
        std::replace(address.begin(), address.end(), '\\', '/');
        browser_.Navigate(address);
    }
    // Without the control (no HTML engine), the panes show the bodies as text themselves.
    const bool asText = !browser_.IsAvailable();
    news_.ShowBodiesAsText(asText);
    notices_.ShowBodiesAsText(asText);
    signals_.ShowMessagesAsText(asText);
}

// Must run before SetupPanes, which hands these button windows to the panes.
void CMarlockDlg::CreateButtonsAndExchangeWindows() {
    buttons_.Create(Handle(), static_cast<HCURSOR>(state_.shell.handCursor),
                    [this](int id) { OnButtonClick(id); });
    exchange_.Create({Item(IDC_EXCHANGE_1), Item(IDC_EXCHANGE_2), Item(IDC_EXCHANGE_3)});
}

// The windows are attached before Setup gives each pane its place and first visibility. The index
// pane gets the list control, which comes from the dialog template and not from the buttons.
void CMarlockDlg::SetupPanes() {
    HWND gadget = Handle();
    calendar_.Attach(buttons_.Window(kPreviousMonthButton));
    calendar_.Attach(buttons_.Window(kNextMonthButton));
    news_.Attach(buttons_.Window(kNewsNextButton));
    news_.Attach(buttons_.Window(kNewsPreviousButton));
    for (GadgetButtonId id : {kNoticeNewerButton, kNoticeOlderButton, kNoticeFirstUnreadButton,
                              kNoticesMarkReadButton}) {
        notices_.Attach(buttons_.Window(id));
    }
    index_.Attach(Item(IDC_INDEX_LIST));
    const ViewLayout start = LayoutFor(ViewMode::Calendar);
    // The layout's panes and visible arrays share the index order of Panes().
    for (size_t i = 0; i < kPaneCount; ++i) {
        const Box& place = start.panes[i];
        PaneOf(static_cast<Pane>(i))
            .Setup(gadget, place.x, place.y, place.width, place.height, start.visible[i]);
    }
    index_.UpdateArrival(state_.TheClock().Now());  // in the first paint already
}

// Moves the window to the stored position after fitting it to the present desktop, since a monitor
// may have gone since the last run. The fitted position is written back to the settings.
void CMarlockDlg::RestorePosition() {
    // The virtual screen spans all monitors, and its left and top are negative when a monitor lies
    // left of or above the primary one.
    const DesktopArea desktop{
        GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
        GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    const ScreenPoint place =
        RestoredPosition({state_.settings.windowX, state_.settings.windowY}, desktop);
    state_.settings.windowX = place.x;
    state_.settings.windowY = place.y;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(Handle(), &placement);
    // Shifts the rectangle and so keeps the size that ShapeFace gave the window. With the left
    // edge now at 100 and a stored x of 300, the offset is 200 and the left edge lands on 300.
    OffsetRect(&placement.rcNormalPosition, place.x - placement.rcNormalPosition.left,
               place.y - placement.rcNormalPosition.top);
    SetWindowPlacement(Handle(), &placement);
}

// Swapping the two extended styles takes the gadget off the taskbar. Changing the style bits
// cannot make a window top-most, so that takes the SetWindowPos call.
void CMarlockDlg::MakeTopMostToolWindow() {
    HWND gadget = Handle();
    const LONG_PTR style = GetWindowLongPtrW(gadget, GWL_EXSTYLE);
    SetWindowLongPtrW(gadget, GWL_EXSTYLE, (style & ~WS_EX_APPWINDOW) | WS_EX_TOOLWINDOW);
    // This sends WM_WINDOWPOSCHANGED back to the gadget, whose handler calls this method again
    // only while the top-most bit is missing, so a successful call does not repeat itself.
    SetWindowPos(gadget, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Saves first, while the window can still tell its position, and only then shuts down. After that
// the order is to cut off the wake-ups, stop the sounds, remove the tray icon with the help of the
// tasks, and close the tasks.
void CMarlockDlg::OnDestroy() {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    // The normal position is the restored one, even if the window is minimized, and is in the same
    // coordinates RestorePosition uses. If the call fails, the settings keep their former
    // position.
    if (GetWindowPlacement(Handle(), &placement)) {
        state_.settings.windowX = placement.rcNormalPosition.left;
        state_.settings.windowY = placement.rcNormalPosition.top;
    }
    state_.SaveAll();
    // Workers and sounds are told to stop; neither a stalled transfer nor a slow shell is
    // waited for long.
    taskWindow_->store(nullptr);
    soundStop_->Stop();
    // Uses tasks_, so it has to come before they are closed.
    tray_.Remove(tasks_);
    tasks_.Close(kWorkerGraceMs);
    browser_.Destroy();
    KillTimer(Handle(), kSecondTimer);
    KillTimer(Handle(), kMinuteTimer);
    buttons_.DestroyTooltips();
    index_.DestroyTooltip();
    historyChart_.Close();
    state_.shell.mainWindow = nullptr;
}

// TRUE means the message is dealt with and FALSE leaves it to the default handling. Messages whose
// result Windows reads, such as the hit test, return it through Answer.
INT_PTR CMarlockDlg::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            OnPaint();
            return TRUE;
        case WM_PRINTCLIENT:
            PaintFaceTo(reinterpret_cast<HDC>(wParam));  // a picture of the gadget on request
            return TRUE;
        case WM_ERASEBKGND:
            return Answer(0);  // the paint covers everything with the back buffer
        case WM_SETCURSOR:
            // Child windows pass this message up to their parent, so the handle is compared: over
            // a button or the list the default handling chooses the cursor.
            if (reinterpret_cast<HWND>(wParam) == Handle() && LOWORD(lParam) == HTCLIENT) {
                SetPointerCursor();
                return Answer(TRUE);
            }
            return FALSE;
        case WM_NCHITTEST:
            // The macros keep the sign, which matters on a monitor left of the primary one: an x
            // of -100 read with LOWORD would become 65436. This message already carries screen
            // coordinates.
            return Answer(HitTest({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP: {
            POINT screen = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            // Mouse messages carry client coordinates, while the panes are asked in screen
            // coordinates.
            ClientToScreen(Handle(), &screen);
            OnMouse(message, screen);
            return TRUE;
        }
        case WM_RBUTTONDOWN:
            rightButtonArmed_ = true;
            // With the capture the gadget also gets the release when the button is let go outside
            // the window.
            SetCapture(Handle());
            return TRUE;
        case WM_RBUTTONUP: {
            POINT screen = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ClientToScreen(Handle(), &screen);
            ReleaseCapture();
            OnRightButtonUp(screen);
            return TRUE;
        }
        case WM_TIMER:
            OnTimer(wParam);
            return TRUE;
        case WM_WINDOWPOSCHANGED:
            // Something put the gadget back among ordinary windows (Wine's stand-alone tray
            // does when it appears): a gadget that promises to stay visible takes its place back.
            if ((GetWindowLongPtrW(Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST) == 0) {
                MakeTopMostToolWindow();
            }
            // The default handling must still see this message, because it is what sends WM_SIZE
            // and WM_MOVE.
            return FALSE;
        case WM_MEASUREITEM:
            list_.MeasureItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_DRAWITEM:
            list_.DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        case app_message::kSoundDone:
            sounds_.OnSoundDone(wParam);
            return TRUE;
        case app_message::kTrayCallback:
            OnTrayCallback(lParam);
            return TRUE;
        case app_message::kTaskFinished:
            // The worker only posts the message; the results are applied here, on the window's own
            // thread, so they can touch the panes and the state's view.
            tasks_.RunFinished();
            return TRUE;
        default:
            if (message == taskbarCreatedMessage_) {
                tray_.Add(Handle(), icon_);  // the shell restarted and lost our icon
                return TRUE;
            }
            return ui::Dialog::HandleMessage(message, wParam, lParam);
    }
}

// Returning true swallows the key. Escape closes an open chart first, and only the next press
// hides the gadget. It must not arrive in OnCommand as IDCANCEL, which ends the dialog.
bool CMarlockDlg::PreTranslateMessage(MSG& message) {
    if (message.message != WM_KEYDOWN) {
        return false;
    }
    switch (message.wParam) {
        case VK_RETURN:
            return true;
        case VK_ESCAPE:
            if (historyChart_.IsOpen()) {
                historyChart_.Close();
            } else {
                ToggleVisibility();
            }
            return true;
        default:
            return false;
    }
}

bool CMarlockDlg::OnCommand(int id, int notifyCode) {
    if (id == IDC_INDEX_LIST) {
        if (notifyCode == LBN_SELCHANGE) {
            ReadListSelection();
        }
        // The list's other notifications are consumed too, so they are not taken for menu commands
        // below.
        return true;
    }
    if (id == IDOK) {
        return true;  // Enter never closes the gadget
    }
    if (id == IDCANCEL) {
        EndDialog(IDCANCEL);
        return true;
    }
    // Any id not handled above counts as a choice from the popup menu.
    OnMenuCommand(id);
    return true;
}

void CMarlockDlg::OnPaint() {
    PAINTSTRUCT paint;
    // BeginPaint also clears the update region; without it Windows would keep sending WM_PAINT.
    HDC dc = BeginPaint(Handle(), &paint);
    PaintFaceTo(dc);
    EndPaint(Handle(), &paint);
}

// Shared by WM_PAINT and WM_PRINTCLIENT, so a requested picture matches the screen. The skin
// follows the stored mode.
void CMarlockDlg::PaintFaceTo(HDC target) {
    PaintFace(target, backBuffer_, skins_.Skin(SkinFaceOf(state_.view.mode)), Panes());
}

// Answers caption only while the primary button is down over a spot no pane claims, and Windows
// then drags the window. At all other times it answers client, since otherwise the panes would get
// no WM_MOUSEMOVE for their hover marks.
LRESULT CMarlockDlg::HitTest(POINT screen) {
    // GetAsyncKeyState reports the physical buttons, so with swapped buttons the primary one is
    // the right.
    const int primaryButton = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
    // The high bit means the button is down at this moment.
    const bool leftDown = (GetAsyncKeyState(primaryButton) & 0x8000) != 0;
    if (!leftDown || calendar_.IsOverActiveArea(screen) || news_.IsOverActiveArea(screen) ||
        index_.IsOverActiveArea(screen)) {
        return HTCLIENT;
    }
    // Once the answer is caption, the client mouse messages stop, so the calendar is told of the
    // move here; otherwise its hover mark would stay during the drag.
    if (calendar_.IsVisible() && calendar_.HasHover()) {
        calendar_.OnMouseMove(screen);
        Redraw();
    }
    return HTCAPTION;  // the whole face drags the window
}

// Offers the event to the calendar, then the news, then the index pane, and stops at the first
// that returns true. Only the pane that took it is repainted.
void CMarlockDlg::OnMouse(UINT message, POINT screen) {
    const auto handle = [&](XHolderWnd& pane) {
        switch (message) {
            case WM_MOUSEMOVE:
                return pane.OnMouseMove(screen);
            case WM_LBUTTONDOWN:
                return pane.OnLButtonDown(screen);
            default:
                return pane.OnLButtonUp(screen);
        }
    };
    if (handle(calendar_)) {
        RedrawPane(calendar_);
    } else if (handle(news_)) {
        RedrawPane(news_);
        if (message == WM_LBUTTONUP) {
            // A finished click can pick another news entry, so the browser page is built again;
            // moves and presses skip that work.
            PlaceBrowser();
        }
    } else {
        handle(index_);
    }
}

void CMarlockDlg::SetPointerCursor() {
    POINT pointer;
    GetCursorPos(&pointer);
    const bool hand = calendar_.WantsHandCursor(pointer) || news_.WantsHandCursor(pointer) ||
                      index_.WantsHandCursor(pointer);
    HCURSOR handCursor = static_cast<HCURSOR>(state_.shell.handCursor);
    // Falls back to the arrow when no hand cursor was loaded.
    SetCursor(hand && handCursor != nullptr ? handCursor : LoadCursorW(nullptr, IDC_ARROW));
}

// Opens the menu only if the button was pressed on the gadget and released within its rectangle.
// The capture can deliver a release from anywhere on the screen, so the position has to be
// checked.
void CMarlockDlg::OnRightButtonUp(POINT screen) {
    RECT window;
    GetWindowRect(Handle(), &window);
    if (rightButtonArmed_ && PtInRect(&window, screen)) {
        ShowPopupMenu(screen);
    }
}

// UpdateWindow paints before it returns instead of waiting for the message queue, so callers must
// have updated the state first. Nothing is erased, because the back buffer covers the whole face.
void CMarlockDlg::Redraw() {
    InvalidateRect(Handle(), nullptr, FALSE);
    UpdateWindow(Handle());
}

// Limits the repaint to one pane's rectangle, which keeps hover moves cheap; a change that shows
// in several panes needs Redraw.
void CMarlockDlg::RedrawPane(const XHolderWnd& pane) {
    InvalidateRect(Handle(), &pane.PaneRect(), FALSE);
    UpdateWindow(Handle());
}
