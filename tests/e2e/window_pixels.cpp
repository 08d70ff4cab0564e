/*
 * Copies the screen area under a window into a memory bitmap once, at construction; the searches
 * then scan that copy through At. Later drawing does not change the answers, but another window
 * lying on top at that moment is part of the copy.
 */
#include "e2e/window_pixels.h"

#include <algorithm>

WindowPixels::WindowPixels(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    // Made from the screen's DC, because a new memory DC holds a monochrome bitmap and would give
    // a bitmap without colours.
    bitmap_ = CreateCompatibleBitmap(screen, rect.right - rect.left, rect.bottom - rect.top);
    previous_ = SelectObject(dc_, bitmap_);
    BitBlt(dc_, 0, 0, rect.right - rect.left, rect.bottom - rect.top, screen, rect.left, rect.top,
           SRCCOPY);
    ReleaseDC(nullptr, screen);
}

WindowPixels::~WindowPixels() {
    // A bitmap cannot be deleted while selected into a DC, so the earlier one goes back first.
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
}

std::vector<std::pair<int, int>> WindowPixels::RowRuns(int left, int top, int right, int bottom,
                                                       COLORREF colour) const {
    std::vector<std::pair<int, int>> runs;
    for (int y = top; y < bottom; ++y) {
        bool found = false;
        for (int x = left; x < right && !found; ++x) {
            found = At(x, y) == colour;
        }
        if (!found) {
            continue;
        }
        // The last run ends just before this row, so it grows: matching rows 3, 4 and 7 give [3,
        // 5) and [7, 8).
        if (!runs.empty() && runs.back().second == y) {
            runs.back().second = y + 1;
        } else {
            runs.emplace_back(y, y + 1);
        }
    }
    return runs;
}

std::optional<RECT> WindowPixels::Bounds(const RECT& area, COLORREF colour) const {
    std::optional<RECT> bounds;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (At(x, y) != colour) {
                continue;
            }
            if (!bounds) {
                bounds = RECT{x, y, x + 1, y + 1};
            } else {
                bounds->left = std::min<LONG>(bounds->left, x);
                bounds->top = std::min<LONG>(bounds->top, y);
                bounds->right = std::max<LONG>(bounds->right, x + 1);
                bounds->bottom = std::max<LONG>(bounds->bottom, y + 1);
            }
        }
    }
    return bounds;
}
