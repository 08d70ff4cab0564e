// The gadget: a borderless, top-most, skin-shaped window without a taskbar button,
// run modally for the whole life of the program. It owns the panes and buttons, the tray icon,
// every timer of the program and the background tasks whose results it applies, and publishes
// the next auto-trade release in its exchange windows.
#pragma once

#include <windows.h>

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "alerts/alert_mute.h"
#include "alerts/alert_timing.h"
#include "alerts/sound_playback_win.h"
#include "alerts/sound_setting_dlg_win.h"
#include "app/app_state.h"
#include "common/background_tasks.h"
#include "gadget/exchange_windows_win.h"
#include "gadget/gadget_buttons_win.h"
#include "gadget/history_chart_win.h"
#include "gadget/minute_tick.h"
#include "gadget/panes/calendar_holder_win.h"
#include "gadget/panes/etc_holder_win.h"
#include "gadget/panes/index_holder_win.h"
#include "gadget/panes/index_list_win.h"
#include "gadget/panes/news_holder_win.h"
#include "gadget/panes/signal_holder_win.h"
#include "gadget/server_exchange.h"
#include "gadget/skin/skin_set_win.h"
#include "gadget/tray_icon_win.h"
#include "gadget/view_layout.h"
#include "gadget/window_timer_win.h"
#include "mt4/signal_copy_file.h"
#include "mt4/terminal_dialog_context_win.h"
#include "net/download_job.h"
#include "net/update_shell_win.h"
#include "news/news_feeds.h"
#include "news/web_browser_win.h"
#include "ui/dialog.h"

// The gadget's timers.
enum GadgetTimer : UINT_PTR {
    kMinuteTimer = 1100,
    kSecondTimer = 1101,
    kPublishTimer = 1200,
    kAlertGapTimer = 1300,
    kTrayIconTimer = 1301,  // once, just after creation
    kUpdatePollTimer = 2000,
    kFirstViewTimer = 3033,
};

// CMarlockDlg: the gadget window.
class CMarlockDlg final : public ui::Dialog, public NewsView, public ServerExchangeView {
  public:
    // `clock` is the one `state` reads: the clock correction sets its offset.
    CMarlockDlg(AppState& state, CorrectedClock& clock);
    ~CMarlockDlg() override;

    // NewsView and ServerExchangeView
    void ShowBalloon(BalloonKind kind, const std::string& title, const std::string& text,
                     int timeoutMs) override;
    void SwitchToNews() override;
    void SwitchToNotices() override;
    void IndicatorsChanged() override;
    void ShowInformation(std::string_view text) override;
    void ShowError(std::string_view text) override;

  protected:
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool PreTranslateMessage(MSG& message) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int notifyCode) override;
    void OnDestroy() override;

  private:
    // Creation
    void CreateBrowser();
    void CreateButtonsAndExchangeWindows();
    void SetupPanes();
    void StartTimers();
    void RestorePosition();
    void MakeTopMostToolWindow();

    // Painting and input
    // In painting order.
    std::array<XHolderWnd*, kPaneCount> Panes() {
        return {&calendar_, &index_, &news_, &notices_, &signals_};
    }
    void OnPaint();
    void PaintFaceTo(HDC target);
    LRESULT HitTest(POINT screen);
    void OnMouse(UINT message, POINT screen);
    void OnRightButtonUp(POINT screen);
    // The hand over what a click on the face acts on, the arrow elsewhere.
    void SetPointerCursor();
    void Redraw();
    void RedrawPane(const XHolderWnd& pane);

    // Timers, worker messages and the tray
    void OnTimer(UINT_PTR id);
    void OnMinuteTick();
    void OnSecondTick();
    void PublishNextOrder();
    void StartUpdatePoll();
    void OnTrayCallback(LPARAM event);
    bool BringOpenDialogToFront() const;

    // Views and actions of the buttons
    // Shows `mode` whole: panes, buttons, tab, places, the window's shape and the page.
    void ApplyView(ViewMode mode);
    // The window's size and shape and the list's place. It needs no pane or button, so the start
    // applies it before making them: children made and the list filled while the window still
    // has the dialog template's size made the start half a second slower under Wine.
    void ShapeFace(ViewMode mode, const ViewLayout& layout);
    void RequestView(ViewRequest request);
    // The page control over the shown view's browser area with the page rebuilt, or hidden.
    void PlaceBrowser();
    XHolderWnd& PaneOf(Pane pane);
    void OnButtonClick(int id);
    void ShowMonth(const CalendarDate& date);
    void NewsPage(std::optional<int> page);
    void ShowNotice(std::optional<int> index);
    void MarkNoticesRead();
    void ToggleVisibility();

    // The indicator list: the selected day's releases the user's filter shows, the count of those
    // it hides in the indicator pane, and the month's days with shown releases in the calendar.
    void RefillIndicatorList();
    void ReadListSelection();
    // The chart of the picked release's history, beside the details it was asked from.
    void ShowHistoryChart();

    // The popup menu
    void ShowPopupMenu(POINT screen);
    void OnMenuCommand(int command);
    void ShowFirstRunSetup();
    void ShowGeneralSettings();
    void ClearAndRefetchIndicators();
    void ShowSoundSettings();
    void ShowAutoTradeList();
    void ShowSignalTradeSettings();
    void ShowAdviserSetup();
    void OpenManual();
    TerminalDialogContext TerminalContext(TerminalFolderPicker& picker);
    // Alerts go on silently (their steps still marked) for the chosen while; the tray tip says so.
    void Mute(MuteChoice choice);
    void ShowMuteInTray();
    // The ticked releases to come, to an iCalendar file the user names.
    void ExportCalendar();
    // Which countries and how many stars the day list and the day marks show; alerts go on.
    void ChooseReleaseFilter();
    void CloseGadget();

    // How long closing waits for the workers to end.
    static constexpr int kWorkerGraceMs = 1000;

    AppState& state_;
    AlertMute mute_;  // before the alert timing, which asks it
    WindowOneShotTimer alertGapTimer_{kAlertGapTimer};
    SkinSet skins_;
    BackBuffer backBuffer_;
    CalendarHolder calendar_;
    IndexHolder index_;
    NewsHolder news_;
    EtcHolder notices_;
    SignalHolder signals_;
    CWebBrowser2 browser_;
    GadgetButtons buttons_;
    CIndexList2 list_;
    HistoryChartPopup historyChart_;
    TrayIcon tray_;
    ExchangeWindows exchange_;
    HICON icon_ = nullptr;
    MinuteTickCounters minuteCounters_;
    UINT taskbarCreatedMessage_ = 0;
    bool rightButtonArmed_ = false;

    // Ends the waits of the sounds still playing when the gadget goes.
    std::shared_ptr<StopSignal> soundStop_ = std::make_shared<StopSignal>();
    SoundPlayback sounds_;
    // Opens where the last sound file was chosen, for the program's run.
    OpenFileSoundChooser soundChooser_;
    // The window the workers wake; cleared when it goes, so a late worker posts to nothing.
    std::shared_ptr<std::atomic<HWND>> taskWindow_ = std::make_shared<std::atomic<HWND>>(nullptr);
    BackgroundTasks tasks_;
    UpdatePoller poller_;
    mt4::SignalCopyFile signalCopy_{state_.settings, state_.signalAdviserState};
    AlertTiming alerts_;
    NewsFeeds newsFeeds_;
    WindowsUpdateShell updateShell_{state_.Folders()};
    ServerExchange server_;
};
