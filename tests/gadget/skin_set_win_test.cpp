/*
 * Tests how SkinSet loads five skins, finds them by view mode, and gives a window the size and
 * region of a view's skin. SkinSource supplies generated pictures to Load, each with a notch of
 * its own size, so a pixel or a region point tells which skin is in use. ShapedWindow is the real
 * window that ApplyShape resizes and shapes; its rectangle and a copy of its region are then
 * checked. A SkinSource has to outlive the SkinSet fed from it, so the tests declare it first. The
 * last two tests load without a SkinSource.
 */
#include "gadget/skin_set_win.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "gadget/skin_bitmaps_win.h"
#include "gadget/skin_image_win.h"

namespace {

// The view mode is not stored: it is the entry's index in kSkinSizes, so that table has to keep
// the order of the ViewMode values. Index 1, for example, is IndexOnly with resource 130 at 240 by
// 342.
struct SkinSize {
    int resourceId;
    int width;
    int height;
};

// The skins' real sizes, by view mode.
constexpr SkinSize kSkinSizes[] = {
    {129, 240, 534}, {130, 240, 342}, {156, 240, 534}, {159, 240, 534}, {200, 240, 535},
};

// Each view's skin is dark with a white notch in its top-left corner, a different size per view
// so that a shape shows which skin made it.
int NotchOf(int mode) {
    // Modes 0 to 4 give notches of 10, 20, 30, 40 and 50 pixels. For mode 0 the white covers 0 to
    // 9, so (10, 0) and (0, 10) are the first skin-coloured pixels on their edges.
    return 10 * (mode + 1);
}

constexpr COLORREF kSkinColour = RGB(20, 40, 90);
constexpr COLORREF kNotchColour = RGB(255, 255, 255);

std::vector<std::byte> MakeSkin(int mode) {
    const SkinSize& size = kSkinSizes[mode];
    return skin_test::MakePacked(
        size.width, size.height, skin_test::PackedKind::kBottomUp24, [&](int x, int y) {
            return x < NotchOf(mode) && y < NotchOf(mode) ? kNotchColour : kSkinColour;
        });
}

// Hands out the test skins in place of the program's resources, keeping their bytes for as long
// as the skins draw from them, and notes what was asked for.
class SkinSource {
  public:
    explicit SkinSource(std::set<int> missing = {}) : missing_(std::move(missing)) {}

    SkinSet::PictureSource Get() {
        // The returned function holds `this`, so the SkinSource must stay alive for as long as the
        // function can be called.
        return [this](int resourceId) -> std::span<const std::byte> {
            // Noted before the lookup, so a missing skin counts as asked for too.
            asked.push_back(resourceId);
            for (int mode = 0; mode < 5; ++mode) {
                if (kSkinSizes[mode].resourceId == resourceId && missing_.count(resourceId) == 0) {
                    // The span points into the vector stored in the map. Adding other entries does
                    // not move that vector, but asking again for the same number replaces it, so a
                    // number may be asked for only once while its span is in use.
                    return packed_[resourceId] = MakeSkin(mode);
                }
            }
            return {};
        };
    }

    std::vector<int> asked;

