/*
 * Keeps GDI bitmaps together with the memory DCs they are drawn from, and turns a bitmap's shape
 * into a window region. Load and Create both end in Attach, which pairs a bitmap with a DC; DrawTo
 * copies from that DC and Release takes the pair apart. MakeRegionFromBitmap works apart from the
 * class: it reads the pixels into memory, lets CollectRegionRuns deliver rectangles in batches,
 * and unites the regions made of them. Two small helper classes give back the screen DC and the
 * region buffer on every return path.
 */
#include "gadget/skin/skin_image_win.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "gadget/skin/skin_runs.h"

static_assert(sizeof(RunRect) == sizeof(RECT) && offsetof(RunRect, left) == offsetof(RECT, left) &&
                  offsetof(RunRect, top) == offsetof(RECT, top) &&
                  offsetof(RunRect, right) == offsetof(RECT, right) &&
                  offsetof(RunRect, bottom) == offsetof(RECT, bottom),
              "a batch is filled in place inside the region data");
static_assert(sizeof(RGNDATAHEADER) == 32);

namespace {

// The screen's DC for as long as it is needed.
class DesktopDc {
  public:
    DesktopDc() : dc_(GetDC(nullptr)) {}
    ~DesktopDc() {
        if (dc_ != nullptr) {
            ReleaseDC(nullptr, dc_);
        }
    }
    // A copy would release the same DC a second time.
    DesktopDc(const DesktopDc&) = delete;
    DesktopDc& operator=(const DesktopDc&) = delete;
    HDC Get() const { return dc_; }

  private:
    HDC dc_;
};

// The region-data buffer: movable global memory, locked while it is filled.
class RegionData {
  public:
    RegionData()
        : memory_(
              GlobalAlloc(GMEM_MOVEABLE, sizeof(RGNDATAHEADER) + kRegionBatchRects * sizeof(RECT))),
          data_(memory_ != nullptr ? static_cast<RGNDATA*>(GlobalLock(memory_)) : nullptr) {}
    ~RegionData() {
        if (data_ != nullptr) {
            GlobalUnlock(memory_);
        }
        if (memory_ != nullptr) {
            GlobalFree(memory_);
        }
    }
    RegionData(const RegionData&) = delete;
    RegionData& operator=(const RegionData&) = delete;

    // Has to be true before Rects or Create is called, as both go through `data_` unchecked.
    bool Ready() const { return data_ != nullptr; }
    std::span<RunRect, kRegionBatchRects> Rects() {
        return std::span<RunRect, kRegionBatchRects>(reinterpret_cast<RunRect*>(data_->Buffer),
                                                     kRegionBatchRects);
    }
    // A region of the batch's rectangles, which already lie in the buffer.
    HRGN Create(size_t count, const RunRect& bounds) {
        RGNDATAHEADER& header = data_->rdh;
        header.dwSize = sizeof(RGNDATAHEADER);
        header.iType = RDH_RECTANGLES;
        // Only the filled part of the buffer is described. With 3 rectangles of 16 bytes, nRgnSize
        // is 48 and the call below is given 32 + 48 = 80 bytes.
        header.nCount = static_cast<DWORD>(count);
        header.nRgnSize = static_cast<DWORD>(count * sizeof(RECT));
        header.rcBound = {bounds.left, bounds.top, bounds.right, bounds.bottom};
        return ExtCreateRegion(
            nullptr, static_cast<DWORD>(sizeof(RGNDATAHEADER) + count * sizeof(RECT)), data_);
    }

  private:
    // Declared before `data_` because members are initialised in declaration order, and locking
    // needs this handle.
    HGLOBAL memory_;
    RGNDATA* data_;
};

}  // namespace

HRGN MakeRegionFromBitmap(HBITMAP bitmap, COLORREF key) {
    BITMAP info{};
    if (bitmap == nullptr || GetObjectW(bitmap, sizeof(info), &info) == 0 || info.bmWidth <= 0 ||
        info.bmHeight <= 0) {
        return nullptr;
    }
    const int width = info.bmWidth;
    const int height = info.bmHeight;

    // In this format whatever the bitmap's own.
    BITMAPINFO format = TopDown32BitFormat(width, height);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    {
        DesktopDc desktop;
        // GetDIBits returns the number of rows it copied, so anything but the full height counts
        // as a failure and no region is made from partly filled pixels.
        if (desktop.Get() == nullptr ||
            GetDIBits(desktop.Get(), bitmap, 0, static_cast<UINT>(height), pixels.data(), &format,
                      DIB_RGB_COLORS) != height) {
            return nullptr;
        }
    }

    RegionData buffer;
    if (!buffer.Ready()) {
        return nullptr;
    }
    HRGN result = nullptr;
    // Each batch becomes a region of its own, united into the result.
    const auto unite = [&](std::span<const RunRect> rects, const RunRect& bounds) {
        // All batches share one buffer, so the region has to be made here, before the next batch
        // overwrites the rectangles.
        HRGN batch = buffer.Create(rects.size(), bounds);
        if (batch == nullptr) {
            return false;
        }
        // The first batch's region becomes the result itself. Later ones are merged into it and
        // deleted, so a single handle is left for the caller to own.
        if (result == nullptr) {
            result = batch;
        } else {
            CombineRgn(result, result, batch, RGN_OR);
            DeleteObject(batch);
        }
        return true;
    };
    const bool complete = CollectRegionRuns(pixels, width, height, key, buffer.Rects(), unite);
    // A shape with rectangles missing is no shape at all.
    if (!complete && result != nullptr) {
        DeleteObject(result);
        result = nullptr;
    }
    return result;
}

