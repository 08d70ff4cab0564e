/*
 * Checks the region cut out of a bitmap by a key colour, and the picture class that owns a bitmap
 * together with the device context it is selected into. Region tests build small bitmaps from rows
 * of text, delete them once the region is made, and then probe the region by rectangle count and
 * by pixel. Copy tests paint a source with a different colour in each pixel, draw it onto a grey
 * target and compare the whole target. Ownership tests note the raw handles first and later ask
 * GDI whether they still exist, because a deleted handle has object type 0.
 */
#include "gadget/skin/skin_image_win.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "gadget/skin/skin_bitmaps_win.h"

namespace {

using skin_test::ColourOf;
using skin_test::MakeCompatible;
using skin_test::MakeSection;
using skin_test::RectCount;
using skin_test::RegionCase;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

using BitmapMaker = std::function<HBITMAP(const std::vector<std::string>&)>;

// A named way to make a bitmap from rows of text. The caller owns the bitmap that make returns and
// has to delete it or hand it on.
struct Kind {
    const char* name;
    BitmapMaker make;
};

// Skins arrive as bitmaps compatible with the screen; sections are the other kind a caller may
// hand in.
const Kind kKinds[] = {
    {"section", [](const std::vector<std::string>& rows) { return MakeSection(rows); }},
    {"compatible", [](const std::vector<std::string>& rows) { return MakeCompatible(rows); }},
};

TEST(SkinRegion, KeptAndCutPixelsFollowTheKeyColour) {
    // The rectangle count follows from the runs of kept pixels in each row. "rbrg" under a red key
    // has two runs, b and g. The outline has one run per row, columns 2-3, 1-4 and 0-5, which
    // differ and so stay three rectangles. In "no key pixels" both rows are kept from edge to edge
    // and join into one. Cut points such as (3, 0) for a picture three pixels wide check that
    // nothing beyond the bitmap is included.
    const RegionCase cases[] = {
        {"white red white", {".r."}, kWhite, 1, {{1, 0}}, {{0, 0}, {2, 0}, {1, 1}, {3, 0}}},
        {"red key: red cut, blue kept", {"rbrg"}, kRed, 2, {{1, 0}, {3, 0}}, {{0, 0}, {2, 0}}},
        {"white kept under a red key", {"r..r"}, kRed, 1, {{1, 0}, {2, 0}}, {{0, 0}, {3, 0}}},
        {"outline of a shape",
         {"..rr..", ".kbbk.", "rrrrrr"},
         kWhite,
         3,
         {{2, 0}, {3, 0}, {1, 1}, {4, 1}, {0, 2}, {5, 2}},
         {{1, 0}, {4, 0}, {0, 1}, {5, 1}, {6, 2}, {0, 3}}},
        {"no key pixels", {"rgb", "kkk"}, kWhite, 1, {{0, 0}, {2, 1}}, {{3, 0}, {0, 2}}},
    };
    for (const Kind& kind : kKinds) {
        for (const RegionCase& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + ": " + c.name);
            HBITMAP bitmap = kind.make(c.rows);
            ASSERT_NE(bitmap, nullptr);
            HRGN region = MakeRegionFromBitmap(bitmap, c.key);
            // The region is a GDI object of its own, so the bitmap can go before the region is
            // looked at, and is not leaked if the assertion below ends the test.
            DeleteObject(bitmap);
            ASSERT_NE(region, nullptr);
            skin_test::ExpectRegionAsIn(region, c);
            DeleteObject(region);
        }
    }
}

TEST(SkinRegion, WhiteRedWhiteIsOneRectangleAroundTheRedPixel) {
    HBITMAP bitmap = MakeCompatible({".r."});
    HRGN region = MakeRegionFromBitmap(bitmap, kWhite);
    DeleteObject(bitmap);
    ASSERT_NE(region, nullptr);
    RECT box{};
    EXPECT_EQ(GetRgnBox(region, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 1);
    EXPECT_EQ(box.top, 0);
    // Right and bottom are exclusive, so the box from (1, 0) to (2, 1) is exactly one pixel.
    EXPECT_EQ(box.right, 2);
    EXPECT_EQ(box.bottom, 1);
    DeleteObject(region);
}

TEST(SkinRegion, AllKeyBitmapGivesAnEmptyRegion) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        HBITMAP bitmap = kind.make({"....", "....", "...."});
        HRGN region = MakeRegionFromBitmap(bitmap, kWhite);
        DeleteObject(bitmap);
        // An empty region is still a region: a null handle would mean failure, so the two results
        // must stay distinct.
        ASSERT_NE(region, nullptr);
        RECT box{};
        EXPECT_EQ(GetRgnBox(region, &box), NULLREGION);
        EXPECT_EQ(RectCount(region), 0u);
        DeleteObject(region);
    }
}

