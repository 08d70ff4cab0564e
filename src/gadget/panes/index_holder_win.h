// The indicator pane above the list: its title, the clock, the details of the release picked in
// the list (looked up by its id at every paint; a click on them asks for its history chart), and
// the mark of when the indicator data last arrived.
#pragma once

#include <functional>
#include <utility>

#include "alerts/alert_countdown.h"
#include "calendar/indicator_arrival.h"
#include "calendar/indicator_store.h"
#include "common/clock.h"
#include "gadget/panes/area_tooltip_win.h"
#include "gadget/panes/gadget_drawing_win.h"
#include "gadget/panes/holder_wnd_win.h"
#include "model/extras_file.h"

class IndexHolder final : public XHolderWnd {
  public:
    struct Dependencies {
        const IndicatorStore& store;  // the countdown's releases
        const ExtraSettings& extras;  // when the indicator data last arrived
        const Clock& clock;
        // The release picked in the list, or none.
        std::function<const IndicatorRecord*()> shownRelease;
        std::function<void()> detailsClicked;  // asks for the shown release's history chart
    };

    explicit IndexHolder(Dependencies dependencies) : d_(std::move(dependencies)) {}

    void Layout() override;
    void Draw(HDC dc) override;
    void OnVisibilityChanged() override { PlaceArrivalTooltip(); }
    bool IsOverActiveArea(POINT screen) override { return IsOverDetails(screen); }
    bool WantsHandCursor(POINT screen) override { return IsOverDetails(screen); }
    bool OnLButtonUp(POINT screen) override;

    // The countdown to the next ticked release at `now`; true when its text changed (the pane
    // then needs a paint).
    bool UpdateCountdown(int64_t now) { return countdown_.Update(d_.store, now); }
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

    Dependencies d_;
    AlertCountdown countdown_;
    int hiddenCount_ = 0;
    ArrivalMark arrival_;
    AreaTooltip arrivalTooltip_;
    GadgetFont titleFont_;
    GadgetFont clockFont_;
    GadgetFont detailFont_;
    GadgetFont countdownFont_;
};