SkinImage::SkinImage(SkinImage&& other) noexcept
    : dc_(std::exchange(other.dc_, nullptr)),
      bitmap_(std::exchange(other.bitmap_, nullptr)),
      width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      dcOriginalBitmap_(std::exchange(other.dcOriginalBitmap_, nullptr)) {}

SkinImage& SkinImage::operator=(SkinImage&& other) noexcept {
    // Without this check a self-move would delete the very handles it is about to take over.
    if (this != &other) {
        Release();
        // The source is left with null handles, so its destructor has nothing to delete and each
        // handle keeps one owner.
        dc_ = std::exchange(other.dc_, nullptr);
        bitmap_ = std::exchange(other.bitmap_, nullptr);
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
        dcOriginalBitmap_ = std::exchange(other.dcOriginalBitmap_, nullptr);
    }
    return *this;
}

bool SkinImage::Load(int resourceId) {
    return Load(GetModuleHandleW(nullptr), resourceId);
}

bool SkinImage::Load(HINSTANCE module, int resourceId) {
    // A failed load hands null to Attach, which empties the image and returns false. Sizes of 0
    // without LR_DEFAULTSIZE keep the resource's own size.
    return Attach(static_cast<HBITMAP>(
        LoadImageW(module, MAKEINTRESOURCEW(resourceId), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR)));
}

bool SkinImage::Attach(HBITMAP bitmap) {
    // The old picture goes first, even if the new one then fails. `bitmap` must therefore not be
    // the one this image already holds, which would be deleted before it is read.
    Release();
    BITMAP info{};
    if (bitmap == nullptr || GetObjectW(bitmap, sizeof(info), &info) == 0) {
        if (bitmap != nullptr) {
            DeleteObject(bitmap);
        }
        return false;
    }
    // Stored before the DC is made, so that Release also deletes the bitmap if no DC can be had.
    bitmap_ = bitmap;
    {
        DesktopDc desktop;
        dc_ = CreateCompatibleDC(desktop.Get());
    }
    if (dc_ == nullptr) {
        Release();
        return false;
    }
    dcOriginalBitmap_ = SelectObject(dc_, bitmap_);
    width_ = info.bmWidth;
    height_ = info.bmHeight;
    return true;
}

bool SkinImage::Create(int width, int height) {
    Release();
    if (width <= 0 || height <= 0) {
        return false;
    }
    HBITMAP bitmap;
    {
        DesktopDc desktop;
        // Made compatible with the screen and not with a memory DC: a new memory DC holds a
        // monochrome bitmap, and a bitmap compatible with it would be monochrome too. A null
        // result is left to Attach to refuse.
        bitmap = CreateCompatibleBitmap(desktop.Get(), width, height);
    }
    return Attach(bitmap);
}

bool SkinImage::DrawTo(HDC target, int x, int y) const {
    return DrawTo(target, x, y, 0, 0, 0, 0);
}

bool SkinImage::DrawTo(HDC target, int x, int y, int sourceX, int sourceY, int width,
                       int height) const {
    if (dc_ == nullptr) {
        return false;
    }
    // For an image of 240 by 535, a width of 0 and a height of 20 copy a strip 240 wide and 20
    // high.
    return BitBlt(target, x, y, width != 0 ? width : width_, height != 0 ? height : height_, dc_,
                  sourceX, sourceY, SRCCOPY) != FALSE;
}

// Copes with a half-built image, such as a bitmap without a DC after a failure in Attach. All
// members end up null or 0, so a second call does nothing.
void SkinImage::Release() {
    // The bitmap leaves the DC first: a bitmap still selected cannot be deleted.
    if (dc_ != nullptr) {
        if (dcOriginalBitmap_ != nullptr) {
            SelectObject(dc_, dcOriginalBitmap_);
        }
        DeleteDC(dc_);
        dc_ = nullptr;
    }
    if (bitmap_ != nullptr) {
        DeleteObject(bitmap_);
        bitmap_ = nullptr;
    }
    width_ = 0;
    height_ = 0;
    dcOriginalBitmap_ = nullptr;
}
