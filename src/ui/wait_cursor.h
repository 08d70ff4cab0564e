// The hourglass while a slow step (copying files, waiting for a thread) runs on the window's
// thread; the cursor before it comes back when the object goes.
#pragma once

#include <windows.h>

namespace ui {

class WaitCursor {
  public:
    WaitCursor() : previous_(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
    ~WaitCursor() { SetCursor(previous_); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

  private:
    HCURSOR previous_;
};

}  // namespace ui
