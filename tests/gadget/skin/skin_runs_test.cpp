/*
 * Checks the scan that turns 32-bit pixels into rectangles, one per horizontal run of pixels that
 * differ from a key colour. CollectRegionRuns fills a caller's buffer and hands it to a callback
 * each time it is full and once more at the end, together with the bounds of that batch. Collect
 * wraps this and copies the batches into a Scan, while Picture and TwoHundredFiftyRuns make the
 * pixels. The callback's result steers the scan: true goes on, false ends it and makes the whole
 * call fail.
 */
#include "gadget/skin/skin_runs.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Pixels as 32-bit device-independent values (blue in the low byte) and keys as COLORREFs (red
// in the low byte), written out by hand so that the swap under test is not used to build them.
constexpr uint32_t kWhitePixel = 0x00FFFFFF;
// Pure red is 0x00FF0000 as a pixel but 0x000000FF as a key, which is the value of a blue pixel.
// White is the same in both orders and could not reveal a missing swap.
constexpr uint32_t kRedPixel = 0x00FF0000;
constexpr uint32_t kBluePixel = 0x000000FF;
constexpr uint32_t kGreenPixel = 0x0000FF00;
constexpr uint32_t kWhiteKey = 0x00FFFFFF;
constexpr uint32_t kRedKey = 0x000000FF;

struct Batch {
    std::vector<RunRect> rects;
    RunRect bounds;
};

// Runs the scan and keeps a copy of every batch it hands out.
struct Scan {
    bool ok = false;
    std::vector<Batch> batches;
};

Scan Collect(const std::vector<uint32_t>& pixels, int width, int height, uint32_t key = kWhiteKey) {
    // Its size is the batch size: a further run has no room until the callback has taken what is
    // there.
    std::array<RunRect, kRegionBatchRects> buffer{};
    Scan scan;
    scan.ok = CollectRegionRuns(pixels, width, height, key, buffer,
                                [&](std::span<const RunRect> rects, const RunRect& bounds) {
                                    // The batch is a view of the caller's buffer, not of storage
                                    // of its own.
                                    EXPECT_EQ(rects.data(), buffer.data());
                                    // The rectangles must be copied here because the next batch is
                                    // written over the same buffer.
                                    scan.batches.push_back({{rects.begin(), rects.end()}, bounds});
                                    return true;
                                });
    return scan;
}

// A picture drawn as text, one string per row: '.' is white, 'r' red, 'b' blue, 'g' green.
std::vector<uint32_t> Picture(const std::vector<std::string>& rows) {
    std::vector<uint32_t> pixels;
    for (const std::string& row : rows) {
        for (char c : row) {
            // Any other character also becomes white, so a mistyped letter turns into a key pixel
            // under the default key.
            pixels.push_back(c == 'r'   ? kRedPixel
                             : c == 'b' ? kBluePixel
                             : c == 'g' ? kGreenPixel
                                        : kWhitePixel);
        }
    }
    return pixels;
}

TEST(SkinRuns, KeySwapsRedAndBlue) {
    struct Case {
        uint32_t colorRef;
        uint32_t pixelOrder;
    };
    // 0x00123456 is the telling case: the outer bytes 12 and 56 change places and 34 stays. Green,
    // white and black look the same before and after.
    const Case cases[] = {
        {0x000000FF, 0x00FF0000}, {0x00FF0000, 0x000000FF}, {0x0000FF00, 0x0000FF00},
        {0x00FFFFFF, 0x00FFFFFF}, {0x00123456, 0x00563412}, {0x00000000, 0x00000000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyToPixelOrder(c.colorRef), c.pixelOrder) << std::hex << c.colorRef;
    }
}

