// The gadget's timers, the results handed over by worker threads, and the tray icon's events.
#include "gadget/marlock_dlg_win.h"

#include "common/os.h"
#include "mt4/exchange_values.h"
#include "net/download_job.h"
#include "ui/message_box.h"

namespace {

constexpr UINT kMinuteMs = 60000;
constexpr UINT kSecondMs = 1000;
constexpr UINT kPublishMs = 5000;
constexpr UINT kFirstViewMs = 10;

}  // namespace

void CMarlockDlg::StartTimers() {
    HWND gadget = Handle();
    SetTimer(gadget, kMinuteTimer, kMinuteMs, nullptr);
    SetTimer(gadget, kSecondTimer, kSecondMs, nullptr);
    SetTimer(gadget, kPublishTimer, kPublishMs, nullptr);
    SetTimer(gadget, kFirstViewTimer, kFirstViewMs, nullptr);
    // The data server's change counter, asked at the configured period.
    SetTimer(gadget, kUpdatePollTimer, static_cast<UINT>(state_.config.pollSeconds) * 1000,
             nullptr);
}

void CMarlockDlg::OnTimer(UINT_PTR id) {
    switch (id) {
        case kMinuteTimer:
            OnMinuteTick();
            break;
        case kSecondTimer:
            OnSecondTick();
            break;
        case kPublishTimer:
            PublishNextOrder();
            break;
        case kFirstViewTimer:
            KillTimer(Handle(), kFirstViewTimer);
            SwitchToNews();
            break;
        case kTrayIconTimer:
            KillTimer(Handle(), kTrayIconTimer);
            tray_.Add(Handle(), icon_);
            // The first icon can bring up the shell's tray window, which must not end up above
            // the gadget (Wine's stand-alone tray does).
            MakeTopMostToolWindow();
            break;
        case kAlertGapTimer:
            KillTimer(Handle(), kAlertGapTimer);
            alerts_.OnGapElapsed();
            break;
        case kUpdatePollTimer:
            StartUpdatePoll();
            break;
        default:
            break;
    }
}

void CMarlockDlg::OnMinuteTick() {
    ShowMuteInTray();  // a mute may have ended
    tray_.Add(Handle(), icon_);
    const MinuteTickWork work = minuteCounters_.Tick(state_.settings.autoTimeAdjust);
    if (work.news) {
        server_.StartDownload(DownloadKind::News);
    }
    if (work.notices) {
        server_.StartDownload(DownloadKind::Notices);
    }
    if (work.indicators) {
        server_.StartDownload(DownloadKind::Indicators);
    }
    if (work.accessReport) {
        server_.StartDownload(DownloadKind::AccessReport);
    }
    if (work.timeCorrection) {
        server_.MeasureClock(false);
    }
}

void CMarlockDlg::OnSecondTick() {
    const LocalDateTime now = os::UtcToLocal(state_.TheClock().Now());
    if (FollowToday(state_.view.selectedDate, state_.view.lastSeenToday,
                    {now.year, now.month, now.day})) {
        RefillIndicatorList();
    }
    alerts_.alertTick();
    tray_.ShowWaitingBalloon();
    const bool calendarShown = ShowsCalendarTab(state_.view.mode);
    const bool countdownChanged = index_.UpdateCountdown(state_.TheClock().Now());
    // The arrival mark turns red within the second its data gets too old.
    const bool arrivalChanged = index_.UpdateArrival(state_.TheClock().Now());
    if (calendarShown &&
        (countdownChanged || arrivalChanged || now.second >= 59 || now.second <= 1)) {
        Redraw();  // the countdown or the arrival mark changed, or the clock shows the new minute
    }
}

void CMarlockDlg::PublishNextOrder() {
    exchange_.Publish(
        NextOrderValues(state_.indicatorStore, state_.autoTradeList, state_.TheClock().Now()));
}

void CMarlockDlg::StartUpdatePoll() {
    // A poll still fetching from a slow server is not overlapped: this tick is skipped.
    poller_.Start({state_.settings, sounds_, state_.TheClock(), &signalCopy_},
                  [this](bool changed) {
                      if (changed && state_.view.mode == ViewMode::Signals) {
                          PlaceBrowser();
                          Redraw();
                      }
                  });
}

void CMarlockDlg::IndicatorsChanged() {
    index_.UpdateArrival(state_.TheClock().Now());
    RefillIndicatorList();
}

void CMarlockDlg::OnTrayCallback(LPARAM event) {
    switch (event) {
        case WM_LBUTTONDBLCLK:
            if (!BringOpenDialogToFront()) {
                ToggleVisibility();
            }
            break;
        case WM_RBUTTONUP: {
            POINT pointer;
            GetCursorPos(&pointer);
            SetForegroundWindow(Handle());
            ShowPopupMenu(pointer);
            break;
        }
        case kTrayBalloonClicked:
            if (!IsWindowVisible(Handle())) {
                ShowWindow(Handle(), SW_SHOWNORMAL);
            }
            if (tray_.LastBalloonKind() == BalloonKind::News) {
                SwitchToNews();
            } else if (tray_.LastBalloonKind() == BalloonKind::Notices) {
                SwitchToNotices();
            }
            break;
        default:
            break;
    }
}

void CMarlockDlg::ShowBalloon(BalloonKind kind, const std::string& title, const std::string& text,
                              int timeoutMs) {
    tray_.ShowBalloon(kind, title, text, timeoutMs);
}

void CMarlockDlg::ShowInformation(std::string_view text) {
    ui::ShowMessage(Handle(), text, MB_OK | MB_ICONINFORMATION);
}

void CMarlockDlg::ShowError(std::string_view text) {
    ui::ShowMessage(Handle(), text, MB_OK | MB_ICONWARNING);
}
