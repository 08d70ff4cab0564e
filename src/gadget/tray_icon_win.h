// The gadget's icon in the notification area, with its balloons. The shell loses the icon when
// it restarts, so the gadget adds it again every minute (adding an existing one does no harm).
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <string>

#include "common/background_tasks.h"
#include "gadget/balloon_queue.h"

// The tray callback's lParam when the user clicked the balloon.
inline constexpr UINT kTrayBalloonClicked = WM_USER + 5;  // NIN_BALLOONUSERCLICK

class TrayIcon {
  public:
    void Add(HWND window, HICON icon);
    // The shell can take its time to answer (two seconds under Wine), so the removal runs as one
    // of `tasks`, which closing waits for no longer than for any other worker.
    void Remove(BackgroundTasks& tasks);

    // Shows a balloon, or queues it while another has not had its turn or the icon is not there
    // yet, and remembers the kind of the one shown for a click on it. Texts are code page 932, cut
    // to what the shell takes (63 and 255 bytes).
    void ShowBalloon(BalloonKind kind, const std::string& title, const std::string& text,
                     int timeoutMs);
    // Shows the queued balloon whose turn has come; called every second and when the icon is
    // added.
    void ShowWaitingBalloon();

    // The tip shown over the icon (code page 932; the product's name until set).
    void SetTip(const std::string& tip);

    // The kind of the balloon shown last; None before any.
    BalloonKind LastBalloonKind() const { return lastBalloonKind_; }

  private:
    void FillIdentity();
    void Show(const Balloon& balloon);

    NOTIFYICONDATAW data_{};
    HWND window_ = nullptr;
    HICON icon_ = nullptr;
    BalloonKind lastBalloonKind_ = BalloonKind::None;
    std::string tip_;
    BalloonQueue balloons_;
};
