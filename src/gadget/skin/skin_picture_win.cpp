#include "gadget/skin/skin_picture_win.h"

#include <algorithm>
#include <optional>

#include "gadget/skin/skin_image_win.h"
#include "gadget/skin/skin_packed.h"

namespace {

// The system converts the pixels it draws through a buffer as large as the part it draws. Drawn in
// bands of at most this many bytes, that buffer stays small; a whole skin at once would leave one
// of a skin's size behind in the heap (as under Wine).
constexpr int kBandBytes = 64 * 1024;
constexpr int kTargetPixelBytes = 4;  // the back buffer's

// The region of a packed bitmap's pixels that differ from `key`: the pixels are copied into a
// section, the form the region is read from, for just as long as that takes.
HRGN RegionOf(const BITMAPINFO& info, const void* pixels, int width, int height, COLORREF key) {
    const BITMAPINFO format = TopDown32BitFormat(width, height);
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (section == nullptr) {
        return nullptr;
    }
    HRGN region = nullptr;
    HDC screen = GetDC(nullptr);
    if (SetDIBits(screen, section, 0, static_cast<UINT>(height), pixels, &info, DIB_RGB_COLORS) ==
        height) {
        region = MakeRegionFromBitmap(section, key);
    }
    ReleaseDC(nullptr, screen);
    DeleteObject(section);
    return region;
}

}  // namespace

bool SkinPicture::Assign(std::span<const std::byte> packed, COLORREF key) {
    Release();
    const std::optional<PackedBitmapLayout> layout = ReadPackedBitmap(packed);
    if (!layout) {
        return false;
    }
    const auto* info = reinterpret_cast<const BITMAPINFO*>(packed.data());
    const void* pixels = packed.data() + layout->pixelOffset;
    region_ = RegionOf(*info, pixels, layout->width, layout->height, key);
    if (region_ == nullptr) {
        return false;
    }
    info_ = info;
    pixels_ = pixels;
    width_ = layout->width;
    height_ = layout->height;
    return true;
}

bool SkinPicture::DrawTo(HDC target, int x, int y) const {
    if (pixels_ == nullptr) {
        return false;
    }
    const int bandRows = std::max(1, kBandBytes / (width_ * kTargetPixelBytes));
    bool drawn = true;
    for (int top = 0; top < height_; top += bandRows) {
        const int saved = SaveDC(target);
        IntersectClipRect(target, x, y + top, x + width_, y + std::min(top + bandRows, height_));
        drawn = SetDIBitsToDevice(target, x, y, static_cast<DWORD>(width_),
                                  static_cast<DWORD>(height_), 0, 0, 0, static_cast<UINT>(height_),
                                  pixels_, info_, DIB_RGB_COLORS) != 0 &&
                drawn;
        RestoreDC(target, saved);
    }
    return drawn;
}

void SkinPicture::Release() {
    if (region_ != nullptr) {
        DeleteObject(region_);
        region_ = nullptr;
    }
    info_ = nullptr;
    pixels_ = nullptr;
    width_ = 0;
    height_ = 0;
}