TEST(SkinRegion, RunsOfEveryBatchReachTheRegion) {
    // 250 runs, and no two neighbouring rows alike, so the region keeps them all apart.
    std::vector<std::string> rows;
    // Five red pixels in each of 50 rows give the 250 runs. Red sits where x + y is odd: row 0 has
    // it at columns 1, 3, 5, 7, 9 and row 1 at 0, 2, 4, 6, 8. The check below uses the same rule.
    for (int y = 0; y < 50; ++y) {
        rows.push_back(y % 2 == 0 ? ".r.r.r.r.r" : "r.r.r.r.r.");
    }
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        HBITMAP bitmap = kind.make(rows);
        HRGN region = MakeRegionFromBitmap(bitmap, kWhite);
        DeleteObject(bitmap);
        ASSERT_NE(region, nullptr);
        EXPECT_EQ(RectCount(region), 250u);
        // Wrong pixels are counted and reported once, which keeps a broken region from printing up
        // to 500 failures.
        int wrong = 0;
        for (int y = 0; y < 50; ++y) {
            for (int x = 0; x < 10; ++x) {
                wrong += (PtInRegion(region, x, y) != FALSE) != ((x + y) % 2 == 1) ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0);
        DeleteObject(region);
    }
}

TEST(SkinRegion, AnAlphaByteDoesNotHideTheKey) {
    // The pixels hold 0xFF in their fourth byte, while a COLORREF has 0 there. A comparison of all
    // 32 bits would never meet the key and would keep the whole bitmap as one rectangle; the right
    // answer is three, columns 1-2 of row 0 and columns 0 and 3 of row 1.
    HBITMAP bitmap = MakeSection({".rr.", "r..r"}, 0xFF);
    HRGN region = MakeRegionFromBitmap(bitmap, kWhite);
    DeleteObject(bitmap);
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(RectCount(region), 3u);
    EXPECT_FALSE(PtInRegion(region, 0, 0));
    EXPECT_TRUE(PtInRegion(region, 1, 0));
    EXPECT_FALSE(PtInRegion(region, 1, 1));
    DeleteObject(region);
}

TEST(SkinRegion, NoBitmapGivesNoRegion) {
    EXPECT_EQ(MakeRegionFromBitmap(nullptr, kWhite), nullptr);
    HBITMAP bitmap = MakeCompatible({"r"});
    DeleteObject(bitmap);
    // The handle is not null but no longer names a bitmap, so a check for null alone would not be
    // enough.
    EXPECT_EQ(MakeRegionFromBitmap(bitmap, kWhite), nullptr);  // deleted
}

// A 32-bit section in a memory DC to copy into and read back from exactly.
class Target {
  public:
    // The section starts out white and is then painted over with the fill colour. Its 32-bit
    // format keeps GetPixel from returning colours rounded to the screen's depth.
    Target(int width, int height, COLORREF fill) : width_(width), height_(height) {
        bitmap_ = MakeSection(std::vector<std::string>(height, std::string(width, '.')));
        dc_ = CreateCompatibleDC(nullptr);
        old_ = SelectObject(dc_, bitmap_);
        skin_test::Fill(dc_, RECT{0, 0, width, height}, fill);
    }
    ~Target() {
        // A bitmap cannot be deleted while it is selected into a device context, so the old one
        // goes back in first.
        SelectObject(dc_, old_);
        DeleteDC(dc_);
        DeleteObject(bitmap_);
    }
    // A copy would hold the same handles, and both destructors would delete them.
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    HDC Dc() const { return dc_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }

