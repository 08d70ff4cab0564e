// The gadget's geometry: which panes, buttons and places each view shows, which view a button
// leads to (the window applies a layout whole, so no view can be left half switched), and where
// the gadget reappears on the desktop.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "model/view_mode.h"

// The panes, in painting order.
enum class Pane : int { Calendar, Index, News, Notices, Signals };
inline constexpr size_t kPaneCount = 5;

// The tabs along the top of the face.
enum class Tab : int { Calendar, News, Notices, Signals };

// A rectangle in the gadget's client coordinates.
struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Box&) const = default;
};

struct ViewLayout {
    std::array<bool, kPaneCount> visible{};  // by Pane
    std::array<Box, kPaneCount> panes{};     // by Pane
    bool collapseButton = false;
    bool expandButton = false;
    Tab selectedTab = Tab::Calendar;
    Box list;  // the indicator list, under the indicator pane's title
    // The pane whose browser area the page control takes; none hides the control.
    std::optional<Pane> browserPane;
    // Showing the view marks every notice read.
    bool marksNoticesRead = false;

    bool Shows(Pane pane) const { return visible[static_cast<size_t>(pane)]; }
    const Box& Place(Pane pane) const { return panes[static_cast<size_t>(pane)]; }
};

ViewLayout LayoutFor(ViewMode mode);

// What the user asks for with the face's buttons.
enum class ViewRequest : int { CalendarTab, NewsTab, NoticesTab, SignalsTab, Collapse, Expand };

// The view that `request` leads to from `current`. The calendar tab keeps a collapsed calendar
// collapsed; collapse and expand act only where their button shows.
ViewMode ModeAfter(ViewMode current, ViewRequest request);

// The calendar with or without its month: the views under the calendar tab.
bool ShowsCalendarTab(ViewMode mode);

// A point on the desktop, in screen coordinates.
struct ScreenPoint {
    int x = 0;
    int y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

// The desktop spanning every monitor; its origin is left of or above (0, 0) when a monitor
// sits left of or above the primary one.
struct DesktopArea {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Where the gadget reappears at start: its stored position, unless that lies off the desktop.
// A window may hang up to 50 pixels over the desktop's left and top edges; anything further
// out, or starting beyond its right or bottom edge, goes back to (0, 0).
ScreenPoint RestoredPosition(ScreenPoint stored, const DesktopArea& desktop);
