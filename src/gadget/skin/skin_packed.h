// The layout of a packed device-independent bitmap, the form a bitmap resource has: an info
// header, the colour masks and colour table it calls for, then the rows of pixels. The skins are
// drawn straight from their resources, so their bytes are checked before a pointer into them is
// handed to the system. Also the scale the skins are made at, which the text on them keeps.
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

// The scale the gadget is drawn at. Its skins are bitmaps shown pixel for pixel, made for a screen
// of 96 dots per inch; the text on them keeps that scale on every screen, since text sized for a
// high-resolution screen would outgrow the skin and run into its neighbours.
inline constexpr int kSkinDotsPerInch = 96;

// The character height in pixels, on the skin, of a font of `points`.
int SkinFontPixels(int points);