TEST(SkinRuns, RowsGiveOneRectanglePerRunOfNonKeyPixels) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<RunRect> runs;
    };
    // Right and bottom are exclusive, so one pixel at column 1 of row 0 is {1, 0, 2, 1}. A change
    // of colour does not split a run: "gb" in "r..gb.b" is the single run from 3 to 5. In the last
    // case the two red pixels are neighbours in memory but lie in different rows, so they stay two
    // runs.
    const Case cases[] = {
        {"white red white", {".r."}, {{1, 0, 2, 1}}},
        {"run to the row's end", {".rr"}, {{1, 0, 3, 1}}},
        {"run from the row's start", {"rb."}, {{0, 0, 2, 1}}},
        {"no key at all", {"rgb"}, {{0, 0, 3, 1}}},
        {"two runs in a row", {"r..gb.b"}, {{0, 0, 1, 1}, {3, 0, 5, 1}, {6, 0, 7, 1}}},
        {"rows from the top", {"..", "r.", ".g"}, {{0, 1, 1, 2}, {1, 2, 2, 3}}},
        {"a run ends at each row's end", {".r", "r."}, {{1, 0, 2, 1}, {0, 1, 1, 2}}},
    };
    for (const Case& c : cases) {
        const int width = static_cast<int>(c.rows[0].size());
        const int height = static_cast<int>(c.rows.size());
        const Scan scan = Collect(Picture(c.rows), width, height);
        ASSERT_TRUE(scan.ok) << c.name;
        // All runs fit in one buffer, so only the closing batch is handed out.
        ASSERT_EQ(scan.batches.size(), 1u) << c.name;
        EXPECT_EQ(scan.batches[0].rects, c.runs) << c.name;
    }
}

TEST(SkinRuns, PureRedKeyCutsRedPixelsAndKeepsBlueOnes) {
    // With the bytes left unswapped, the key would match blue instead and give the runs 0 to 1, 2
    // to 3 and 4 to 6.
    const Scan scan = Collect(Picture({"rbrb.r"}), 6, 1, kRedKey);
    ASSERT_TRUE(scan.ok);
    ASSERT_EQ(scan.batches.size(), 1u);
    // Blue at 1 and 3, white at 4: red is the key here, white is kept.
    const std::vector<RunRect> expected = {{1, 0, 2, 1}, {3, 0, 5, 1}};
    EXPECT_EQ(scan.batches[0].rects, expected);
}

TEST(SkinRuns, OnlyTheColourBytesAreCompared) {
    // White with an opaque alpha byte is still white; a key with a high byte set still matches.
    const std::vector<uint32_t> pixels = {0xFFFFFFFF, 0xFF00FF00, 0x00FFFFFF, 0x80FFFFFF};
    for (uint32_t key : {kWhiteKey, 0x02FFFFFFu}) {
        const Scan scan = Collect(pixels, 4, 1, key);
        ASSERT_TRUE(scan.ok);
        ASSERT_EQ(scan.batches.size(), 1u);
        EXPECT_EQ(scan.batches[0].rects, (std::vector<RunRect>{{1, 0, 2, 1}})) << std::hex << key;
    }
}

TEST(SkinRuns, AllKeyPictureGivesOneEmptyBatch) {
    const Scan scan = Collect(std::vector<uint32_t>(12, kWhitePixel), 4, 3);
    ASSERT_TRUE(scan.ok);
    // The closing batch comes even when nothing was found, so a caller can rely on at least one
    // call after a successful scan.
    ASSERT_EQ(scan.batches.size(), 1u);
    EXPECT_TRUE(scan.batches[0].rects.empty());
    EXPECT_EQ(scan.batches[0].bounds, kEmptyRunBounds);
}

TEST(SkinRuns, EmptyPictureGivesOneEmptyBatch) {
    struct Case {
        int width;
        int height;
    };
    // A zero or negative side counts as an empty picture, not as an error, and needs no pixels.
    for (const Case c : {Case{0, 0}, Case{0, 5}, Case{5, 0}, Case{-3, 2}, Case{2, -3}}) {
        const Scan scan = Collect({}, c.width, c.height);
        EXPECT_TRUE(scan.ok) << c.width << "x" << c.height;
        ASSERT_EQ(scan.batches.size(), 1u) << c.width << "x" << c.height;
        EXPECT_TRUE(scan.batches[0].rects.empty());
    }
}

TEST(SkinRuns, TooFewPixelsAreRefusedBeforeAnyBatch) {
    // Five pixels for a 3 by 2 picture: the full first row must not be reported before the
    // shortage is noticed.
    const Scan scan = Collect(Picture({"rrr", "rr"}), 3, 2);
    EXPECT_FALSE(scan.ok);
    EXPECT_TRUE(scan.batches.empty());
}

// Ten columns, fifty rows, five runs per row: even rows hold red at odd columns, odd rows at
// even columns.
std::vector<uint32_t> TwoHundredFiftyRuns() {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 10; ++x) {
            // Red and white alternate, so each run is one pixel wide and none can merge with its
            // neighbour.
            pixels.push_back((x + y) % 2 == 1 ? kRedPixel : kWhitePixel);
        }
    }
    return pixels;
}

