// The indicator pane above the list: its title, the clock, and the details of the release picked
// in the list, looked up by its id at every paint.
#pragma once

#include "alerts/alert_countdown.h"
#include "app/app_state.h"
#include "gadget/gadget_drawing_win.h"
#include "gadget/holder_wnd_win.h"

class IndexHolder final : public XHolderWnd {
  public:
    explicit IndexHolder(const AppState& state) : state_(state) {}

    void Layout() override;
    void Draw(HDC dc) override;

    // The countdown to the next ticked release at `now`; true when its text changed (the pane
    // then needs a paint).
    bool UpdateCountdown(int64_t now) { return countdown_.Update(state_.indicatorStore, now); }

    // How many of the listed day's releases the user's filter hides (told on the countdown line).
    void SetHiddenCount(int count) { hiddenCount_ = count; }

  private:
    void DrawCountdownLine(HDC dc);
    void DrawDetails(HDC dc, const IndicatorRecord& record);

    const AppState& state_;
    AlertCountdown countdown_;
    int hiddenCount_ = 0;
    GadgetFont titleFont_;
    GadgetFont clockFont_;
    GadgetFont detailFont_;
    GadgetFont countdownFont_;
};
