// A skin of the gadget: drawn straight from its packed bitmap where that already lies (in the
// program's resources), so no copy of its pixels is kept, with the window region its non-key
// pixels make.
#pragma once

#include <windows.h>

#include <cstddef>
#include <span>

// Owns its region; a fresh or released picture draws nothing and has size 0 and no region.
class SkinPicture {
  public:
    SkinPicture() = default;
    ~SkinPicture() { Release(); }
    SkinPicture(const SkinPicture&) = delete;
    SkinPicture& operator=(const SkinPicture&) = delete;

    // Takes `packed` (a packed bitmap, as a bitmap resource holds it, which must stay where it
    // is while the picture draws from it) and makes the region of its pixels that differ from
    // `key` (a COLORREF). False, and the picture empty, when it is no bitmap the picture can
    // draw or no region can be made.
    bool Assign(std::span<const std::byte> packed, COLORREF key);

    // The whole picture, pixel for pixel, to `target` at (x, y). False when the picture is empty
    // or the system did not draw it.
    bool DrawTo(HDC target, int x, int y) const;

    // Forgets the bitmap and deletes the region.
    void Release();

    int Width() const { return width_; }
    int Height() const { return height_; }
    HRGN Region() const { return region_; }

  private:
    const BITMAPINFO* info_ = nullptr;
    const void* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    HRGN region_ = nullptr;
};
