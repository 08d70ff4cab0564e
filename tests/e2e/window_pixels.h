// What a window shows on the screen, pixel by pixel, for tests that look for what was drawn where.
#pragma once

#include <windows.h>

#include <optional>
#include <utility>
#include <vector>

class WindowPixels {
  public:
    explicit WindowPixels(HWND window);
    ~WindowPixels();
    WindowPixels(const WindowPixels&) = delete;
    WindowPixels& operator=(const WindowPixels&) = delete;

    // In the window's coordinates.
    COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }
    // Whether a pixel of `area` has the colour.
    bool Holds(const RECT& area, COLORREF colour) const { return Bounds(area, colour).has_value(); }

    // The runs of adjacent rows from `top` to `bottom` holding `colour` between `left` and
    // `right`, as [top, bottom) pairs.
    std::vector<std::pair<int, int>> RowRuns(int left, int top, int right, int bottom,
                                             COLORREF colour) const;

    // The smallest rectangle holding every pixel of `colour` in `area`; none when there is none.
    std::optional<RECT> Bounds(const RECT& area, COLORREF colour) const;

  private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};