  private:
    std::set<int> missing_;
    std::map<int, std::vector<std::byte>> packed_;
};

// The colour `skin` draws at (x, y).
COLORREF DrawnAt(const SkinPicture& skin, int x, int y) {
    SkinImage target;
    target.Create(skin.Width(), skin.Height());
    skin.DrawTo(target.Dc(), 0, 0);
    return GetPixel(target.Dc(), x, y);
}

// Checks that `region` is the shape of `mode`'s skin: everything but the notch.
void ExpectShapeOf(HRGN region, int mode) {
    const int notch = NotchOf(mode);
    const SkinSize& size = kSkinSizes[mode];
    EXPECT_FALSE(PtInRegion(region, 0, 0));
    EXPECT_FALSE(PtInRegion(region, notch - 1, notch - 1));
    EXPECT_TRUE(PtInRegion(region, notch, 0));
    EXPECT_TRUE(PtInRegion(region, 0, notch));
    // A region leaves out its right and bottom edges: for mode 1, (239, 341) is inside while (240,
    // 0) and (0, 342) are outside.
    EXPECT_TRUE(PtInRegion(region, size.width - 1, size.height - 1));
    EXPECT_FALSE(PtInRegion(region, size.width, 0));
    EXPECT_FALSE(PtInRegion(region, 0, size.height));
    RECT box{};
    // An L-shape needs more than one rectangle, so SIMPLEREGION here would mean that the notch was
    // not cut. The bounding box still reaches the full size, since the notch takes only a corner.
    EXPECT_EQ(GetRgnBox(region, &box), COMPLEXREGION);
    EXPECT_EQ(box.right, size.width);
    EXPECT_EQ(box.bottom, size.height);
}

// Neither zero nor equal, so a shape call that moves the window to the origin or swaps the
// coordinates shows up in ExpectSizeAndPlace.
constexpr int kLeft = 37;
constexpr int kTop = 53;

// A hidden borderless pop-up in the part of the gadget window.
class ShapedWindow {
  public:
    ShapedWindow() {
        // Registered once for the whole process: a second registration under the same name would
        // fail, and the tests make many windows.
        static const ATOM windowClass = [] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = DefWindowProcW;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = L"TicklarkSkinTest";
            return RegisterClassW(&wc);
        }();
        // Starts at 100 by 100, which is neither a skin's size nor 0 by 0, so the size a test
        // expects can only come from ApplyShape.
        hwnd_ =
            CreateWindowExW(WS_EX_TOOLWINDOW, MAKEINTATOM(windowClass), L"", WS_POPUP, kLeft, kTop,
                            100, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    ~ShapedWindow() {
        if (hwnd_ != nullptr) {
            DestroyWindow(hwnd_);
        }
    }
    ShapedWindow(const ShapedWindow&) = delete;
    ShapedWindow& operator=(const ShapedWindow&) = delete;

    HWND Handle() const { return hwnd_; }
    void Destroy() {
        DestroyWindow(hwnd_);
        hwnd_ = nullptr;
    }

    RECT Rect() const {
        RECT rect{};
        GetWindowRect(hwnd_, &rect);
        return rect;
    }

    // The window's region as a copy the caller deletes; null when it has none.
    HRGN Region() const {
        // GetWindowRgn copies into a region that already exists, so an empty one is made first.
        // For a window without a region it returns ERROR.
        HRGN copy = CreateRectRgn(0, 0, 0, 0);
        if (GetWindowRgn(hwnd_, copy) == ERROR) {
            DeleteObject(copy);
            return nullptr;
        }
        return copy;
    }

  private:
    HWND hwnd_ = nullptr;
};

void ExpectSizeAndPlace(const RECT& rect, int width, int height) {
    EXPECT_EQ(rect.left, kLeft);
    EXPECT_EQ(rect.top, kTop);
    EXPECT_EQ(rect.right - rect.left, width);
    EXPECT_EQ(rect.bottom - rect.top, height);
}

TEST(SkinSet, LoadAsksForTheFiveSkinsInViewOrderAndShapesEach) {
    SkinSource source;
    SkinSet skins;
    ASSERT_TRUE(skins.Load(source.Get()));
    EXPECT_EQ(source.asked, (std::vector<int>{129, 130, 156, 159, 200}));
    for (int mode = 0; mode < 5; ++mode) {
        SCOPED_TRACE(mode);
        const SkinPicture* skin = skins.Skin(static_cast<ViewMode>(mode));
        ASSERT_NE(skin, nullptr);
        // The notch is still drawn: only the region leaves it out, not the picture.
        EXPECT_EQ(DrawnAt(*skin, NotchOf(mode) - 1, NotchOf(mode) - 1), kNotchColour);
        EXPECT_EQ(DrawnAt(*skin, NotchOf(mode), 0), kSkinColour);
        EXPECT_EQ(skin->Width(), kSkinSizes[mode].width);
        EXPECT_EQ(skin->Height(), kSkinSizes[mode].height);
        ASSERT_NE(skin->Region(), nullptr);
        ExpectShapeOf(skin->Region(), mode);
    }
    // One past the last view and one before the first: a value out of range gives null, while a
    // view whose skin failed to load gives an empty picture.
    EXPECT_EQ(skins.Skin(static_cast<ViewMode>(5)), nullptr);
    EXPECT_EQ(skins.Skin(static_cast<ViewMode>(-1)), nullptr);
}

TEST(SkinSet, AMissingSkinStaysEmptyAndTheOthersLoad) {
    SkinSource source({156});
    SkinSet skins;
    EXPECT_FALSE(skins.Load(source.Get()));
    EXPECT_EQ(source.asked.size(), 5u);
    const SkinPicture* news = skins.Skin(ViewMode::News);
    ASSERT_NE(news, nullptr);
    EXPECT_EQ(news->Width(), 0);
    EXPECT_EQ(news->Height(), 0);
    EXPECT_EQ(news->Region(), nullptr);
    SkinImage target;
    ASSERT_TRUE(target.Create(4, 4));
    EXPECT_FALSE(news->DrawTo(target.Dc(), 0, 0));
    EXPECT_EQ(skins.Skin(ViewMode::Notices)->Height(), 534);
    EXPECT_NE(skins.Skin(ViewMode::Notices)->Region(), nullptr);
}

TEST(SkinSet, ApplyShapeInIndexOnlyMakesTheWindow240By342) {
    SkinSource source;
    SkinSet skins;
    ASSERT_TRUE(skins.Load(source.Get()));
    ShapedWindow window;
    ASSERT_NE(window.Handle(), nullptr);

    skins.ApplyShape(window.Handle(), ViewMode::IndexOnly);
    ExpectSizeAndPlace(window.Rect(), 240, 342);
    HRGN region = window.Region();
    ASSERT_NE(region, nullptr);
    ExpectShapeOf(region, 1);
    DeleteObject(region);
    EXPECT_FALSE(IsWindowVisible(window.Handle()));
}

TEST(SkinSet, EveryViewGivesItsSizeAndShapeAndTheSkinsKeepTheirRegions) {
    SkinSource source;
    SkinSet skins;
    ASSERT_TRUE(skins.Load(source.Get()));
    ShapedWindow window;
    // Forth and back, so each view also follows every other.
    for (int mode : {0, 1, 2, 3, 4, 3, 1, 4, 0, 2, 0}) {
        SCOPED_TRACE(mode);
        skins.ApplyShape(window.Handle(), static_cast<ViewMode>(mode));
        ExpectSizeAndPlace(window.Rect(), kSkinSizes[mode].width, kSkinSizes[mode].height);
        HRGN region = window.Region();
        ASSERT_NE(region, nullptr);
        ExpectShapeOf(region, mode);
        DeleteObject(region);
    }
    // The window owned copies: its end leaves the skins' own regions whole.
    window.Destroy();
    for (int mode = 0; mode < 5; ++mode) {
        const HRGN own = skins.Skin(static_cast<ViewMode>(mode))->Region();
        // GetObjectType gives 0 for a deleted handle, so a region lost with the window is reported
        // here before its shape is tested.
        ASSERT_EQ(GetObjectType(own), static_cast<DWORD>(OBJ_REGION)) << mode;
        ExpectShapeOf(own, mode);
    }
}

TEST(SkinSet, AModeWithoutASkinGivesSizeZeroAndNoRegion) {
    SkinSource source({200});
    SkinSet skins;
    skins.Load(source.Get());
    // Three values that name no view and one valid view whose skin is missing must end the same
    // way.
    const ViewMode modes[] = {static_cast<ViewMode>(5), static_cast<ViewMode>(-1),
                              static_cast<ViewMode>(99), ViewMode::Signals};
    for (ViewMode mode : modes) {
        SCOPED_TRACE(static_cast<int>(mode));
        ShapedWindow window;
        // Shaped first, so that the zero size and the missing region must come from the next call.
        skins.ApplyShape(window.Handle(), ViewMode::IndexOnly);
        skins.ApplyShape(window.Handle(), mode);
        ExpectSizeAndPlace(window.Rect(), 0, 0);
        EXPECT_EQ(window.Region(), nullptr);

        // And back to a view with a skin.
        skins.ApplyShape(window.Handle(), ViewMode::Calendar);
        ExpectSizeAndPlace(window.Rect(), 240, 534);
        HRGN region = window.Region();
        ASSERT_NE(region, nullptr);
        ExpectShapeOf(region, 0);
        DeleteObject(region);
    }
}

TEST(SkinSet, AnUnloadedSetShapesNothing) {
    SkinSet skins;
    ShapedWindow window;
    skins.ApplyShape(window.Handle(), ViewMode::Calendar);
    ExpectSizeAndPlace(window.Rect(), 0, 0);
    EXPECT_EQ(window.Region(), nullptr);
}

TEST(SkinSet, LoadingFromAModuleWithoutSkinsLeavesThemEmpty) {
    SkinSet skins;
    EXPECT_FALSE(skins.Load(GetModuleHandleW(L"kernel32.dll")));
    for (int mode = 0; mode < 5; ++mode) {
        EXPECT_EQ(skins.Skin(static_cast<ViewMode>(mode))->Width(), 0) << mode;
        EXPECT_EQ(skins.Skin(static_cast<ViewMode>(mode))->Region(), nullptr) << mode;
    }
}

TEST(SkinSet, TheProgramsSkinsLoadAtTheirSizesAndFitTheBackBuffer) {
    SkinSet skins;
    ASSERT_TRUE(skins.Load());
    for (int mode = 0; mode < 5; ++mode) {
        const SkinPicture* skin = skins.Skin(static_cast<ViewMode>(mode));
        EXPECT_EQ(skin->Width(), kSkinSizes[mode].width) << mode;
        EXPECT_EQ(skin->Height(), kSkinSizes[mode].height) << mode;
        EXPECT_NE(skin->Region(), nullptr) << mode;
        // The window takes the skin's size and shows what the back buffer holds.
        EXPECT_LE(skin->Width(), BackBuffer::kWidth) << mode;
        // The tallest skin, at 535, sets the least height the back buffer may have.
        EXPECT_LE(skin->Height(), BackBuffer::kHeight) << mode;
    }
}

}  // namespace
