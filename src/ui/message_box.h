// Message boxes with code page 932 texts and the product caption.
#pragma once

#include <windows.h>

#include <string_view>

#include "common/message_sink.h"

namespace ui {

// `flags` are the MessageBox flags (buttons and icon). Returns the button pressed.
int ShowMessage(HWND owner, std::string_view text, UINT flags = MB_OK);

// Errors of the core shown as warning boxes over `owner`.
class MessageBoxSink final : public MessageSink {
  public:
    explicit MessageBoxSink(HWND owner) : owner_(owner) {}
    void ShowError(std::string_view text) override {
        ShowMessage(owner_, text, MB_OK | MB_ICONWARNING);
    }

  private:
    HWND owner_;
};

}  // namespace ui
