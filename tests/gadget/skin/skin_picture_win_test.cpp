/*
 * Checks that a SkinPicture draws a packed bitmap exactly, builds a region from the pixels that
 * differ from a key colour, and gives both up when reassigned, released or destroyed. MakePacked
 * supplies the bytes, Assign takes them with the key, and DrawTo paints into a Target whose pixels
 * are read back one at a time. Region handles belong to the picture, so the tests only look at
 * them and never delete them. Drawing and region cases are repeated for the three storage kinds in
 * kKinds, which must all give the same result.
 */
#include "gadget/skin/skin_picture_win.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "gadget/skin/skin_bitmaps_win.h"
#include "gadget/skin/skin_image_win.h"

namespace {

using skin_test::ColourOf;
using skin_test::MakePacked;
using skin_test::PackedKind;
using skin_test::RegionCase;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBackground = RGB(90, 90, 90);

struct Kind {
    const char* name;
    PackedKind kind;
};

const Kind kKinds[] = {
    {"24 bits from the bottom up", PackedKind::kBottomUp24},
    {"32 bits from the top down", PackedKind::kTopDown32},
    {"8 bits into a colour table", PackedKind::kPalette8},
};

// A picture of the screen's kind to draw into and read back, filled with the background.
struct Target {
    // The image has to exist before its device context can be filled. The grey background is none
    // of the colours the pictures use in the small drawing tests, so an untouched pixel can be
    // told from a drawn one.
    Target(int width, int height) {
        image.Create(width, height);
        skin_test::Fill(image.Dc(), RECT{0, 0, width, height}, kBackground);
    }
    COLORREF At(int x, int y) const { return GetPixel(image.Dc(), x, y); }

    SkinImage image;
};

TEST(SkinPicture, DrawsEveryKindPixelForPixelWhereItIsTold) {
    // No two rows are alike and none reads the same backwards, so a picture flipped either way
    // fails.
    const std::vector<std::string> rows = {"rgb.", "kbr.", ".gkr"};
    constexpr int kX = 3;
    constexpr int kY = 2;
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        const std::vector<std::byte> packed = MakePacked(rows, kind.kind);
        SkinPicture picture;
        ASSERT_TRUE(picture.Assign(packed, kWhite));
        EXPECT_EQ(picture.Width(), 4);
        EXPECT_EQ(picture.Height(), 3);
        // The picture covers columns 3 to 6 and rows 2 to 4, leaving a margin on all four sides
        // where drawing too far would show.
        Target target(9, 7);
        ASSERT_TRUE(picture.DrawTo(target.image.Dc(), kX, kY));
        int wrong = 0;
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 9; ++x) {
                const bool inside = x >= kX && x < kX + 4 && y >= kY && y < kY + 3;
                const COLORREF expected = inside ? ColourOf(rows[y - kY][x - kX]) : kBackground;
                // The count rises only on a mismatch, and only the first five per kind are
                // reported, so a shifted picture does not flood the log.
                if (target.At(x, y) != expected && ++wrong <= 5) {
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex
                                  << target.At(x, y) << ", not " << expected;
                }
            }
        }
    }
}

TEST(SkinPicture, DrawsAPictureTallerThanOneBandWhole) {
    // As wide as a skin and tall enough to be drawn in several bands, the last one short; rows a
    // colour of their own (as many as a colour table holds), so that a row drawn twice, left out
    // or shifted shows.
    constexpr int kWidth = 240;
    constexpr int kHeight = 301;
    // Rows 256 to 300 repeat the colours of rows 0 to 44, which keeps the picture within 256
    // colours for the 8-bit kind.
    const auto colourOfRow = [](int y) { return RGB(y % 256, (y * 7) % 256, 255 - y % 256); };
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        const std::vector<std::byte> packed =
            MakePacked(kWidth, kHeight, kind.kind, [&](int, int y) { return colourOfRow(y); });
        SkinPicture picture;
        ASSERT_TRUE(picture.Assign(packed, kWhite));
        // Drawn at (1, 2), the picture leaves one column free on either side, two rows above and
        // one below.
        Target target(kWidth + 2, kHeight + 3);
        ASSERT_TRUE(picture.DrawTo(target.image.Dc(), 1, 2));
        int wrong = 0;
        for (int y = 0; y < kHeight + 3; ++y) {
            const bool inside = y >= 2 && y < kHeight + 2;
            // Each row has one colour, so five columns are enough: 0 and 241 outside, 1 and 240 at
            // the edges, and 120 in the middle.
            for (int x : {0, 1, kWidth / 2, kWidth, kWidth + 1}) {
                const COLORREF expected =
                    inside && x >= 1 && x <= kWidth ? colourOfRow(y - 2) : kBackground;
                if (target.At(x, y) != expected && ++wrong <= 5) {
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex
                                  << target.At(x, y) << ", not " << expected;
                }
            }
        }
    }
}