  private:
    int width_;
    int height_;
    HBITMAP bitmap_;
    HDC dc_;
    HGDIOBJ old_;
};

// Must differ from the source colours, or a pixel that was not copied could pass as copied. In the
// 4 x 3 source green is 30, 100 or 170, never 90.
constexpr COLORREF kBackground = RGB(90, 90, 90);

// Every pixel of the source different, so a shifted copy shows.
COLORREF SourceColour(int x, int y) {
    // Each channel must stay within 255, because RGB keeps only the low byte: x may go up to 4 and
    // y up to 3. The last pixel of the 4 x 3 source, (3, 2), gets (190, 170, 85).
    return RGB(40 + 50 * x, 30 + 70 * y, 17 * (x + y));
}

// A 4 x 3 image drawn pixel by pixel into its own DC.
void PaintSource(const SkinImage& image) {
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            SetPixelV(image.Dc(), x, y, SourceColour(x, y));
        }
    }
}

// Checks that the target holds the source's part at (sourceX, sourceY) of the given size at
// (x, y), and the background everywhere else.
void ExpectCopied(const Target& target, int x, int y, int sourceX, int sourceY, int width,
                  int height) {
    int wrong = 0;
    for (int ty = 0; ty < target.Height(); ++ty) {
        for (int tx = 0; tx < target.Width(); ++tx) {
            // Inside the copied part the target position is turned back into a source position:
            // with the copy at (2, 3) from source (0, 0), target pixel (5, 5) must show source
            // pixel (3, 2).
            const bool inside = tx >= x && tx < x + width && ty >= y && ty < y + height;
            const COLORREF expected =
                inside ? SourceColour(sourceX + tx - x, sourceY + ty - y) : kBackground;
            if (target.At(tx, ty) != expected) {
                ADD_FAILURE() << "pixel " << tx << "," << ty << " is " << std::hex
                              << target.At(tx, ty) << ", not " << expected;
                // Stops at the sixth wrong pixel, since a shifted copy would otherwise report
                // nearly all of them.
                if (++wrong > 5) {
                    return;
                }
            }
        }
    }
}

TEST(SkinImage, CreateMakesABitmapOfThatSizeInItsOwnDc) {
    SkinImage image;
    ASSERT_TRUE(image.Create(20, 10));
    EXPECT_NE(image.Dc(), nullptr);
    ASSERT_NE(image.Bitmap(), nullptr);
    EXPECT_EQ(image.Width(), 20);
    EXPECT_EQ(image.Height(), 10);
    EXPECT_EQ(GetCurrentObject(image.Dc(), OBJ_BITMAP), image.Bitmap());
    // Asks GDI for the size of the real bitmap, as Width and Height could be right while the
    // bitmap is not.
    BITMAP info{};
    ASSERT_NE(GetObjectW(image.Bitmap(), sizeof(info), &info), 0);
    EXPECT_EQ(info.bmWidth, 20);
    EXPECT_EQ(info.bmHeight, 10);
}

TEST(SkinImage, CreateWithoutASizeLeavesTheImageEmpty) {
    SkinImage image;
    // The image holds a picture first, so the failed call must also let go of what was there, not
    // just refuse the new size.
    ASSERT_TRUE(image.Create(4, 4));
    EXPECT_FALSE(image.Create(0, 5));
    EXPECT_EQ(image.Dc(), nullptr);
    EXPECT_EQ(image.Bitmap(), nullptr);
    EXPECT_EQ(image.Width(), 0);
    EXPECT_EQ(image.Height(), 0);
}

TEST(SkinImage, DrawToCopiesTheWholeBitmapAtThePosition) {
    SkinImage image;
    ASSERT_TRUE(image.Create(4, 3));
    PaintSource(image);
    // Larger than the picture on all sides of the copy, which covers columns 2-5 and rows 3-5, so
    // pixels drawn outside it show up against the background.
    Target target(10, 8, kBackground);
    EXPECT_TRUE(image.DrawTo(target.Dc(), 2, 3));
    ExpectCopied(target, 2, 3, 0, 0, 4, 3);
}

