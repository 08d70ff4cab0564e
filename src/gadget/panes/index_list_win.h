// The indicator list (list box 1002): one 24-pixel row per release of the selected day, drawn
// by itself: alert check box, local time, flag and name. A click in the check-box column of
// the selected row switches its alert.
//
// A row holds its release's id, looked up in the store whenever the row is drawn or acted on, so
// rows stay safe across store rebuilds: a release no longer in the store shows and does nothing.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "app/country_flag_table.h"
#include "calendar/indicator_store.h"
#include "gadget/panes/gadget_drawing_win.h"
#include "gadget/skin/skin_image_win.h"
#include "ui/window.h"

// CIndexList2: the gadget's list of one day's releases.
class CIndexList2 final : public ui::Subclass {
  public:
    static constexpr int kItemHeight = 24;
    static constexpr int kCheckColumnWidth = 24;

    // `alertToggled` runs with the id of the release whose alert the user switched. The store
    // must outlive the list.
    bool Setup(HWND list, const IndicatorStore& store, const CountryFlagTable& flags,
               std::function<void(int32_t)> alertToggled);

    // Replaces the rows; an empty list gets the one empty-day row.
    void Fill(const std::vector<int32_t>& ids);
    // The id of the selected row; none when nothing (or the empty row) is selected.
    std::optional<int32_t> SelectedId() const;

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
    // The id a row's item data holds; none for the empty-day row.
    static std::optional<int32_t> IdOf(ULONG_PTR itemData);

    const IndicatorStore* store_ = nullptr;

    SkinImage background_;  // the 20 x 20 tile repeated over 300 x 200
    SkinImage checkBoxes_;  // empty box above, ticked box below
    std::map<int, SkinImage> flags_;
    GadgetFont font_;
    GadgetFont timeFont_;
    int pressedItem_ = -1;
    std::function<void(int32_t)> alertToggled_;
};
