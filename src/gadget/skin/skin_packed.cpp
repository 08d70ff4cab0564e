/*
 * Works out from a packed bitmap's header where its pixels begin, without looking at a pixel.
 * ReadPackedBitmap fetches the fields at fixed offsets through ReadUnsigned, turns away forms it
 * does not support, then adds up header, masks, colour table and rows and compares the sum with
 * the bytes given. SkinFontPixels stands alone and converts points to pixels.
 */
#include "gadget/skin/skin_packed.h"

#include <cstdint>

namespace {

// The info header's fields, little-endian, at these offsets.
constexpr size_t kHeaderSizeAt = 0;
constexpr size_t kWidthAt = 4;
constexpr size_t kHeightAt = 8;
constexpr size_t kPlanesAt = 12;
constexpr size_t kBitCountAt = 14;
constexpr size_t kCompressionAt = 16;
constexpr size_t kColoursUsedAt = 32;
constexpr uint32_t kInfoHeaderSize = 40;

constexpr uint32_t kUncompressed = 0;  // BI_RGB
constexpr uint32_t kBitFields = 3;     // BI_BITFIELDS
// The three colour masks after a plain info header; later headers hold them themselves.
constexpr size_t kMaskBytes = 12;
constexpr size_t kColourEntryBytes = 4;

// Starts at the highest byte and shifts down to the lowest: the bytes 0x17, 0x02 give 0x02, then
// 0x217, which is 535. The caller must make sure that `at + count` lies within `bytes`.
uint32_t ReadUnsigned(std::span<const std::byte> bytes, size_t at, size_t count) {
    uint32_t value = 0;
    for (size_t i = count; i-- > 0;) {
        value = (value << 8) | std::to_integer<uint32_t>(bytes[at + i]);
    }
    return value;
}

bool IsBitCount(uint32_t bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

}  // namespace

std::optional<PackedBitmapLayout> ReadPackedBitmap(std::span<const std::byte> packed) {
    if (packed.size() < kInfoHeaderSize) {
        return std::nullopt;
    }
    const uint32_t headerSize = ReadUnsigned(packed, kHeaderSizeAt, 4);
    const auto width = static_cast<int32_t>(ReadUnsigned(packed, kWidthAt, 4));
    const auto height = static_cast<int32_t>(ReadUnsigned(packed, kHeightAt, 4));
    const uint32_t bits = ReadUnsigned(packed, kBitCountAt, 2);
    const uint32_t compression = ReadUnsigned(packed, kCompressionAt, 4);
    const uint32_t coloursUsed = ReadUnsigned(packed, kColoursUsedAt, 4);
    const bool masked = compression == kBitFields && (bits == 16 || bits == 32);
    // INT32_MIN is refused because its row count, 2147483648, would not fit the int in the layout.
    if (headerSize < kInfoHeaderSize || headerSize > packed.size() || width <= 0 || height == 0 ||
        height == INT32_MIN || ReadUnsigned(packed, kPlanesAt, 2) != 1 || !IsBitCount(bits) ||
        (compression != kUncompressed && !masked)) {
        return std::nullopt;
    }
    // A table is optional above 8 bits per pixel; below, a count of 0 means all colours.
    const uint64_t fullTable = bits <= 8 ? uint64_t{1} << bits : 0;
    if (fullTable != 0 && coloursUsed > fullTable) {
        return std::nullopt;
    }
    const uint64_t colours = coloursUsed != 0 ? coloursUsed : fullTable;
    // An 8-bit bitmap with a 40-byte header and a colour count of 0 has its pixels at 40 + 256 * 4
    // = 1064; a 16-bit one with masks and no table has them at 40 + 12 = 52.
    const uint64_t pixelOffset = uint64_t{headerSize} +
                                 (masked && headerSize == kInfoHeaderSize ? kMaskBytes : 0) +
                                 colours * kColourEntryBytes;
    const uint64_t rows = height < 0 ? uint64_t(-int64_t{height}) : uint64_t(height);
    // Rows are padded to whole groups of 4 bytes: 10 pixels of 24 bits fill 30 bytes but take 32.
    const uint64_t stride = (uint64_t(width) * bits + 31) / 32 * 4;
    if (pixelOffset + stride * rows > packed.size()) {
        return std::nullopt;
    }
    return PackedBitmapLayout{width, static_cast<int>(rows), static_cast<size_t>(pixelOffset)};
}

int SkinFontPixels(int points) {
    constexpr int kPointsPerInch = 72;
    // Adding half the divisor rounds the division: 10 points (13.33) give 13 pixels, 11 points
    // (14.67) give 15.
    return (points * kSkinDotsPerInch + kPointsPerInch / 2) / kPointsPerInch;  // to the nearest
}
