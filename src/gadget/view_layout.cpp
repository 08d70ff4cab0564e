/*
 * Describes the gadget's face as plain data: ModeAfter says which view a button leads to, and
 * LayoutFor builds the complete layout of a view from fresh defaults, so nothing of the previous
 * view carries over. RestoredPosition separately checks a stored position against the desktop. No
 * function here keeps state between calls.
 */
#include "gadget/view_layout.h"

namespace {

// The places on the 240 x 535 face.
constexpr Box kCalendarPane = {2, 70, 220, 200};
constexpr Box kNewsPane = {2, 70, 240, 500};
constexpr Box kNoticesPane = {2, 70, 220, 500};
constexpr Box kSignalsPane = {2, 70, 220, 500};
// The top at 276 leaves 6 pixels below the calendar pane, which ends at 70 + 200 = 270.
constexpr Box kIndexPane = {8, 276, 220, 250};
// The list sits this far below the indicator pane's top, under its title and clock.
constexpr int kListBelowIndexTop = 18;
constexpr int kListWidth = 220;
constexpr int kListHeight = 150;
// How far the indicator pane moves up while the calendar's month is collapsed.
constexpr int kCollapseShift = 190;
// How far a restored gadget may hang over the desktop's left and top edges.
constexpr int kAllowedOverhang = 50;

// Works from the pane's box, not the constant, so that the list follows the pane when it moves.
Box ListUnder(const Box& indexPane) {
    return {indexPane.x, indexPane.y + kListBelowIndexTop, kListWidth, kListHeight};
}

}  // namespace

bool ShowsCalendarTab(ViewMode mode) {
    return mode == ViewMode::Calendar || mode == ViewMode::IndexOnly;
}

ViewLayout LayoutFor(ViewMode mode) {
    ViewLayout layout;
    // The order must be that of Pane, whose values index this array. Hidden panes get their places
    // too; `visible` alone tells which ones show.
    layout.panes = {kCalendarPane, kIndexPane, kNewsPane, kNoticesPane, kSignalsPane};
    // A reference into the layout, so that moving it below moves the pane in the result.
    Box& index = layout.panes[static_cast<size_t>(Pane::Index)];
    const auto show = [&layout](Pane pane) { layout.visible[static_cast<size_t>(pane)] = true; };
    switch (mode) {
        case ViewMode::Calendar:
            show(Pane::Calendar);
            show(Pane::Index);
            layout.collapseButton = true;
            layout.selectedTab = Tab::Calendar;
            break;
        case ViewMode::IndexOnly:
            show(Pane::Index);
            // 276 - 190 = 86, which lies in the space the hidden calendar pane leaves free.
            index.y -= kCollapseShift;
            layout.expandButton = true;
            layout.selectedTab = Tab::Calendar;
            break;
        case ViewMode::News:
            show(Pane::News);
            layout.selectedTab = Tab::News;
            layout.browserPane = Pane::News;
            break;
        case ViewMode::Notices:
            show(Pane::Notices);
            layout.selectedTab = Tab::Notices;
            layout.browserPane = Pane::Notices;
            layout.marksNoticesRead = true;
            break;
        case ViewMode::Signals:
            show(Pane::Signals);
            layout.selectedTab = Tab::Signals;
            layout.browserPane = Pane::Signals;
            layout.marksNoticesRead = true;
            break;
    }
    // Comes after the switch because the collapsed view has moved the pane by then: the list
    // starts at 276 + 18 = 294, or at 86 + 18 = 104 when collapsed.
    layout.list = ListUnder(index);
    return layout;
}

ViewMode ModeAfter(ViewMode current, ViewRequest request) {
    switch (request) {
        case ViewRequest::CalendarTab:
            return ShowsCalendarTab(current) ? current : ViewMode::Calendar;
        case ViewRequest::NewsTab:
            return ViewMode::News;
        case ViewRequest::NoticesTab:
            return ViewMode::Notices;
        case ViewRequest::SignalsTab:
            return ViewMode::Signals;
        case ViewRequest::Collapse:
            // From any other view the request changes nothing, so a collapse that arrives after a
            // tab switch does not pull the user back to the calendar.
            return current == ViewMode::Calendar ? ViewMode::IndexOnly : current;
        case ViewRequest::Expand:
            return current == ViewMode::IndexOnly ? ViewMode::Calendar : current;
    }
    // Reached only by a value outside the enumerators, since each case returns.
    return current;
}

ScreenPoint RestoredPosition(ScreenPoint stored, const DesktopArea& desktop) {
    // The limits count from the desktop's own origin, which may be negative: with `left` at -1280,
    // an x of -1330 is kept and -1331 sends the gadget to (0, 0).
    const bool offDesktop =
        stored.x < desktop.left - kAllowedOverhang || stored.y < desktop.top - kAllowedOverhang ||
        stored.x > desktop.left + desktop.width || stored.y > desktop.top + desktop.height;
    return offDesktop ? ScreenPoint{} : stored;
}
