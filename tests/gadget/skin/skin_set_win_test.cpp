/*
 * Checks that a SkinSet loads five skins by resource number, hands them out by face, and gives a
 * window the size and region of a face's skin. SkinSource supplies made-up skins whose notch
 * differs per face, so ExpectShapeOf can tell from a region alone which skin it came from.
 * ShapedWindow is the hidden window that ApplyShape works on; its size, place and region are read
 * back from Windows. Region copies taken from the window are deleted by the test, while those of
 * the skins stay with the skins. The last test loads the program's own skins and compares them
 * with the same size table.
 */
#include "gadget/skin/skin_set_win.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "gadget/skin/skin_bitmaps_win.h"
#include "gadget/skin/skin_image_win.h"

namespace {

struct SkinSize {
    int resourceId;
    int width;
    int height;
};

// The skins' real sizes, by face.
constexpr SkinSize kSkinSizes[] = {
    {129, 240, 534}, {130, 240, 342}, {156, 240, 534}, {159, 240, 534}, {200, 240, 535},
};

// Each face's skin is dark with a white notch in its top-left corner, a different size per face
// so that a shape shows which skin made it.
int NotchOf(int face) {
    // Sides of 10, 20, 30, 40 and 50 pixels for faces 0 to 4, all well within the smallest skin.
    return 10 * (face + 1);
}

constexpr COLORREF kSkinColour = RGB(20, 40, 90);
// White serves as the key here: the notch is what the skins' regions leave out.
constexpr COLORREF kNotchColour = RGB(255, 255, 255);

std::vector<std::byte> MakeSkin(int face) {
    const SkinSize& size = kSkinSizes[face];
    return skin_test::MakePacked(
        size.width, size.height, skin_test::PackedKind::kBottomUp24, [&](int x, int y) {
            return x < NotchOf(face) && y < NotchOf(face) ? kNotchColour : kSkinColour;
        });
}

// Hands out the test skins in place of the program's resources, keeping their bytes for as long
// as the skins draw from them, and notes what was asked for.
class SkinSource {
  public:
    explicit SkinSource(std::set<int> missing = {}) : missing_(std::move(missing)) {}

