// The indicator pane above the list: its title, the clock, the details of the release picked in
// the list (looked up by its id at every paint; a click on them asks for its history chart), and
// the mark of when the indicator data last arrived.
#pragma once

#include <functional>
#include <utility>

#include "alerts/alert_countdown.h"
#include "app/app_state.h"
#include "calendar/indicator_arrival.h"
#include "gadget/area_tooltip_win.h"
#include "gadget/gadget_drawing_win.h"
#include "gadget/holder_wnd_win.h"

class IndexHolder final : public XHolderWnd {
  public:
    IndexHolder(const AppState& state, std::function<void()> detailsClicked)
        : state_(state), detailsClicked_(std::move(detailsClicked)) {}

    void Layout() override;
    void Draw(HDC dc) override;
    void OnVisibilityChanged() override { PlaceArrivalTooltip(); }
    bool IsOverActiveArea(POINT screen) override { return IsOverDetails(screen); }
    bool WantsHandCursor(POINT screen) override { return IsOverDetails(screen); }
    bool OnLButtonUp(POINT screen) override;

    // The countdown to the next ticked release at `now`; true when its text changed (the pane
    // then needs a paint).
    bool UpdateCountdown(int64_t now) { return countdown_.Update(state_.indicatorStore, now); }
    // The arrival mark at `now`; true when it changed (text or staleness: a paint is needed).
    bool UpdateArrival(int64_t now);
    void DestroyTooltip() { arrivalTooltip_.Destroy(); }

    // The top of the details, in the gadget's client coordinates.
    int DetailsTop() const;

    // How many of the listed day's releases the user's filter hides (told on the countdown line).
    void SetHiddenCount(int count) { hiddenCount_ = count; }

  private:
    void DrawCountdownLine(HDC dc);
    void DrawDetails(HDC dc, const IndicatorRecord& record);
    void DrawChartIcon(HDC dc) const;
    // A rectangle given in pane coordinates, in the gadget's client coordinates.
    RECT Area(const RECT& inPane) const;
    bool IsOverDetails(POINT screen) const;
    void PlaceArrivalTooltip();

    const AppState& state_;
    std::function<void()> detailsClicked_;
    AlertCountdown countdown_;
    int hiddenCount_ = 0;
    ArrivalMark arrival_;
    AreaTooltip arrivalTooltip_;
    GadgetFont titleFont_;
    GadgetFont clockFont_;
    GadgetFont detailFont_;
    GadgetFont countdownFont_;
};
