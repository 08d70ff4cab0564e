// A stand-in gadget for pane tests: a window of the gadget's size at a place of its own on the
// screen, a memory picture the panes draw into, a folder and a clock.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include "support/fake_clock.h"
#include "support/temp_folder.h"

class PaneTestFixture : public ::testing::Test {
  protected:
    static constexpr int kGadgetLeft = 100;
    static constexpr int kGadgetTop = 150;
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 534;
    static constexpr int64_t kTime = 1765800000;  // 2025-12-15 12:00 UTC

    void SetUp() override {
        gadget = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, kGadgetLeft, kGadgetTop, kWidth,
                                 kHeight, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(gadget, nullptr);
        HDC screen = GetDC(nullptr);
        picture = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
        ReleaseDC(nullptr, screen);
        previousBitmap = SelectObject(picture, bitmap);
        Blank();
    }

    void TearDown() override {
        SelectObject(picture, previousBitmap);
        DeleteObject(bitmap);
        DeleteDC(picture);
        DestroyWindow(gadget);
    }

    void Blank() {
        RECT all = {0, 0, kWidth, kHeight};
        FillRect(picture, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }

    // A client point of the gadget as the mouse reports it.
    static POINT Screen(int x, int y) { return {kGadgetLeft + x, kGadgetTop + y}; }

    bool HasPixel(const RECT& area, COLORREF colour) const {
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                if (GetPixel(picture, x, y) == colour) {
                    return true;
                }
            }
        }
        return false;
    }

    TempFolder folder;
    FakeClock clock{kTime};
    HWND gadget = nullptr;
    HDC picture = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previousBitmap = nullptr;
};
