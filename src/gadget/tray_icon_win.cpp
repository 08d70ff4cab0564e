/*
 * Keeps one notification-area icon for a window and tells the shell of each change by refilling
 * the shared `data_` and flagging the fields that count. A tip or balloon may come before Add: the
 * tip is stored, the balloon waits in the queue, and Add brings them out. Remove forgets the
 * window, which holds both back again until the next Add.
 */
#include "gadget/tray_icon_win.h"

#include "common/product.h"
#include "common/text.h"
#include "common/wide_win.h"
#include "ui/app_messages.h"

namespace {

constexpr size_t kTitleBytes = 63;
constexpr size_t kTextBytes = 255;

// The bytes that fit, not splitting a double-byte character, as UTF-16 in `target`.
template <size_t N>
void CopyCut(const std::string& text, size_t maxBytes, wchar_t (&target)[N]) {
    size_t keep = text.size() < maxBytes ? text.size() : maxBytes;
    // Steps back to a character boundary: when the byte at index 63 is the second half of a
    // character, `keep` drops to 62 and that character is left out whole.
    while (keep > 0 && !text::BeginsCharacter(text, keep)) {
        --keep;
    }
    const std::wstring wide = Widen(std::string_view(text).substr(0, keep));
    const size_t count = wide.size() < N - 1 ? wide.size() : N - 1;
    // wstring::copy writes no terminator, hence the place kept free for it above.
    wide.copy(target, count);
    target[count] = L'\0';
}

}  // namespace

// Clears what the previous message left in `data_`. The window and the id together name the icon
// to the shell, so every message must carry the same pair.
void TrayIcon::FillIdentity() {
    data_ = NOTIFYICONDATAW{};
    data_.cbSize = sizeof data_;
    data_.hWnd = window_;
    data_.uID = 0;
}

void TrayIcon::Add(HWND window, HICON icon) {
    window_ = window;
    icon_ = icon;
    FillIdentity();
    data_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data_.uCallbackMessage = app_message::kTrayCallback;
    data_.hIcon = icon_;
    CopyCut(tip_.empty() ? std::string(kProductCaption) : tip_, kTitleBytes, data_.szTip);
    Shell_NotifyIconW(NIM_ADD, &data_);
    ShowWaitingBalloon();
}

void TrayIcon::SetTip(const std::string& tip) {
    tip_ = tip;
    if (window_ == nullptr) {
        return;  // shown when the icon is added
    }
    FillIdentity();
    data_.uFlags = NIF_TIP;
    CopyCut(tip_, kTitleBytes, data_.szTip);
    Shell_NotifyIconW(NIM_MODIFY, &data_);
}

void TrayIcon::Remove(BackgroundTasks& tasks) {
    if (window_ == nullptr) {
        return;
    }
    FillIdentity();
    // The task works on its own copy of the record, since `data_` may be refilled or gone by the
    // time the shell answers.
    const bool started = tasks.Run([identity = data_](StopSignal&) mutable {
        Shell_NotifyIconW(NIM_DELETE, &identity);
        return BackgroundTasks::Finish();
    });
    if (!started) {
        // No worker took the removal, so it is made here and the caller waits for the shell.
        Shell_NotifyIconW(NIM_DELETE, &data_);
    }
    window_ = nullptr;
}

void TrayIcon::ShowBalloon(BalloonKind kind, const std::string& title, const std::string& text,
                           int timeoutMs) {
    // Even a balloon that could be shown at once goes through the queue, which alone decides whose
    // turn it is.
    balloons_.Add({kind, title, text, timeoutMs});
    ShowWaitingBalloon();
}

void TrayIcon::ShowWaitingBalloon() {
    if (window_ == nullptr) {
        return;  // a balloon needs the icon
    }
    if (const std::optional<Balloon> next = balloons_.Next(GetTickCount64())) {
        Show(*next);
    }
}

void TrayIcon::Show(const Balloon& balloon) {
    lastBalloonKind_ = balloon.kind;
    FillIdentity();
    data_.uFlags = NIF_INFO;
    CopyCut(balloon.title, kTitleBytes, data_.szInfoTitle);
    CopyCut(balloon.text, kTextBytes, data_.szInfo);
    data_.dwInfoFlags = NIIF_INFO;
    data_.uTimeout = static_cast<UINT>(balloon.timeoutMs);
    Shell_NotifyIconW(NIM_MODIFY, &data_);
}
