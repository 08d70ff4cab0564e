// The gadget's background for each view: the skin bitmaps with the regions that shape the
// window, built once at load so that a view switch only copies a region.
#pragma once

#include <windows.h>

#include <array>
#include <functional>

#include "app/app_state.h"
#include "gadget/skin_image_win.h"

// The skin bitmap resources, in the order of ViewMode (Calendar, IndexOnly, News, Notices,
// Signals).
inline constexpr std::array<int, 5> kSkinResourceIds = {129, 130, 156, 159, 200};

// The colour around the gadget's outline, cut out of its window.
inline constexpr COLORREF kSkinKeyColour = RGB(255, 255, 255);

class SkinSet {
  public:
    // The bitmap of a skin resource id, owned by the caller from then on; null when missing.
    using BitmapSource = std::function<HBITMAP(int resourceId)>;

    // Loads the five skins from `module`'s resources (the program's without one) and makes
    // their regions. False when any is missing; that view's skin then stays empty.
    bool Load();
    bool Load(HINSTANCE module);
    bool Load(const BitmapSource& source);

    // Gives `window` the size and the shape of `mode`'s skin, keeping its position and z-order.
    // A mode without a skin gives size 0 and no region.
    void ApplyShape(HWND window, ViewMode mode) const;

    // The skin of `mode`; null outside the five views.
    const SkinImage* Skin(ViewMode mode) const;

  private:
    std::array<SkinImage, kSkinResourceIds.size()> skins_;
};
