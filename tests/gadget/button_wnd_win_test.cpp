// The skinned buttons with the program's own bitmaps: their sizes, the click rule and the tabs'
// radio group.
#include "gadget/button_wnd_win.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Gives each test a parent window that is never shown and a list of the ids clicked, in order.
class ButtonWndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        parent = CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 300, 600, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(parent, nullptr);
    }
    // The buttons are locals of a test's body, so they are destructed before their parent is
    // destroyed here.
    void TearDown() override { DestroyWindow(parent); }

    CButtonWnd::ClickHandler Recorder() {
        return [this](int id) { clicks.push_back(id); };
    }

    // GetWindowRect answers in screen coordinates, so only the differences of the edges are of
    // use.
    SIZE SizeOf(const CButtonWnd& button) const {
        RECT rect;
        GetWindowRect(button.Handle(), &rect);
        return {rect.right - rect.left, rect.bottom - rect.top};
    }

    // SendMessageW returns once the button has handled the message, so a test can check the
    // outcome on its next line. The position travels in the message; the real cursor stays where
    // it is.
    static void Mouse(const CButtonWnd& button, UINT message, int x, int y) {
        SendMessageW(button.Handle(), message, 0,
                     MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
    }

    HWND parent = nullptr;
    std::vector<int> clicks;
};

TEST_F(ButtonWndTest, SizeIsOneFrameOfItsBitmapAndZeroWithoutOne) {
    const struct {
        // Id 9999 stands for the missing bitmap: Create must still succeed, with a window of 0 by
        // 0.
        int id, frames, width, height;
    } cases[] = {
        {135, 4, 55, 23}, {131, 3, 12, 12}, {134, 1, 153, 16}, {182, 4, 89, 19}, {9999, 3, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        CButtonWnd button;
        ASSERT_TRUE(button.Create(parent, c.id, 10, 20, {c.frames}, Recorder()));
        const SIZE size = SizeOf(button);
        EXPECT_EQ(size.cx, c.width);
        EXPECT_EQ(size.cy, c.height);
    }
}

TEST_F(ButtonWndTest, ClicksWhenReleasedOnTheButtonOnly) {
    CButtonWnd button;
    ASSERT_TRUE(button.Create(parent, 140, 0, 0, {3}, Recorder()));
    // The press starts on the button but is released at x = 50, outside it, and must not count.
    Mouse(button, WM_MOUSEMOVE, 3, 3);
    Mouse(button, WM_LBUTTONDOWN, 3, 3);
    Mouse(button, WM_MOUSEMOVE, 50, 3);
    Mouse(button, WM_LBUTTONUP, 50, 3);
    EXPECT_TRUE(clicks.empty());
    // A full press and release afterwards gives exactly one click, so the abandoned press left
    // nothing behind.
    Mouse(button, WM_LBUTTONDOWN, 3, 3);
    Mouse(button, WM_LBUTTONUP, 3, 3);
    EXPECT_EQ(clicks, std::vector<int>{140});
}

TEST_F(ButtonWndTest, TabsFormARadioGroupAndPlainButtonsAreNeverSelected) {
    // Declared before the buttons that are given its address, so it is destroyed after them.
    ButtonGroup tabs;
    CButtonWnd calendar, news, hide;
    ASSERT_TRUE(calendar.Create(parent, 135, 0, 0, {4, &tabs}, Recorder()));
    ASSERT_TRUE(news.Create(parent, 136, 60, 0, {4, &tabs}, Recorder()));
    ASSERT_TRUE(hide.Create(parent, 131, 120, 0, {3}, Recorder()));
    // Selecting from code reports no click: 135 is absent from the list checked at the end.
    calendar.SetSelected(true);
    EXPECT_TRUE(calendar.IsSelected());
    Mouse(news, WM_LBUTTONDOWN, 3, 3);
    Mouse(news, WM_LBUTTONUP, 3, 3);
    EXPECT_TRUE(news.IsSelected());
    EXPECT_FALSE(calendar.IsSelected());
    // A button without a group still reports its click, but leaves the tabs' selection alone.
    Mouse(hide, WM_LBUTTONDOWN, 3, 3);
    Mouse(hide, WM_LBUTTONUP, 3, 3);
    EXPECT_FALSE(hide.IsSelected());
    EXPECT_TRUE(news.IsSelected());
    EXPECT_EQ(clicks, (std::vector<int>{136, 131}));
}

}  // namespace
