/*
 * Checks how the bytes of a packed bitmap are measured and how font points become skin pixels. A
 * case sets fields of a Header, Packed turns them into little-endian bytes with Put, and
 * ReadPackedBitmap either reports width, height and pixel offset or gives no value. The default
 * Header is itself a valid 3 by 2 bitmap of 24 bits, so a refusal can be put down to the fields a
 * case changes.
 */
#include "gadget/skin/skin_packed.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace {

// The header fields a case sets; the bytes of a packed bitmap are made from them.
struct Header {
    uint32_t size = 40;
    int32_t width = 3;
    int32_t height = 2;
    uint16_t planes = 1;
    uint16_t bits = 24;
    uint32_t compression = 0;
    uint32_t coloursUsed = 0;
};

// Writes the low `count` bytes of `value`, lowest first, as packed bitmaps store them. The caller
// keeps `at + count` within the buffer and `count` at 4 or less, since a 32-bit value cannot be
// shifted further.
void Put(std::vector<std::byte>& bytes, size_t at, uint32_t value, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        bytes[at + i] = static_cast<std::byte>(value >> (8 * i));
    }
}

// The header followed by `tail` more bytes (masks, colours and rows, whatever they hold).
std::vector<std::byte> Packed(const Header& h, size_t tail) {
    // Sized from the header's own claim, so size and tail together must reach 36 bytes, where the
    // last field written below ends. A size of 12 works only with a long tail.
    std::vector<std::byte> bytes(h.size + tail);
    Put(bytes, 0, h.size, 4);
    Put(bytes, 4, static_cast<uint32_t>(h.width), 4);
    Put(bytes, 8, static_cast<uint32_t>(h.height), 4);
    Put(bytes, 12, h.planes, 2);
    Put(bytes, 14, h.bits, 2);
    Put(bytes, 16, h.compression, 4);
    Put(bytes, 32, h.coloursUsed, 4);
    return bytes;
}

TEST(PackedBitmap, ThePixelsBeginAfterTheHeaderMasksAndColoursAndAllRowsMustBeThere) {
    struct Case {
        const char* name;
        Header header;
        size_t offset;  // where the rows begin
        size_t rows;    // their bytes, each row a multiple of 4
    };
    // Offsets are header plus masks plus 4 bytes per colour: 40 + 3 * 4 = 52 for the masks. Rows
    // round up to 4 bytes, so 33 pixels of 1 bit need 5 bytes and take 8.
    const Case cases[] = {
        {"24 bits, bottom up, 9-byte rows padded to 12", {}, 40, 2 * 12},
        {"24 bits, top down", {.height = -2}, 40, 2 * 12},
        {"32 bits", {.bits = 32}, 40, 2 * 12},
        {"32 bits with masks after a plain header", {.bits = 32, .compression = 3}, 52, 2 * 12},
        {"16 bits with masks inside a version 5 header",
         {.size = 124, .bits = 16, .compression = 3},
         124,
         2 * 8},
        {"8 bits, the full table of 256 colours", {.bits = 8}, 40 + 1024, 2 * 4},
        {"8 bits, a table of 3 colours", {.bits = 8, .coloursUsed = 3}, 40 + 12, 2 * 4},
        {"1 bit, two colours", {.width = 33, .bits = 1}, 40 + 8, 2 * 8},
        {"24 bits with an optional table of 2 colours",
         {.bits = 24, .coloursUsed = 2},
         40 + 8,
         2 * 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::byte> whole = Packed(c.header, c.offset - c.header.size + c.rows);
        const std::optional<PackedBitmapLayout> layout = ReadPackedBitmap(whole);
        ASSERT_TRUE(layout.has_value());
        EXPECT_EQ(layout->width, c.header.width);
        // A height of -2 only means that the rows run from the top; the layout reports 2 for it as
        // well.
        EXPECT_EQ(layout->height, 2);
        EXPECT_EQ(layout->pixelOffset, c.offset);

        // The whole buffer ends exactly with the last row, so one byte less must already be
        // refused.
        const std::vector<std::byte> shortByOne(whole.begin(), whole.end() - 1);
        EXPECT_FALSE(ReadPackedBitmap(shortByOne).has_value());
    }
}

TEST(PackedBitmap, WhatTheSkinsCannotBeIsRefused) {
    struct Case {
        const char* name;
        Header header;
    };
    // Some values are picked for overflow: INT32_MIN has no positive counterpart in 32 bits, and
    // 0xFFFFFFFF colours of 4 bytes would wrap to 0xFFFFFFFC, giving an offset of 36 that seems to
    // fit.
    const Case cases[] = {
        {"a header smaller than an info header", {.size = 12}},
        {"no width", {.width = 0}},
        {"a negative width", {.width = -3}},
        {"no rows", {.height = 0}},
        {"the most negative height", {.height = INT32_MIN}},
        {"two planes", {.planes = 2}},
        {"7 bits per pixel", {.bits = 7}},
        {"no bits per pixel", {.bits = 0}},
        {"run-length compressed", {.bits = 8, .compression = 1}},
        {"masks on 24 bits", {.bits = 24, .compression = 3}},
        {"a compressed format of its own", {.compression = 4}},
        {"more colours than 4 bits hold", {.bits = 4, .coloursUsed = 17}},
        {"a table too large for any resource", {.coloursUsed = 0xFFFFFFFF}},
        {"rows too long for any resource", {.width = 0x7FFFFFFF, .bits = 32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Room for every case's rows were they valid.
        EXPECT_FALSE(ReadPackedBitmap(Packed(c.header, 4096)).has_value());
    }
}

TEST(PackedBitmap, TooFewBytesForAHeaderAreNoBitmap) {
    EXPECT_FALSE(ReadPackedBitmap({}).has_value());
    const std::vector<std::byte> header = Packed({}, 0);
    EXPECT_FALSE(
        ReadPackedBitmap(std::span<const std::byte>(header).first(header.size() - 1)).has_value());
    // A header that claims to be larger than what is there.
    std::vector<std::byte> cut = Packed({.size = 124}, 0);
    // 100 bytes would hold a 40-byte header, so only comparing with the claimed 124 refuses this.
    cut.resize(100);
    EXPECT_FALSE(ReadPackedBitmap(cut).has_value());
}

TEST(SkinScale, FontsHaveThePixelHeightsThePanesWereLaidOutWith) {
    // A point is 4/3 of a pixel on the skin, rounded to the nearest pixel.
    const struct {
        int points, pixels;
    } cases[] = {{7, 9}, {8, 11}, {9, 12}, {10, 13}, {12, 16}, {18, 24}};
    // 7 points are 9.33 pixels and give 9, 8 points are 10.67 and give 11, so neither cutting off
    // nor rounding up would pass.
    for (const auto& c : cases) {
        EXPECT_EQ(SkinFontPixels(c.points), c.pixels) << c.points << " points";
    }
}

}  // namespace
