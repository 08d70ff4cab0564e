// Message boxes with code page 932 texts and the product caption.
#pragma once

#include <windows.h>

#include <string_view>

namespace ui {

// `flags` are the MessageBox flags (buttons and icon). Returns the button pressed.
int ShowMessage(HWND owner, std::string_view text, UINT flags = MB_OK);

}  // namespace ui
