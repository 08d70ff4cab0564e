// The gadget's pictures that are bitmaps of their own: a bitmap selected into a memory DC, with
// its size. Also the off-screen picture the gadget paints into, and the window region a bitmap's
// non-key pixels make.
#pragma once

#include <windows.h>

// The format of top-down 32-bit pixels (blue in the low byte, the fourth byte unused), the form
// the gadget reads and writes pixels in.
inline BITMAPINFO TopDown32BitFormat(int width, int height) {
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    return format;
}

// The region of `bitmap`'s pixels that differ from `key` (a COLORREF, red in the low byte): one
// rectangle per run of such pixels in a row. An all-key bitmap gives an empty region; none
// when the pixels cannot be read or a region cannot be made. The caller owns the region.
HRGN MakeRegionFromBitmap(HBITMAP bitmap, COLORREF key);

// Owns its DC and bitmap; a fresh or released image has both null and size 0.
class SkinImage {
  public:
    SkinImage() = default;
    ~SkinImage() { Release(); }
    SkinImage(const SkinImage&) = delete;
    SkinImage& operator=(const SkinImage&) = delete;
    SkinImage(SkinImage&& other) noexcept;
    SkinImage& operator=(SkinImage&& other) noexcept;

    // The bitmap resource `resourceId` of `module` (of the program without one), in its own
    // colours and size. On failure false, and the image is empty.
    bool Load(int resourceId);
    bool Load(HINSTANCE module, int resourceId);
    // Takes ownership of `bitmap` (also on failure, when it is deleted) and selects it into a
    // new memory DC. False, and the image empty, when it is null or no DC can be made.
    bool Attach(HBITMAP bitmap);
    // A new bitmap of that size, compatible with the desktop, selected into a memory DC.
    bool Create(int width, int height);

    // Plain copies of the whole bitmap, or of the part at (sourceX, sourceY) of the given size
    // (0 means the full width or height), to `target` at (x, y).
    bool DrawTo(HDC target, int x, int y) const;
    bool DrawTo(HDC target, int x, int y, int sourceX, int sourceY, int width, int height) const;

    // Deletes DC and bitmap, those present.
    void Release();

    HDC Dc() const { return dc_; }
    HBITMAP Bitmap() const { return bitmap_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

  private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    // What the DC held before our bitmap, put back before the bitmap is deleted.
    HGDIOBJ dcOriginalBitmap_ = nullptr;
};

// The picture of the whole gadget, composed off-screen and copied to the window in one go so
// that the skinned window never flickers. As large as the largest skin: the window takes its
// skin's size, so nothing beyond that is ever seen.
class BackBuffer : public SkinImage {
  public:
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 535;

    bool Create() { return SkinImage::Create(kWidth, kHeight); }
};