TEST(SkinRuns, TwoHundredFiftyRunsMakeAFullBatchAndARestOfFifty) {
    // Five runs a row fill the 200 places after 40 rows, leaving 10 rows with 50 runs for the
    // closing batch.
    const Scan scan = Collect(TwoHundredFiftyRuns(), 10, 50);
    ASSERT_TRUE(scan.ok);
    ASSERT_EQ(scan.batches.size(), 2u);
    ASSERT_EQ(scan.batches[0].rects.size(), 200u);
    ASSERT_EQ(scan.batches[1].rects.size(), 50u);
    // The 200th run ends row 39; the rest are rows 40 to 49.
    EXPECT_EQ(scan.batches[0].rects.front(), (RunRect{1, 0, 2, 1}));
    EXPECT_EQ(scan.batches[0].rects.back(), (RunRect{8, 39, 9, 40}));
    EXPECT_EQ(scan.batches[1].rects.front(), (RunRect{1, 40, 2, 41}));
    EXPECT_EQ(scan.batches[1].rects.back(), (RunRect{8, 49, 9, 50}));
}

TEST(SkinRuns, EachBatchHasItsOwnBoundingRectangle) {
    const Scan scan = Collect(TwoHundredFiftyRuns(), 10, 50);
    ASSERT_EQ(scan.batches.size(), 2u);
    // Even rows reach column 9 and odd rows start at column 0, so only both together span 0 to 10.
    EXPECT_EQ(scan.batches[0].bounds, (RunRect{0, 0, 10, 40}));
    EXPECT_EQ(scan.batches[1].bounds, (RunRect{0, 40, 10, 50}));

    // Bounds follow the runs, not the picture: one narrow run per batch area.
    std::vector<uint32_t> pixels(6 * 201, kWhitePixel);
    for (int y = 0; y < 200; ++y) {
        // One pixel per row, in column 2 or 3 by turns: 200 runs that fill the first batch with
        // bounds from 2 to 4.
        pixels[y * 6 + 2 + y % 2] = kBluePixel;
    }
    // The 201st run, alone in the second batch. Bounds not reset between batches would still begin
    // at column 2 and row 0.
    pixels[200 * 6 + 4] = kBluePixel;
    const Scan narrow = Collect(pixels, 6, 201);
    ASSERT_EQ(narrow.batches.size(), 2u);
    EXPECT_EQ(narrow.batches[0].bounds, (RunRect{2, 0, 4, 200}));
    EXPECT_EQ(narrow.batches[1].bounds, (RunRect{4, 200, 5, 201}));
}

TEST(SkinRuns, ExactlyTwoHundredRunsEndWithAnEmptyBatch) {
    // One column of 200 green rows gives a run per row, filling the buffer with the very last
    // pixel. The full batch goes out and the closing one follows empty, with its bounds reset.
    const std::vector<uint32_t> pixels(200, kGreenPixel);
    const Scan scan = Collect(pixels, 1, 200);
    ASSERT_TRUE(scan.ok);
    ASSERT_EQ(scan.batches.size(), 2u);
    EXPECT_EQ(scan.batches[0].rects.size(), 200u);
    EXPECT_EQ(scan.batches[0].bounds, (RunRect{0, 0, 1, 200}));
    EXPECT_TRUE(scan.batches[1].rects.empty());
    EXPECT_EQ(scan.batches[1].bounds, kEmptyRunBounds);
}

TEST(SkinRuns, AStoppedBatchEndsTheScan) {
    std::array<RunRect, kRegionBatchRects> buffer{};
    int calls = 0;
    // These pixels would make two batches, so a single call shows that refusing the first prevents
    // the second.
    const bool ok = CollectRegionRuns(TwoHundredFiftyRuns(), 10, 50, kWhiteKey, buffer,
                                      [&](std::span<const RunRect>, const RunRect&) {
                                          ++calls;
                                          return false;
                                      });
    EXPECT_FALSE(ok);
    EXPECT_EQ(calls, 1);

    calls = 0;
    // Here the only batch is the closing one; refusing it must also make the scan fail, although
    // no pixels are left.
    const bool lastStopped = CollectRegionRuns(Picture({".r."}), 3, 1, kWhiteKey, buffer,
                                               [&](std::span<const RunRect>, const RunRect&) {
                                                   ++calls;
                                                   return false;
                                               });
    EXPECT_FALSE(lastStopped);
    EXPECT_EQ(calls, 1);
}

}  // namespace
