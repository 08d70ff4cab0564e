// The gadget's icon in the notification area, with its balloons. The shell loses the icon when
// it restarts, so the gadget adds it again every minute (adding an existing one does no harm).
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <string>

#include "common/background_tasks.h"

// Sent by the shell to the gadget: lParam holds the mouse or balloon event.
inline constexpr UINT kTrayCallbackMessage = WM_USER + 101;
inline constexpr UINT kTrayBalloonClicked = WM_USER + 5;  // NIN_BALLOONUSERCLICK

class TrayIcon {
  public:
    void Add(HWND window, HICON icon);
    // The shell can take its time to answer (two seconds under Wine), so the removal runs as one
    // of `tasks`, which closing waits for no longer than for any other worker.
    void Remove(BackgroundTasks& tasks);

    // Shows a balloon and remembers its kind for a click on it. Texts are code page 932, cut to
    // what the shell takes (63 and 255 bytes).
    void ShowBalloon(int kind, const std::string& title, const std::string& text, int timeoutMs);

    // The tip shown over the icon (code page 932; the product's name until set).
    void SetTip(const std::string& tip);

    // 1 after a news balloon, 2 after a notices balloon, -1 before any.
    int LastBalloonKind() const { return lastBalloonKind_; }

  private:
    void FillIdentity();

    NOTIFYICONDATAW data_{};
    HWND window_ = nullptr;
    HICON icon_ = nullptr;
    int lastBalloonKind_ = -1;
    std::string tip_;
};
