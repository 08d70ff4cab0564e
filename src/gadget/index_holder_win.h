// The indicator pane above the list: its title, the clock, and the details of the release picked
// in the list, looked up by its id at every paint.
#pragma once

#include "app/app_state.h"
#include "gadget/gadget_drawing_win.h"
#include "gadget/holder_wnd_win.h"

class IndexHolder final : public XHolderWnd {
  public:
    explicit IndexHolder(const AppState& state) : state_(state) {}

    void Layout() override;
    void Draw(HDC dc) override;

  private:
    void DrawDetails(HDC dc, const IndicatorRecord& record);

    const AppState& state_;
    GadgetFont titleFont_;
    GadgetFont clockFont_;
    GadgetFont detailFont_;
};
