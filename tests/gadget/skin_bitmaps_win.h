// Test pictures made in memory, in the two kinds a skin can be: a 32-bit device-independent
// section, and a bitmap compatible with the screen as a resource loads.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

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
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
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

}  // namespace skin_test
