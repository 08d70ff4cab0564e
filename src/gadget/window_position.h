// Where the gadget reappears at start: its stored position, unless that lies off the desktop.
#pragma once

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

// A window may hang up to 50 pixels over the desktop's left and top edges; anything further
// out, or starting beyond its right or bottom edge, goes back to (0, 0).
ScreenPoint RestoredPosition(ScreenPoint stored, const DesktopArea& desktop);
