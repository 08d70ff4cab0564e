/*
 * Builds the window chains and writes the values into the windows' user data. Create must run
 * first, since Publish and ResetAll use the handles it stores.
 */
#include "gadget/exchange_windows_win.h"

#include <string>

#include "common/wide_win.h"
#include "mt4/terminal_layout.h"

void ExchangeWindows::Create(const std::array<HWND, kGroups>& anchors) {
    for (int group = 0; group < kGroups; ++group) {
        SetWindowTextW(anchors[group], Widen(mt4::kExchangeWindowTitles[group]).c_str());
        HWND parent = anchors[group];
        for (HWND& window : windows_[group]) {
            window = CreateWindowExW(0, L"Static", L"", WS_CHILD, 0, 0, 0, 0, parent, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
            // Each window becomes the parent of the next, which forms the chain.
            parent = window;
        }
    }
}

void ExchangeWindows::ResetAll() {
    for (const auto& group : windows_) {
        for (HWND window : group) {
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        }
    }
}

// A value of -1 is stored as 0xFFFFFFFF; the step through uint32_t prevents sign extension where
// LONG_PTR has 64 bits.
void ExchangeWindows::Publish(const std::array<int32_t, kValuesPerGroup>& firstGroup) {
    ResetAll();
    for (int n = 0; n < kValuesPerGroup; ++n) {
        // The readers take the low 32 bits; a negative time keeps its bit pattern.
        SetWindowLongPtrW(windows_[0][n], GWLP_USERDATA,
                          static_cast<LONG_PTR>(static_cast<uint32_t>(firstGroup[n])));
    }
}
