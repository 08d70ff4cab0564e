// Drives a modal dialog from inside its own message loop: a thread timer runs a step every 50 ms
// until the step answers true. A step may open a loop of its own (a message box); the timer keeps
// firing there, so a second LoopStep can answer that box.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/wide_win.h"

class LoopStep {
  public:
    explicit LoopStep(std::function<bool()> step) : step_(std::move(step)) {
        timer_ = SetTimer(nullptr, 0, 50, &LoopStep::Tick);
        running_[timer_] = this;
    }
    ~LoopStep() {
        KillTimer(nullptr, timer_);
        running_.erase(timer_);
    }
    LoopStep(const LoopStep&) = delete;
    LoopStep& operator=(const LoopStep&) = delete;

    bool Done() const { return done_; }

  private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
        const auto found = running_.find(id);
        if (found == running_.end()) {
            return;
        }
        LoopStep* self = found->second;
        if (self->done_ || self->busy_) {
            return;
        }
        self->busy_ = true;
        self->done_ = self->step_();
        self->busy_ = false;
        if (self->done_) {
            KillTimer(nullptr, id);
        }
    }

    static inline std::map<UINT_PTR, LoopStep*> running_;
    std::function<bool()> step_;
    UINT_PTR timer_ = 0;
    bool done_ = false;
    bool busy_ = false;
};

// The first visible dialog window of this thread (a system dialog such as a file chooser or the
// folder browser, opened from a LoopStep); null when none is open.
inline HWND VisibleDialogOfThisThread() {
    HWND dialog = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM found) {
            wchar_t name[16] = L"";
            GetClassNameW(window, name, 16);
            if (IsWindowVisible(window) && std::wstring(name) == L"#32770") {
                *reinterpret_cast<HWND*>(found) = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&dialog));
    return dialog;
}

// The text of the program's message box owned by `owner`, or empty when none is open.
inline std::string MessageBoxText(HWND owner) {
    HWND box = FindWindowW(L"#32770", Widen("ティックラーク").c_str());
    if (box == nullptr || GetWindow(box, GW_OWNER) != owner) {
        return {};
    }
    wchar_t text[1024] = L"";
    GetDlgItemTextW(box, 0xFFFF, text, 1024);
    return Narrow(text);
}

// Answers every message box of the program over `owner` with OK while it lives, recording
// their texts in order.
class MessageBoxAnswerer {
  public:
    explicit MessageBoxAnswerer(HWND owner)
        : step_([this, owner] {
              HWND box = FindWindowW(L"#32770", Widen("ティックラーク").c_str());
              if (box == nullptr || GetWindow(box, GW_OWNER) != owner) {
                  answered_ = nullptr;  // gone: the next box may get the same handle
              } else if (box != answered_) {
                  texts.push_back(MessageBoxText(owner));
                  answered_ = box;
                  PostMessageW(box, WM_COMMAND, IDOK, 0);
              }
              return false;
          }) {}

    std::vector<std::string> texts;

  private:
    HWND answered_ = nullptr;
    LoopStep step_;
};
