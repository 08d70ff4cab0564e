// Every skinned button of the gadget, made from one table (bitmap id, place, frames, tab or not,
// tooltip), with the tooltips of the top row.
#pragma once

#include <windows.h>

#include <map>
#include <memory>

#include "gadget/button_wnd_win.h"
#include "gadget/view_layout.h"

// Button ids are their bitmap resource ids.
enum GadgetButtonId : int {
    kHideButton = 131,
    kHomeMark = 134,
    kCalendarTab = 135,
    kNewsTab = 136,
    kNoticesTab = 160,
    kSignalsTab = 199,
    kPreviousMonthButton = 141,
    kNextMonthButton = 140,
    kCollapseButton = 154,
    kExpandButton = 155,
    kNoticeNewerButton = 179,
    kNoticesMarkReadButton = 182,
    kNoticeFirstUnreadButton = 181,
    kNoticeOlderButton = 180,
    kNewsNextButton = 186,
    kNewsPreviousButton = 185,
};

// The button of a tab.
GadgetButtonId TabButton(Tab tab);

class GadgetButtons {
  public:
    void Create(HWND gadget, HCURSOR handCursor, const CButtonWnd::ClickHandler& onClick);
    void DestroyTooltips();

    CButtonWnd& operator[](GadgetButtonId id) { return *buttons_.at(id); }
    HWND Window(GadgetButtonId id) const { return buttons_.at(id)->Handle(); }
    void Show(GadgetButtonId id, bool visible) const;

  private:
    void AddTooltip(HWND gadget, HWND button, std::string_view tip);

    ButtonGroup tabs_;
    std::map<int, std::unique_ptr<CButtonWnd>> buttons_;
    HWND tooltip_ = nullptr;
};
