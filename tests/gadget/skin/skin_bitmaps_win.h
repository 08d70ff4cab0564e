// Test pictures made in memory: a 32-bit device-independent section, a bitmap compatible with
// the screen as a resource loads, and the packed bitmap a bitmap resource holds.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "gadget/skin/skin_image_win.h"

namespace skin_test {

// A picture drawn as text, one string per row: '.' white, 'r' red, 'g' green, 'b' blue,
// 'k' black.
inline COLORREF ColourOf(char c) {
    switch (c) {
        case 'r':
            return RGB(255, 0, 0);
        case 'g':
            return RGB(0, 255, 0);
        case 'b':
            return RGB(0, 0, 255);
        case 'k':
            return RGB(0, 0, 0);
        default:
            return RGB(255, 255, 255);
    }
}

// A top-down 32-bit section; every pixel gets `alpha` as its fourth byte.
inline HBITMAP MakeSection(const std::vector<std::string>& rows, uint8_t alpha = 0) {
    const int width = static_cast<int>(rows[0].size());
    const int height = static_cast<int>(rows.size());
    const BITMAPINFO info = TopDown32BitFormat(width, height);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr) {
        return nullptr;
    }
    auto* pixels = static_cast<uint32_t*>(bits);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const COLORREF c = ColourOf(rows[y][x]);
            pixels[y * width + x] = (static_cast<uint32_t>(alpha) << 24) |
                                    (static_cast<uint32_t>(GetRValue(c)) << 16) |
                                    (static_cast<uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
        }
    }
    GdiFlush();
    return bitmap;
}

// Runs `draw` on a memory DC holding `bitmap`.
template <typename Draw>
void DrawOn(HBITMAP bitmap, Draw draw) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    draw(dc);
    SelectObject(dc, old);
    DeleteDC(dc);
}

inline HBITMAP MakeCompatible(int width, int height) {
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

// A bitmap compatible with the screen, pixel by pixel.
inline HBITMAP MakeCompatible(const std::vector<std::string>& rows) {
    const int width = static_cast<int>(rows[0].size());
    const int height = static_cast<int>(rows.size());
    HBITMAP bitmap = MakeCompatible(width, height);
    DrawOn(bitmap, [&](HDC dc) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                SetPixelV(dc, x, y, ColourOf(rows[y][x]));
            }
        }
    });
    return bitmap;
}

// How the rows of a packed bitmap are stored.
enum class PackedKind {
    kBottomUp24,  // as the resource compiler stores the skins
    kTopDown32,
    kPalette8,  // 8 bits per pixel into a table of the picture's colours
};

// A packed bitmap (info header, colour table, rows) of `width` x `height` pixels whose colours
// `colourAt(x, y)` gives.
template <typename ColourAt>
std::vector<std::byte> MakePacked(int width, int height, PackedKind kind, ColourAt colourAt) {
    std::vector<COLORREF> table;
    const auto tableIndex = [&](COLORREF colour) {
        for (size_t i = 0; i < table.size(); ++i) {
            if (table[i] == colour) {
                return i;
            }
        }
        table.push_back(colour);
        return table.size() - 1;
    };
    if (kind == PackedKind::kPalette8) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                tableIndex(colourAt(x, y));
            }
        }
    }
    const int bits = kind == PackedKind::kBottomUp24 ? 24 : kind == PackedKind::kTopDown32 ? 32 : 8;
    const size_t stride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = kind == PackedKind::kTopDown32 ? -height : height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bits);
    header.biCompression = BI_RGB;
    header.biClrUsed = static_cast<DWORD>(table.size());
    const size_t pixelOffset = sizeof header + table.size() * sizeof(RGBQUAD);
    std::vector<std::byte> packed(pixelOffset + stride * static_cast<size_t>(height));
    std::memcpy(packed.data(), &header, sizeof header);
    for (size_t i = 0; i < table.size(); ++i) {
        const RGBQUAD entry = {GetBValue(table[i]), GetGValue(table[i]), GetRValue(table[i]), 0};
        std::memcpy(packed.data() + sizeof header + i * sizeof entry, &entry, sizeof entry);
    }
    for (int y = 0; y < height; ++y) {
        const int stored =
            kind == PackedKind::kBottomUp24 || kind == PackedKind::kPalette8 ? height - 1 - y : y;
        std::byte* row = packed.data() + pixelOffset + static_cast<size_t>(stored) * stride;
        for (int x = 0; x < width; ++x) {
            const COLORREF colour = colourAt(x, y);
            if (kind == PackedKind::kPalette8) {
                row[x] = static_cast<std::byte>(tableIndex(colour));
                continue;
            }
            std::byte* pixel = row + static_cast<size_t>(x) * static_cast<size_t>(bits / 8);
            pixel[0] = static_cast<std::byte>(GetBValue(colour));
            pixel[1] = static_cast<std::byte>(GetGValue(colour));
            pixel[2] = static_cast<std::byte>(GetRValue(colour));
        }
    }
    return packed;
}

// The packed bitmap of a picture drawn as text.
inline std::vector<std::byte> MakePacked(const std::vector<std::string>& rows,
                                         PackedKind kind = PackedKind::kBottomUp24) {
    return MakePacked(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), kind,
                      [&](int x, int y) { return ColourOf(rows[y][x]); });
}

inline void Fill(HDC dc, const RECT& rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// The number of rectangles the region is made of.
inline DWORD RectCount(HRGN region) {
    const DWORD size = GetRegionData(region, 0, nullptr);
    if (size < sizeof(RGNDATAHEADER)) {
        return ~DWORD{0};
    }
    std::vector<char> data(size);
    if (GetRegionData(region, size, reinterpret_cast<RGNDATA*>(data.data())) != size) {
        return ~DWORD{0};
    }
    return reinterpret_cast<RGNDATA*>(data.data())->rdh.nCount;
}

struct Point {
    int x;
    int y;
};

// A picture's rows (see ColourOf), the key colour cut out of it, and what the region made of it
// must be: its number of rectangles, pixels inside and pixels outside.
struct RegionCase {
    const char* name;
    std::vector<std::string> rows;
    COLORREF key;
    DWORD rects;
    std::vector<Point> kept;
    std::vector<Point> cut;
};

inline void ExpectRegionAsIn(HRGN region, const RegionCase& c) {
    EXPECT_EQ(RectCount(region), c.rects);
    for (const Point& p : c.kept) {
        EXPECT_TRUE(PtInRegion(region, p.x, p.y)) << p.x << "," << p.y;
    }
    for (const Point& p : c.cut) {
        EXPECT_FALSE(PtInRegion(region, p.x, p.y)) << p.x << "," << p.y;
    }
}

}  // namespace skin_test