TEST(SkinImage, DrawToCopiesAPartWithZeroMeaningTheFullSize) {
    // The sizes handed to DrawTo stand apart from the sizes that must arrive. Zero is used only
    // along an axis whose source offset is 0: {3, 4, 0, 1, 0, 2} asks for width 0 from column 0
    // and must copy 4 x 2 pixels.
    struct Case {
        int x, y, sourceX, sourceY, width, height;
        int copiedWidth, copiedHeight;
    };
    const Case cases[] = {
        {5, 1, 1, 1, 2, 1, 2, 1},  // an inner part
        {0, 0, 0, 0, 0, 0, 4, 3},  // both full
        {3, 4, 0, 1, 0, 2, 4, 2},  // full width, two rows from row 1
        {1, 2, 1, 0, 3, 0, 3, 3},  // three columns from column 1, full height
        {6, 5, 3, 2, 1, 1, 1, 1},  // the last pixel
    };
    SkinImage image;
    ASSERT_TRUE(image.Create(4, 3));
    PaintSource(image);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "from " << c.sourceX << "," << c.sourceY << " size "
                                          << c.width << "x" << c.height);
        // A new target for each case, so pixels left by an earlier copy cannot be taken for this
        // one's.
        Target target(10, 8, kBackground);
        EXPECT_TRUE(image.DrawTo(target.Dc(), c.x, c.y, c.sourceX, c.sourceY, c.width, c.height));
        ExpectCopied(target, c.x, c.y, c.sourceX, c.sourceY, c.copiedWidth, c.copiedHeight);
    }
}

TEST(SkinImage, AnEmptyImageDrawsNothing) {
    SkinImage image;
    Target target(4, 4, kBackground);
    EXPECT_FALSE(image.DrawTo(target.Dc(), 0, 0));
    EXPECT_FALSE(image.DrawTo(target.Dc(), 0, 0, 0, 0, 2, 2));
    EXPECT_EQ(target.At(0, 0), kBackground);
}

TEST(SkinImage, ReleaseDeletesEverythingAndClearsTheFields) {
    SkinImage image;
    ASSERT_TRUE(image.Attach(MakeCompatible({".r.", "rrr"})));
    // Copied out beforehand, because Release clears the fields and the handles could not be
    // checked afterwards.
    const HDC dc = image.Dc();
    const HBITMAP bitmap = image.Bitmap();

    image.Release();
    EXPECT_EQ(image.Dc(), nullptr);
    EXPECT_EQ(image.Bitmap(), nullptr);
    EXPECT_EQ(image.Width(), 0);
    EXPECT_EQ(image.Height(), 0);
    EXPECT_EQ(GetObjectType(dc), 0u);
    EXPECT_EQ(GetObjectType(bitmap), 0u);

    image.Release();  // twice is harmless
    EXPECT_EQ(image.Dc(), nullptr);
}

TEST(SkinImage, DestructionDeletesEverything) {
    HDC dc;
    HBITMAP bitmap;
    {
        // The inner block ends the image's life before the checks, while the two handle values
        // live on outside it.
        SkinImage image;
        ASSERT_TRUE(image.Attach(MakeCompatible({"r."})));
        dc = image.Dc();
        bitmap = image.Bitmap();
    }
    EXPECT_EQ(GetObjectType(dc), 0u);
    EXPECT_EQ(GetObjectType(bitmap), 0u);
}

TEST(SkinImage, AttachTakesTheBitmapAndItsSize) {
    SkinImage image;
    ASSERT_TRUE(image.Create(2, 2));
    const HDC oldDc = image.Dc();
    HBITMAP bitmap = MakeSection({"rgbk.", "....."});
    // From here the image owns the bitmap, so the test does not delete it. The device context of
    // the earlier 2 x 2 picture must be gone by then.
    ASSERT_TRUE(image.Attach(bitmap));
    EXPECT_EQ(GetObjectType(oldDc), 0u);
    EXPECT_EQ(image.Bitmap(), bitmap);
    EXPECT_EQ(image.Width(), 5);
    EXPECT_EQ(image.Height(), 2);
    EXPECT_EQ(GetPixel(image.Dc(), 1, 0), ColourOf('g'));

    // Attaching nothing fails, but it still empties the image and deletes the bitmap attached
    // before.
    EXPECT_FALSE(image.Attach(nullptr));
    EXPECT_EQ(image.Bitmap(), nullptr);
    EXPECT_EQ(image.Dc(), nullptr);
    EXPECT_EQ(GetObjectType(bitmap), 0u);
}

