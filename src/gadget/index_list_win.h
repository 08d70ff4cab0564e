// The indicator list (list box 1002): one 24-pixel row per release of the selected day, drawn
// by itself: alert check box, local time, flag and name. A click in the check-box column of
// the selected row switches its alert.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <vector>

#include "app/country_flag_table.h"
#include "calendar/indicator_record.h"
#include "gadget/gadget_drawing_win.h"
#include "gadget/skin_image_win.h"
#include "ui/window.h"

class CIndexList2 final : public ui::Subclass {
  public:
    static constexpr int kItemHeight = 24;
    static constexpr int kCheckColumnWidth = 24;

    // `alertToggled` runs with the record whose alert the user switched.
    bool Setup(HWND list, const CountryFlagTable& flags,
               std::function<void(const IndicatorRecord&)> alertToggled);

    // Replaces the rows; an empty list gets the one empty-day row.
    void Fill(const std::vector<const IndicatorRecord*>& records);
    // The record of the selected row; none when nothing (or the empty row) is selected.
    const IndicatorRecord* SelectedRecord() const;

    // The parent's owner-draw messages for the list.
    void MeasureItem(MEASUREITEMSTRUCT& item) const { item.itemHeight = kItemHeight; }
    void DrawItem(const DRAWITEMSTRUCT& item) const;

  protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    void MakeBackground();
    void DrawName(HDC dc, const std::string& name, int x, int y, int listWidth,
                  COLORREF colour) const;
    int ItemAt(LPARAM point) const;

    SkinImage background_;  // the 20 x 20 tile repeated over 300 x 200
    SkinImage checkBoxes_;  // empty box above, ticked box below
    std::map<int, SkinImage> flags_;
    GadgetFont font_;
    GadgetFont timeFont_;
    int pressedItem_ = -1;
    std::function<void(const IndicatorRecord&)> alertToggled_;
};
