/*
 * Creates the buttons in one pass over a table and keeps them by id. The tooltip window is made
 * before them, because each button with a tip is registered with it right after its own creation.
 * Tabs share one group through their look; the other buttons get none. Looking up an id that has
 * not been added throws, so Create must come before Show, Window or the index operator.
 */
#include "gadget/gadget_buttons_win.h"

#include <commctrl.h>

#include <string_view>

#include "common/wide_win.h"
#include "gadget/panes/area_tooltip_win.h"

namespace {

struct ButtonPlacement {
    GadgetButtonId id;
    int x, y;
    int frames;
    bool tab;
    std::string_view tooltip;  // empty: none
    // Rows that leave this out are shown; the expand button alone starts hidden.
    bool visibleAtStart = true;
};

// In the order of creation. The signals tab sits right of the other three.
constexpr ButtonPlacement kButtons[] = {
    {kHideButton, 216, 17, 3, false, "非表示"},
    {kHomeMark, 5, 16, 1, false, "ホームページ"},
    {kCalendarTab, 4, 44, 4, true, "指標表示"},
    {kNewsTab, 61, 44, 4, true, "ニュース表示"},
    {kNoticesTab, 119, 44, 4, true, "その他表示"},
    {kSignalsTab, 177, 44, 4, true, "シグナル"},
    {kPreviousMonthButton, 42, 87, 3, false, ""},
    {kNextMonthButton, 188, 87, 3, false, ""},
    {kCollapseButton, 220, 275, 3, false, ""},
    {kExpandButton, 220, 87, 3, false, "", false},
    {kNoticeNewerButton, 187, 294, 4, false, "次へ"},
    {kNoticesMarkReadButton, 97, 294, 4, false, "未読を既読へ"},
    {kNoticeFirstUnreadButton, 56, 294, 4, false, "未読表示"},
    {kNoticeOlderButton, 10, 294, 4, false, "前へ"},
    {kNewsNextButton, 187, 424, 4, false, ""},
    {kNewsPreviousButton, 10, 424, 4, false, ""},
};

}  // namespace

void GadgetButtons::Create(HWND gadget, HCURSOR handCursor,
                           const CButtonWnd::ClickHandler& onClick) {
    tooltip_ = CreateGadgetTooltip(gadget);
    for (const ButtonPlacement& placement : kButtons) {
        auto button = std::make_unique<CButtonWnd>();
        // The tabs keep the address of tabs_, so this object must not be moved once they exist.
        const CButtonWnd::Look look{placement.frames, placement.tab ? &tabs_ : nullptr, handCursor};
        button->Create(gadget, placement.id, placement.x, placement.y, look, onClick);
        if (!placement.visibleAtStart) {
            // Buttons are created visible, so hiding one takes a separate step.
            ShowWindow(button->Handle(), SW_HIDE);
        }
        if (!placement.tooltip.empty()) {
            AddTooltip(gadget, button->Handle(), placement.tooltip);
        }
        // The map owns the button through a pointer, which leaves the button itself at the address
        // its group has stored.
        buttons_.emplace(placement.id, std::move(button));
    }
}

void GadgetButtons::AddTooltip(HWND gadget, HWND button, std::string_view tip) {
    if (tooltip_ == nullptr || button == nullptr) {
        return;
    }
    // lpszText wants a writable buffer. A local one is enough, as the control copies the text
    // during the SendMessageW call.
    std::wstring text = Widen(tip);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;  // the tooltip watches the button's mouse itself
    tool.hwnd = gadget;
    // With TTF_IDISHWND this field carries the button's window handle instead of a number.
    tool.uId = reinterpret_cast<UINT_PTR>(button);
    tool.lpszText = text.data();
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void GadgetButtons::DestroyTooltips() {
    if (tooltip_ != nullptr) {
        DestroyWindow(tooltip_);
        // Clearing the handle makes a second call harmless and stops AddTooltip from using a
        // destroyed window.
        tooltip_ = nullptr;
    }
}

void GadgetButtons::Show(GadgetButtonId id, bool visible) const {
    ShowWindow(Window(id), visible ? SW_SHOW : SW_HIDE);
}

GadgetButtonId TabButton(Tab tab) {
    switch (tab) {
        case Tab::News:
            return kNewsTab;
        case Tab::Notices:
            return kNoticesTab;
        case Tab::Signals:
            return kSignalsTab;
        case Tab::Calendar:
            break;
    }
    return kCalendarTab;
}
