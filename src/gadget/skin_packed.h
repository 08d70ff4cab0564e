// The layout of a packed device-independent bitmap, the form a bitmap resource has: an info
// header, the colour masks and colour table it calls for, then the rows of pixels. The skins are
// drawn straight from their resources, so their bytes are checked before a pointer into them is
// handed to the system.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

struct PackedBitmapLayout {
    int width = 0;
    int height = 0;          // rows, whichever way they run
    size_t pixelOffset = 0;  // where the rows begin
};

// The layout of `packed` when every byte it calls for is there: an uncompressed (or bit-field)
// bitmap of 1, 4, 8, 16, 24 or 32 bits per pixel, rows from the bottom up or from the top down.
// None for anything else, compressed rows included.
std::optional<PackedBitmapLayout> ReadPackedBitmap(std::span<const std::byte> packed);
