// The calendar pane: one month of days under their weekdays; a press and release on a day
// selects it.
#pragma once

#include <functional>

#include "calendar/calendar_pointer.h"
#include "calendar/day_list.h"
#include "calendar/month_grid.h"
#include "gadget/panes/gadget_drawing_win.h"
#include "gadget/panes/holder_wnd_win.h"
#include "model/calendar_date.h"

class CalendarHolder final : public XHolderWnd {
  public:
    // Shows the month of `selectedDate`; `daySelected` runs after a click changed its day.
    CalendarHolder(CalendarDate& selectedDate, std::function<void()> daySelected);
    ~CalendarHolder() override;

    void Layout() override;
    void Draw(HDC dc) override;
    bool IsOverActiveArea(POINT screen) override;
    bool WantsHandCursor(POINT screen) override;
    bool OnMouseMove(POINT screen) override;
    bool OnLButtonDown(POINT screen) override;
    bool OnLButtonUp(POINT screen) override;

    bool HasHover() const { return !pointer_.Hovered().IsNone(); }

    // The days of the shown month that get a mark: those with a release the user's filter shows.
    // Worked out when the list is filled, not at every paint.
    void SetMarkedDays(const MarkedDays& days) { markedDays_ = days; }

  private:
    Cell CellUnder(POINT screen) const;
    void DrawDay(HDC dc, Cell cell, int day, COLORREF colour);

    CalendarDate& selectedDate_;
    std::function<void()> daySelected_;
    CalendarPointer pointer_;
    MonthGrid grid_;
    MarkedDays markedDays_;
    HICON selectedIcon_ = nullptr;
    HICON pressedIcon_ = nullptr;
    HICON hoveredIcon_ = nullptr;
    GadgetFont headerFont_;
    GadgetFont monthFont_;
    GadgetFont dayFont_;
};