TEST(SkinImage, LoadReadsABitmapResourceInItsOwnSize) {
    // The system's own bitmaps stand in for the program's: a null module names them.
    constexpr int kCloseBox = 32754;
    // Loaded once separately to learn its size, so that the expected numbers come from the running
    // system and not from the test.
    HBITMAP reference = LoadBitmapW(nullptr, MAKEINTRESOURCEW(kCloseBox));
    ASSERT_NE(reference, nullptr);
    BITMAP info{};
    GetObjectW(reference, sizeof(info), &info);
    DeleteObject(reference);

    SkinImage image;
    ASSERT_TRUE(image.Load(nullptr, kCloseBox));
    EXPECT_NE(image.Dc(), nullptr);
    EXPECT_EQ(GetCurrentObject(image.Dc(), OBJ_BITMAP), image.Bitmap());
    EXPECT_EQ(image.Width(), info.bmWidth);
    EXPECT_EQ(image.Height(), info.bmHeight);
    EXPECT_GT(image.Width(), 0);
}

TEST(SkinImage, AMissingResourceLeavesTheImageEmpty) {
    SkinImage image;
    ASSERT_TRUE(image.Create(3, 3));
    // As with a refused size, the 3 x 3 picture from before must not survive the failed load.
    EXPECT_FALSE(image.Load(9999));  // no such bitmap
    EXPECT_EQ(image.Dc(), nullptr);
    EXPECT_EQ(image.Bitmap(), nullptr);
    EXPECT_EQ(image.Width(), 0);
    EXPECT_EQ(image.Height(), 0);
}

TEST(SkinImage, MovingHandsTheHandlesOver) {
    SkinImage first;
    ASSERT_TRUE(first.Attach(MakeCompatible({"r.r"})));
    const HDC dc = first.Dc();
    const HBITMAP bitmap = first.Bitmap();

    // The handles must be the same ones, not copies, and the source must be left empty: otherwise
    // both destructors would delete them.
    SkinImage second(std::move(first));
    EXPECT_EQ(first.Dc(), nullptr);
    EXPECT_EQ(first.Bitmap(), nullptr);
    EXPECT_EQ(first.Width(), 0);
    EXPECT_EQ(second.Dc(), dc);
    EXPECT_EQ(second.Bitmap(), bitmap);
    EXPECT_EQ(second.Width(), 3);

    SkinImage third;
    ASSERT_TRUE(third.Create(2, 2));
    const HDC thirdDc = third.Dc();
    // Assigning has to delete what third held before taking over the handles of second, and the
    // bitmap taken over must still be alive afterwards.
    third = std::move(second);
    EXPECT_EQ(GetObjectType(thirdDc), 0u);
    EXPECT_EQ(third.Dc(), dc);
    EXPECT_EQ(GetObjectType(bitmap), static_cast<DWORD>(OBJ_BITMAP));
    EXPECT_EQ(second.Dc(), nullptr);
}

TEST(BackBuffer, IsACreatedPictureOf240By535) {
    BackBuffer buffer;
    ASSERT_TRUE(buffer.Create());
    EXPECT_EQ(buffer.Width(), 240);
    EXPECT_EQ(buffer.Height(), 535);
    EXPECT_NE(buffer.Dc(), nullptr);

    // A skin goes in at (0, 0) and the buffer goes on.
    SkinImage skin;
    ASSERT_TRUE(skin.Create(4, 3));
    PaintSource(skin);
    ASSERT_TRUE(skin.DrawTo(buffer.Dc(), 0, 0));
    Target window(8, 6, kBackground);
    // Copies only the top left 8 x 6 pixels of the buffer. Both offsets are 0, so the skin's last
    // pixel, (3, 2), must reach the window at the same place after passing through two copies.
    ASSERT_TRUE(buffer.DrawTo(window.Dc(), 0, 0, 0, 0, 8, 6));
    EXPECT_EQ(window.At(3, 2), SourceColour(3, 2));
}

}  // namespace
