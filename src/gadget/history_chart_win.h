// The popup beside the gadget with the chart of the selected release's series: its results
// against their forecasts for the last releases, drawn in the panes' style. It closes on a click
// elsewhere (it loses the activation), on Escape and on another selection (the gadget asks).
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "calendar/indicator_store.h"
#include "gadget/history_chart.h"
#include "gadget/panes/gadget_drawing_win.h"
#include "gadget/skin/skin_image_win.h"
#include "ui/window.h"

// The popup's window class; its window text is the title it shows.
inline constexpr wchar_t kHistoryChartClass[] = L"TicklarkHistoryChart";

class HistoryChartPopup final : public ui::Window {
  public:
    // Shows the chart of `selected`'s series released by `now`, beside `gadget`, its top at
    // `top` (screen) if the screen allows. A chart already open is replaced.
    void Open(HWND gadget, int top, const IndicatorStore& store, const IndicatorRecord& selected,
              int64_t now);
    void Close();
    bool IsOpen() const { return Handle() != nullptr; }

  protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    void CreateFonts();
    void OnMouseMove(int x, int y);
    void Paint(HDC target);
    void DrawValues(HDC dc);
    void DrawScale(HDC dc);
    void DrawMarks(HDC dc);
    void DrawLegend(HDC dc);

    HistoryChart chart_;
    std::string title_;
    std::optional<size_t> hovered_;
    SkinImage buffer_;
    GadgetFont titleFont_;
    GadgetFont textFont_;
    GadgetFont smallFont_;
};
