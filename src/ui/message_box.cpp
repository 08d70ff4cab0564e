/*
 * Shows a message box whose text and caption are first widened for MessageBoxW.
 */
#include "ui/message_box.h"

#include "common/product.h"
#include "common/wide_win.h"

namespace ui {

int ShowMessage(HWND owner, std::string_view text, UINT flags) {
    return MessageBoxW(owner, Widen(text).c_str(), Widen(kProductCaption).c_str(), flags);
}

}  // namespace ui
