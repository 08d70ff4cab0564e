#include "diru/published_values_win.h"

#include <windows.h>

#include <string>

#include "mt4/terminal_layout.h"

namespace diru {

std::optional<PublishedValues> ReadPublishedValues() {
    // The titles are ASCII: the narrow calls need no conversion.
    HWND gadget = FindWindowA(nullptr, std::string(mt4::kGadgetWindowTitle).c_str());
    if (gadget == nullptr) {
        return std::nullopt;
    }
    HWND window =
        FindWindowExA(gadget, nullptr, nullptr, std::string(mt4::kExchangeWindowTitles[0]).c_str());
    PublishedValues values{};
    for (uint32_t& value : values) {
        window = window != nullptr ? GetWindow(window, GW_CHILD) : nullptr;
        if (window == nullptr) {
            return std::nullopt;
        }
        // The gadget may be a 64-bit process: its values live in the low 32 bits.
        value = static_cast<uint32_t>(GetWindowLongPtrW(window, GWLP_USERDATA));
    }
    return values;
}

}  // namespace diru
