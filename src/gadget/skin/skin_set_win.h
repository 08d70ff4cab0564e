// The gadget's background for each view: the skins, drawn from the program's resources, with
// the regions that shape the window. A skin's region is made when its view is first shown and
// kept, so that a later switch only copies a region; until then the skin's pixels are not read,
// and the views a user never opens take no memory.
#pragma once

#include <windows.h>

#include <array>
#include <cstddef>
#include <functional>
#include <span>

#include "gadget/skin/skin_picture_win.h"

// The gadget's faces, one skin each.
enum class SkinFace : int { Calendar, ListOnly, News, Notices, Signals };

// The skin bitmap resources, in the order of SkinFace.
inline constexpr std::array<int, 5> kSkinResourceIds = {129, 130, 156, 159, 200};

// The colour around the gadget's outline, cut out of its window.
inline constexpr COLORREF kSkinKeyColour = RGB(255, 255, 255);

class SkinSet {
  public:
    // The packed bitmap of a skin resource id, which stays where it is as long as the set;
    // empty when missing.
    using PictureSource = std::function<std::span<const std::byte>(int resourceId)>;

    // Takes the five skins from `module`'s resources (the program's without one; the module stays
    // loaded as long as the set draws from it). False when any is missing or no bitmap the set
    // can draw; that face's skin then stays empty.
    bool Load();
    bool Load(HINSTANCE module);
    bool Load(const PictureSource& source);

    // Gives `window` the size and the shape of `face`'s skin, keeping its position and z-order.
    // A face without a skin gives size 0 and no region.
    void ApplyShape(HWND window, SkinFace face) const;

    // The skin of `face`, its region made on the first call; null outside the five faces.
    const SkinPicture* Skin(SkinFace face) const;

  private:
    std::array<std::span<const std::byte>, kSkinResourceIds.size()> sources_;
    // Filled in by Skin on first use.
    mutable std::array<SkinPicture, kSkinResourceIds.size()> skins_;
    mutable std::array<bool, kSkinResourceIds.size()> assigned_{};
};
