// Tooltips of the gadget: the tooltip window itself, and a tooltip over an area of the face,
// which has no window of its own there to hover.
#pragma once

#include <windows.h>

#include <string_view>

// A tooltip window for the gadget's tools, above every window.
HWND CreateGadgetTooltip(HWND gadget);

class AreaTooltip {
  public:
    AreaTooltip() = default;
    ~AreaTooltip() { Destroy(); }
    AreaTooltip(const AreaTooltip&) = delete;
    AreaTooltip& operator=(const AreaTooltip&) = delete;

    // The tooltip of `gadget`, shown while the pointer rests in `area` (client coordinates;
    // an empty area shows it nowhere). Made on the first call.
    void Place(HWND gadget, const RECT& area);
    // Long texts wrap.
    void SetText(std::string_view text);
    void Destroy();

    HWND Handle() const { return tooltip_; }

  private:
    HWND tooltip_ = nullptr;
    HWND gadget_ = nullptr;
};
