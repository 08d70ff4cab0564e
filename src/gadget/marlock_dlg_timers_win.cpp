// The gadget's timers, the results handed over by worker threads, and the tray icon's events.
#include "gadget/marlock_dlg_win.h"

#include "calendar/indicator_feed.h"
#include "common/os.h"
#include "mt4/exchange_values.h"
#include "net/server_resources.h"
#include "net/update_shell_win.h"
#include "ui/message_box.h"

namespace {

constexpr UINT kMinuteMs = 60000;
constexpr UINT kSecondMs = 1000;
constexpr UINT kPublishMs = 5000;
constexpr UINT kFirstViewMs = 10;
constexpr UINT kVersionCheckPollMs = 100;

std::string DownloadUrl(const Config& config, int kind) {
    switch (kind) {
        case kIndicatorDownload:
            return feedUrl(config.serverBaseUrl);
        case kNewsDownload:
            return server::ResourceUrl(config.serverBaseUrl, server::kNewsFeed);
        case kNoticeDownload:
            return server::ResourceUrl(config.serverBaseUrl, server::kNoticeFeed);
        default:
            return server::ResourceUrl(config.serverBaseUrl, server::kAccessReport);
    }
}

}  // namespace

void CMarlockDlg::StartTimers() {
    HWND gadget = Handle();
    SetTimer(gadget, kMinuteTimer, kMinuteMs, nullptr);
    SetTimer(gadget, kSecondTimer, kSecondMs, nullptr);
    SetTimer(gadget, kPublishTimer, kPublishMs, nullptr);
    SetTimer(gadget, kFirstViewTimer, kFirstViewMs, nullptr);
    SetTimer(gadget, kVersionCheckTimer, kVersionCheckPollMs, nullptr);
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
        case kVersionCheckTimer:
            OfferUpdateOnceChecked();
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
        case kUpdatePollTimer: {
            const HttpClient fetcher(state_.config.timeoutMs);
            const UpdatePollContext context{
                {fetcher, state_.config.serverBaseUrl, DownloadCachePath(state_.Folders(), 0)},
                state_.settings,
                sounds_,
                state_.TheClock()};
            if (state_.feeds.PollForUpdates(context) && state_.viewMode == ViewMode::Signals) {
                PlaceBrowser();
                Redraw();
            }
            break;
        }
        default:
            break;
    }
}

void CMarlockDlg::OnMinuteTick() {
    tray_.Add(Handle(), icon_);
    const MinuteTickWork work = minuteCounters_.Tick(state_.settings.autoTimeAdjust);
    if (work.news) {
        StartDownload(kNewsDownload);
    }
    if (work.notices) {
        StartDownload(kNoticeDownload);
    }
    if (work.indicators) {
        StartDownload(kIndicatorDownload);
    }
    if (work.accessReport) {
        StartDownload(kAccessReportDownload);
    }
    if (work.timeCorrection) {
        RunTimeCorrection();
    }
}

void CMarlockDlg::RunTimeCorrection() {
    RefillIndicatorList();
}

void CMarlockDlg::OfferUpdateOnceChecked() {
    std::future<bool>& check = state_.newerVersion;
    if (check.valid() && check.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        return;
    }
    KillTimer(Handle(), kVersionCheckTimer);
    const bool newer = check.valid() && check.get();
    if (newer) {
        state_.SaveAll();  // agreeing ends the process at once
    }
    WindowsUpdateShell shell(state_.Folders());
    OfferUpdate(newer, false, state_.settings.lastUpdaterStart, shell);
}

void CMarlockDlg::OnSecondTick() {
    const LocalDateTime now = os::UtcToLocal(state_.TheClock().Now());
    if (FollowToday(state_.selectedDate, state_.lastSeenToday, {now.year, now.month, now.day})) {
        RefillIndicatorList();
        ApplyViewLayout(ViewMode::Calendar);
    }
    alerts_.alertTick();
    const bool calendarShown =
        state_.viewMode == ViewMode::Calendar || state_.viewMode == ViewMode::IndexOnly;
    if (calendarShown && (now.second >= 59 || now.second <= 1)) {
        Redraw();  // the clock shows the new minute
    }
}

void CMarlockDlg::PublishNextOrder() {
    exchange_.Publish(
        NextOrderValues(state_.indicatorStore, state_.autoTradeList, state_.TheClock().Now()));
}

void CMarlockDlg::Start(int milliseconds) {
    SetTimer(Handle(), kAlertGapTimer, static_cast<UINT>(milliseconds), nullptr);
}

void CMarlockDlg::StartDownload(int kind) {
    downloader_.StartDownload(DownloadUrl(state_.config, kind), kind);
}

LRESULT CMarlockDlg::OnDownloadFinished(LPARAM finished) {
    const std::unique_ptr<DownloadJob> job = Downloader::TakeFinishedJob(finished);
    switch (job->kind) {
        case kIndicatorDownload:
            // A failed fetch brings nothing and changes nothing.
            if (!job->result.empty()) {
                list_.Fill({});  // the import replaces the records the rows point to
                ui::MessageBoxSink messages(Handle());
                state_.ImportIndicatorFeed(job->result, messages);
                state_.shownIndicator = nullptr;
                RefillIndicatorList();
            }
            break;
        case kNewsDownload:
            newsFeeds_.HandleNewsResult(job->result);
            break;
        case kNoticeDownload:
            newsFeeds_.HandleNoticeResult(job->result);
            break;
        default:
            break;
    }
    return kDownloadJobTaken;
}

void CMarlockDlg::OnTrayCallback(LPARAM event) {
    switch (event) {
        case WM_LBUTTONDBLCLK:
            ToggleVisibility();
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
            if (tray_.LastBalloonKind() == kNewsBalloon) {
                SwitchToNews();
            } else if (tray_.LastBalloonKind() == kNoticeBalloon) {
                SwitchToNotices();
            }
            break;
        default:
            break;
    }
}

void CMarlockDlg::ShowBalloon(int kind, const std::string& title, const std::string& text,
                              int timeoutMs) {
    tray_.ShowBalloon(kind, title, text, timeoutMs);
}
