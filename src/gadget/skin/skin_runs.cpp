/*
 * Walks the picture row by row, turns each stretch of non-key pixels into a rectangle one row
 * high, and writes it into the caller's batch, which goes to `ready` whenever it fills and once
 * more at the end. The count and the bounds start afresh after each full batch, so a bounding
 * rectangle covers its own batch alone.
 */
#include "gadget/skin/skin_runs.h"

#include <algorithm>

namespace {

constexpr uint32_t kColourBytes = 0x00FFFFFFu;

}  // namespace

bool CollectRegionRuns(std::span<const uint32_t> pixels, int width, int height,
                       uint32_t keyColorRef, std::span<RunRect, kRegionBatchRects> batch,
                       const RunBatchReady& ready) {
    if (width <= 0 || height <= 0) {
        width = 0;
        height = 0;
    } else if (pixels.size() / static_cast<size_t>(width) < static_cast<size_t>(height)) {
        // The quotient is the number of whole rows present, found without a product that could
        // overflow: 10 pixels at width 4 make 2 rows, so height 3 is refused.
        return false;
    }
    const size_t columns = static_cast<size_t>(width);

    const uint32_t key = KeyToPixelOrder(keyColorRef) & kColourBytes;
    size_t count = 0;
    RunRect bounds = kEmptyRunBounds;
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = pixels.data() + static_cast<size_t>(y) * columns;
        int x = 0;
        while (x < width) {
            if ((row[x] & kColourBytes) == key) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < width && (row[x] & kColourBytes) != key) {
                ++x;
            }
            // `x` has stopped one past the run, which is the exclusive right edge: pixels 3 to 5
            // give {3, y, 6, y + 1}.
            const RunRect run = {start, y, x, y + 1};
            batch[count++] = run;
            bounds.left = std::min(bounds.left, run.left);
            bounds.top = std::min(bounds.top, run.top);
            bounds.right = std::max(bounds.right, run.right);
            bounds.bottom = std::max(bounds.bottom, run.bottom);
            if (count == batch.size()) {
                if (!ready(std::span<const RunRect>(batch.data(), count), bounds)) {
                    return false;
                }
                count = 0;
                bounds = kEmptyRunBounds;
            }
        }
    }
    return ready(std::span<const RunRect>(batch.data(), count), bounds);
}
