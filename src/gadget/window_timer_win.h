// A one-shot timer on a window's WM_TIMER: the window kills the timer when its id comes.
#pragma once

#include <windows.h>

#include "alerts/alert_timing.h"

class WindowOneShotTimer final : public OneShotTimer {
  public:
    explicit WindowOneShotTimer(UINT_PTR id) : id_(id) {}

    // The window that gets the timer's message; nothing starts before it is set.
    void SetWindow(HWND window) { window_ = window; }
    void Start(int milliseconds) override {
        SetTimer(window_, id_, static_cast<UINT>(milliseconds), nullptr);
    }

  private:
    UINT_PTR id_;
    HWND window_ = nullptr;
};
