// The rectangles of a window region made from a picture: each row's runs of pixels that differ
// from a key colour, handed out in batches the size of one region creation. The Windows side
// (MakeRegionFromBitmap) turns every batch into a region and unites them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

// One rectangle, right and bottom exclusive; laid out as a Win32 RECT so that a batch can be
// filled in place inside a region-data buffer.
struct RunRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    bool operator==(const RunRect&) const = default;
};

// Rectangles per region creation: enough to keep the unions few, small enough for one buffer.
inline constexpr size_t kRegionBatchRects = 200;

// The bounding rectangle a batch starts from, so that the first rectangle sets it.
inline constexpr RunRect kEmptyRunBounds = {2147483647, 2147483647, 0, 0};

// A colour with red in the low byte (COLORREF order) in the order of 32-bit device-independent
// pixels, blue in the low byte: red and blue swap places.
constexpr uint32_t KeyToPixelOrder(uint32_t colorRef) {
    return ((colorRef & 0xFFu) << 16) | (colorRef & 0xFF00u) | ((colorRef >> 16) & 0xFFu);
}

// Called with each full batch and then once with the rest (possibly empty): the batch's
// rectangles and their bounding rectangle. Returning false stops the scan.
using RunBatchReady = std::function<bool(std::span<const RunRect> rects, const RunRect& bounds)>;

// Scans `pixels` (rows from the top, `width` 32-bit values each, blue in the low byte) for runs
// of pixels that differ from `keyColorRef` (red in the low byte) and collects them in `batch`,
// whose contents `ready` sees in place. Only the colour bytes are compared: the fourth byte is
// alpha or nothing, depending on where the picture came from. False when the pixels are fewer
// than width x height or `ready` stopped the scan. An empty picture gives one empty batch.
bool CollectRegionRuns(std::span<const uint32_t> pixels, int width, int height,
                       uint32_t keyColorRef, std::span<RunRect, kRegionBatchRects> batch,
                       const RunBatchReady& ready);
