/*
 * Shows a tooltip over a rectangle of the gadget by registering that rectangle as a tool of a
 * tooltip window. The first successful Place creates the window and adds the tool; later calls
 * only move the rectangle. SetText does nothing while there is no window, so Place has to come
 * first.
 */
#include "gadget/panes/area_tooltip_win.h"

#include <commctrl.h>

#include <string>

#include "common/wide_win.h"

namespace {

constexpr UINT_PTR kAreaToolId = 1;
constexpr int kTipWidth = 260;

// The window and the id together identify the tool, so each message must carry the same pair to
// reach the one that was added.
TTTOOLINFOW AreaTool(HWND gadget) {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_SUBCLASS;  // the tooltip watches the gadget's mouse itself
    tool.hwnd = gadget;
    tool.uId = kAreaToolId;
    return tool;
}

}  // namespace

HWND CreateGadgetTooltip(HWND gadget) {
    return CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, gadget,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
}

void AreaTooltip::Place(HWND gadget, const RECT& area) {
    if (tooltip_ == nullptr) {
        tooltip_ = CreateGadgetTooltip(gadget);
        if (tooltip_ == nullptr) {
            // The handle stays null after a failed creation, so the next Place tries again.
            return;
        }
        gadget_ = gadget;
        SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, kTipWidth);
        TTTOOLINFOW tool = AreaTool(gadget_);
        tool.rect = area;
        tool.lpszText = const_cast<wchar_t*>(L"");
        SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        return;
    }
    TTTOOLINFOW tool = AreaTool(gadget_);
    tool.rect = area;
    SendMessageW(tooltip_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void AreaTooltip::SetText(std::string_view text) {
    if (tooltip_ == nullptr) {
        return;
    }
    std::wstring wide = Widen(text);
    TTTOOLINFOW tool = AreaTool(gadget_);
    tool.lpszText = wide.data();
    SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void AreaTooltip::Destroy() {
    if (tooltip_ != nullptr) {
        DestroyWindow(tooltip_);
        tooltip_ = nullptr;
    }
}
