/*
 * Decides whether a stored position can still be used: on a desktop starting at (0, 0), x = -50
 * stays and x = -51 gives (0, 0).
 */
#include "gadget/window_position.h"

namespace {
constexpr int kAllowedOverhang = 50;
}

ScreenPoint RestoredPosition(ScreenPoint stored, const DesktopArea& desktop) {
    const bool offDesktop =
        stored.x < desktop.left - kAllowedOverhang || stored.y < desktop.top - kAllowedOverhang ||
        stored.x > desktop.left + desktop.width || stored.y > desktop.top + desktop.height;
    return offDesktop ? ScreenPoint{} : stored;
}