    // The returned function holds a pointer to this object, so the source must outlive each use of
    // it.
    SkinSet::PictureSource Get() {
        return [this](int resourceId) -> std::span<const std::byte> {
            // Noted before the lookup, so that requests for missing skins are counted too.
            asked.push_back(resourceId);
            for (int face = 0; face < 5; ++face) {
                if (kSkinSizes[face].resourceId == resourceId && missing_.count(resourceId) == 0) {
                    // The span must refer to the vector stored in the map, not to MakeSkin's
                    // temporary. Map entries do not move when others are added, so spans handed
                    // out earlier stay valid; asking for the same number again replaces its bytes.
                    return packed_[resourceId] = MakeSkin(face);
                }
            }
            // An empty span stands for a resource that is not there.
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

// Checks that `region` is the shape of `face`'s skin: everything but the notch.
void ExpectShapeOf(HRGN region, int face) {
    // For face 0 the notch is 10 wide: (9, 9) is its last pixel, while (10, 0) and (0, 10) are the
    // first ones beside and below it. A notch of another face's size fails at one of these points.
    const int notch = NotchOf(face);
    const SkinSize& size = kSkinSizes[face];
    EXPECT_FALSE(PtInRegion(region, 0, 0));
    EXPECT_FALSE(PtInRegion(region, notch - 1, notch - 1));
    EXPECT_TRUE(PtInRegion(region, notch, 0));
    EXPECT_TRUE(PtInRegion(region, 0, notch));
    EXPECT_TRUE(PtInRegion(region, size.width - 1, size.height - 1));
    // Regions leave out their right and bottom edges, so the last pixel is in and the one after it
    // is out.
    EXPECT_FALSE(PtInRegion(region, size.width, 0));
    EXPECT_FALSE(PtInRegion(region, 0, size.height));
    RECT box{};
    // A rectangle with a corner cut out needs more than one rectangle, hence a complex region; a
    // simple one would mean the notch was lost.
    EXPECT_EQ(GetRgnBox(region, &box), COMPLEXREGION);
    EXPECT_EQ(box.right, size.width);
    EXPECT_EQ(box.bottom, size.height);
}

// Any place other than the origin will do: it shows that shaping changes the size and leaves the
// window where it was.
constexpr int kLeft = 37;
constexpr int kTop = 53;

// A hidden borderless pop-up in the part of the gadget window.
class ShapedWindow {
  public:
    ShapedWindow() {
        // A class name can be registered only once per process, so the first window does it and
        // later ones reuse the atom.
        static const ATOM windowClass = [] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = DefWindowProcW;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = L"TicklarkSkinTest";
            return RegisterClassW(&wc);
        }();
        hwnd_ =
            CreateWindowExW(WS_EX_TOOLWINDOW, MAKEINTATOM(windowClass), L"", WS_POPUP, kLeft, kTop,
                            100, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    ~ShapedWindow() {
        if (hwnd_ != nullptr) {
            DestroyWindow(hwnd_);
        }
    }
    // A copy would destroy the same window a second time.
    ShapedWindow(const ShapedWindow&) = delete;
    ShapedWindow& operator=(const ShapedWindow&) = delete;

    HWND Handle() const { return hwnd_; }
    void Destroy() {
        DestroyWindow(hwnd_);
        // Keeps the destructor from destroying the window again.
        hwnd_ = nullptr;
    }

    RECT Rect() const {
        RECT rect{};
        GetWindowRect(hwnd_, &rect);
        return rect;
    }

    // The window's region as a copy the caller deletes; null when it has none.
    HRGN Region() const {
        // GetWindowRgn copies into a region that must already exist; it returns ERROR when the
        // window has none, and the unused copy is then deleted.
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

TEST(SkinSet, LoadAsksForTheFiveSkinsInFaceOrderAndShapesEach) {
    // Declared before the set so that it is destroyed after it: the skins draw from bytes the
    // source keeps.
    SkinSource source;
    SkinSet skins;
    ASSERT_TRUE(skins.Load(source.Get()));
    EXPECT_EQ(source.asked, (std::vector<int>{129, 130, 156, 159, 200}));
    for (int face = 0; face < 5; ++face) {
        SCOPED_TRACE(face);
        const SkinPicture* skin = skins.Skin(static_cast<SkinFace>(face));
        ASSERT_NE(skin, nullptr);
        // The notch's last pixel and the first one to its right, drawn from the bitmap, must agree
        // with the region checked below.
        EXPECT_EQ(DrawnAt(*skin, NotchOf(face) - 1, NotchOf(face) - 1), kNotchColour);
        EXPECT_EQ(DrawnAt(*skin, NotchOf(face), 0), kSkinColour);
        EXPECT_EQ(skin->Width(), kSkinSizes[face].width);
        EXPECT_EQ(skin->Height(), kSkinSizes[face].height);
        ASSERT_NE(skin->Region(), nullptr);
        ExpectShapeOf(skin->Region(), face);
    }
    // One past either end of the range gives null, unlike a face whose skin failed to load, which
    // gives an empty picture.
    EXPECT_EQ(skins.Skin(static_cast<SkinFace>(5)), nullptr);
    EXPECT_EQ(skins.Skin(static_cast<SkinFace>(-1)), nullptr);
}

TEST(SkinSet, AMissingSkinStaysEmptyAndTheOthersLoad) {
    // 156 is third in the load order, so skins before and after the gap are both involved.
    SkinSource source({156});
    SkinSet skins;
    EXPECT_FALSE(skins.Load(source.Get()));
    // One failure makes Load return false but does not stop it from asking for the rest.
    EXPECT_EQ(source.asked.size(), 5u);
    const SkinPicture* news = skins.Skin(SkinFace::News);
    ASSERT_NE(news, nullptr);
    EXPECT_EQ(news->Width(), 0);
    EXPECT_EQ(news->Height(), 0);
    EXPECT_EQ(news->Region(), nullptr);
    SkinImage target;
    ASSERT_TRUE(target.Create(4, 4));
    EXPECT_FALSE(news->DrawTo(target.Dc(), 0, 0));
    EXPECT_EQ(skins.Skin(SkinFace::Notices)->Height(), 534);
    EXPECT_NE(skins.Skin(SkinFace::Notices)->Region(), nullptr);
}

TEST(SkinSet, TheListOnlyFaceMakesTheWindow240By342) {
    SkinSource source;
    SkinSet skins;
    ASSERT_TRUE(skins.Load(source.Get()));
    ShapedWindow window;
    ASSERT_NE(window.Handle(), nullptr);

    skins.ApplyShape(window.Handle(), SkinFace::ListOnly);
    ExpectSizeAndPlace(window.Rect(), 240, 342);
    // A copy owned by the test, so it is deleted once checked.
    HRGN region = window.Region();
    ASSERT_NE(region, nullptr);
    ExpectShapeOf(region, 1);
    DeleteObject(region);
    EXPECT_FALSE(IsWindowVisible(window.Handle()));
}

TEST(SkinSet, EveryFaceGivesItsSizeAndShapeAndTheSkinsKeepTheirRegions) {
    SkinSource source;
    SkinSet skins;
    ASSERT_TRUE(skins.Load(source.Get()));
    ShapedWindow window;
    // Forth and back, so each view also follows every other.
    for (int face : {0, 1, 2, 3, 4, 3, 1, 4, 0, 2, 0}) {
        SCOPED_TRACE(face);
        skins.ApplyShape(window.Handle(), static_cast<SkinFace>(face));
        ExpectSizeAndPlace(window.Rect(), kSkinSizes[face].width, kSkinSizes[face].height);
        HRGN region = window.Region();
        ASSERT_NE(region, nullptr);
        ExpectShapeOf(region, face);
        DeleteObject(region);
    }
    // The window owned copies: its end leaves the skins' own regions whole.
    window.Destroy();
    for (int face = 0; face < 5; ++face) {
        // SetWindowRgn hands a region over to the system. Had a skin's own been passed, it would
        // be gone by now, and GetObjectType would give 0.
        const HRGN own = skins.Skin(static_cast<SkinFace>(face))->Region();
        ASSERT_EQ(GetObjectType(own), static_cast<DWORD>(OBJ_REGION)) << face;
        ExpectShapeOf(own, face);
    }
}

TEST(SkinSet, AFaceWithoutASkinGivesSizeZeroAndNoRegion) {
    // Without 200, Signals is a valid face with an empty picture; the other three values below are
    // no faces at all. All four must have the same effect on the window.
    SkinSource source({200});
    SkinSet skins;
    skins.Load(source.Get());
    const SkinFace faces[] = {static_cast<SkinFace>(5), static_cast<SkinFace>(-1),
                              static_cast<SkinFace>(99), SkinFace::Signals};
    for (SkinFace face : faces) {
        SCOPED_TRACE(static_cast<int>(face));
        ShapedWindow window;
        // Gives the window a region first, so that the next call has to take one away and not
        // merely set none.
        skins.ApplyShape(window.Handle(), SkinFace::ListOnly);
        skins.ApplyShape(window.Handle(), face);
        ExpectSizeAndPlace(window.Rect(), 0, 0);
        // No region at all, which is not the same as an empty one: GetWindowRgn reports an error
        // here.
        EXPECT_EQ(window.Region(), nullptr);

        // And back to a view with a skin.
        skins.ApplyShape(window.Handle(), SkinFace::Calendar);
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
    // The window goes from 100 by 100 to nothing, so an empty set still changes it.
    skins.ApplyShape(window.Handle(), SkinFace::Calendar);
    ExpectSizeAndPlace(window.Rect(), 0, 0);
    EXPECT_EQ(window.Region(), nullptr);
}

TEST(SkinSet, LoadingFromAModuleWithoutSkinsLeavesThemEmpty) {
    SkinSet skins;
    // kernel32 is loaded in every Windows process, so its handle is at hand without loading or
    // freeing a module.
    EXPECT_FALSE(skins.Load(GetModuleHandleW(L"kernel32.dll")));
    for (int face = 0; face < 5; ++face) {
        // The pointer can be used unchecked because a face within the range has a picture even
        // when loading failed.
        EXPECT_EQ(skins.Skin(static_cast<SkinFace>(face))->Width(), 0) << face;
        EXPECT_EQ(skins.Skin(static_cast<SkinFace>(face))->Region(), nullptr) << face;
    }
}

TEST(SkinSet, TheProgramsSkinsLoadAtTheirSizesAndFitTheBackBuffer) {
    SkinSet skins;
    // Without an argument the real skins are loaded, so kSkinSizes is checked here against them
    // and not against pictures made from it.
    ASSERT_TRUE(skins.Load());
    for (int face = 0; face < 5; ++face) {
        const SkinPicture* skin = skins.Skin(static_cast<SkinFace>(face));
        EXPECT_EQ(skin->Width(), kSkinSizes[face].width) << face;
        EXPECT_EQ(skin->Height(), kSkinSizes[face].height) << face;
        EXPECT_NE(skin->Region(), nullptr) << face;
        // The window takes the skin's size and shows what the back buffer holds.
        EXPECT_LE(skin->Width(), BackBuffer::kWidth) << face;
        EXPECT_LE(skin->Height(), BackBuffer::kHeight) << face;
    }
}

}  // namespace