TEST(SkinPicture, TheRegionKeepsThePixelsThatDifferFromTheKey) {
    // The number after the key equals the runs of non-key pixels: "r..r" and "rrgr" with a red key
    // leave one run each, so 2. The two lists are points inside and outside the region; (6, 2) and
    // (0, 3) lie just past the right and bottom edges.
    const RegionCase cases[] = {
        {"outline of a shape",
         {"..rr..", ".kbbk.", "rrrrrr"},
         kWhite,
         3,
         {{2, 0}, {3, 0}, {1, 1}, {4, 1}, {0, 2}, {5, 2}},
         {{1, 0}, {4, 0}, {0, 1}, {5, 1}, {6, 2}, {0, 3}}},
        {"red key: red cut, white kept",
         {"r..r", "rrgr"},
         kRed,
         2,
         {{1, 0}, {2, 1}},
         {{0, 0}, {3, 1}}},
        {"nothing but the key", {"...", "..."}, kWhite, 0, {}, {{0, 0}, {2, 1}}},
    };
    for (const Kind& kind : kKinds) {
        for (const RegionCase& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + ": " + c.name);
            const std::vector<std::byte> packed = MakePacked(c.rows, kind.kind);
            SkinPicture picture;
            ASSERT_TRUE(picture.Assign(packed, c.key));
            ASSERT_NE(picture.Region(), nullptr);
            skin_test::ExpectRegionAsIn(picture.Region(), c);
        }
    }
}

TEST(SkinPicture, AssigningAgainReplacesTheBitmapAndItsRegion) {
    const std::vector<std::byte> first = MakePacked({"..r", "rrr"});
    const std::vector<std::byte> second = MakePacked({"gg", "g.", "gg"});
    SkinPicture picture;
    ASSERT_TRUE(picture.Assign(first, kWhite));
    // Kept past the second Assign on purpose, to see that the picture deletes the old region
    // itself.
    const HRGN firstRegion = picture.Region();
    EXPECT_FALSE(PtInRegion(firstRegion, 0, 0));

    ASSERT_TRUE(picture.Assign(second, kWhite));
    // GetObjectType gives 0 for a handle that no longer names a GDI object.
    EXPECT_EQ(GetObjectType(firstRegion), 0u);
    EXPECT_EQ(picture.Width(), 2);
    EXPECT_EQ(picture.Height(), 3);
    EXPECT_TRUE(PtInRegion(picture.Region(), 0, 0));
    EXPECT_FALSE(PtInRegion(picture.Region(), 1, 1));
    Target target(2, 3);
    ASSERT_TRUE(picture.DrawTo(target.image.Dc(), 0, 0));
    EXPECT_EQ(target.At(0, 2), ColourOf('g'));
    // The key cuts the region, not the drawing: the white pixel at (1, 1) is outside the region
    // but is still painted.
    EXPECT_EQ(target.At(1, 1), kWhite);
}

TEST(SkinPicture, WhatIsNoBitmapLeavesThePictureEmptyAndDrawingNothing) {
    const std::vector<std::byte> valid = MakePacked({"rg", "bk"});
    const std::vector<std::byte> cut(valid.begin(), valid.end() - 1);
    // Read as a header, the first four bytes claim a size of 0x5A5A5A5A, far more than the 64
    // bytes present.
    const std::vector<std::byte> garbage(64, std::byte{0x5A});
    for (const std::vector<std::byte>* bytes : {&cut, &garbage}) {
        SkinPicture picture;
        // Starting from a valid picture shows that a failed Assign clears the old one instead of
        // keeping it.
        ASSERT_TRUE(picture.Assign(valid, kWhite));
        const HRGN before = picture.Region();

        EXPECT_FALSE(picture.Assign(*bytes, kWhite));
        EXPECT_EQ(GetObjectType(before), 0u);
        EXPECT_EQ(picture.Region(), nullptr);
        EXPECT_EQ(picture.Width(), 0);
        EXPECT_EQ(picture.Height(), 0);
        Target target(2, 2);
        EXPECT_FALSE(picture.DrawTo(target.image.Dc(), 0, 0));
        EXPECT_EQ(target.At(0, 0), kBackground);
    }
    // A picture that never held anything must take the same refusal, here from no bytes at all.
    SkinPicture picture;
    EXPECT_FALSE(picture.Assign({}, kWhite));
    EXPECT_EQ(picture.Region(), nullptr);
}

TEST(SkinPicture, ReleaseAndTheEndDeleteTheRegion) {
    const std::vector<std::byte> packed = MakePacked({"r.", "rr"});
    // Declared outside the block so that the handle can still be queried after the picture's
    // destructor has run.
    HRGN region;
    {
        SkinPicture picture;
        ASSERT_TRUE(picture.Assign(packed, kWhite));
        region = picture.Region();
        // Proves the handle is live first; otherwise the 0 expected later would say nothing.
        ASSERT_EQ(GetObjectType(region), static_cast<DWORD>(OBJ_REGION));
    }
    EXPECT_EQ(GetObjectType(region), 0u);

    SkinPicture picture;
    ASSERT_TRUE(picture.Assign(packed, kWhite));
    region = picture.Region();
    picture.Release();
    EXPECT_EQ(GetObjectType(region), 0u);
    EXPECT_EQ(picture.Region(), nullptr);
    EXPECT_EQ(picture.Width(), 0);
    Target target(2, 2);
    EXPECT_FALSE(picture.DrawTo(target.image.Dc(), 0, 0));
    picture.Release();  // twice is harmless
}

}  // namespace
