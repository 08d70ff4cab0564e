/*
 * The Load overloads lead to the one that takes bitmaps from a callable, attaches each to its skin
 * and makes its region; ApplyShape then sizes a window to a skin and gives it a copy of that
 * region. Skins and resource ids share one index, the numeric value of the view mode.
 */
#include "gadget/skin_set_win.h"

bool SkinSet::Load() {
    return Load(GetModuleHandleW(nullptr));
}

bool SkinSet::Load(HINSTANCE module) {
    return Load([module](int resourceId) {
        return static_cast<HBITMAP>(
            LoadImageW(module, MAKEINTRESOURCEW(resourceId), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
    });
}

bool SkinSet::Load(const BitmapSource& source) {
    bool all = true;
    for (size_t i = 0; i < skins_.size(); ++i) {
        SkinImage& skin = skins_[i];
        // `all` stands last so that one failed skin does not keep the later ones from loading.
        all = skin.Attach(source(kSkinResourceIds[i])) && skin.MakeRegion(kSkinKeyColour) && all;
    }
    return all;
}

const SkinImage* SkinSet::Skin(ViewMode mode) const {
    const int index = static_cast<int>(mode);
    if (index < 0 || index >= static_cast<int>(skins_.size())) {
        return nullptr;
    }
    return &skins_[static_cast<size_t>(index)];
}

void SkinSet::ApplyShape(HWND window, ViewMode mode) const {
    // Takes the old shape off before the resize, so that the new size is not clipped to the
    // previous skin's outline.
    SetWindowRgn(window, nullptr, FALSE);

    const SkinImage* skin = Skin(mode);
    const int width = skin != nullptr ? skin->Width() : 0;
    const int height = skin != nullptr ? skin->Height() : 0;

    // The window owns and deletes the region it is given, so it gets a copy of the skin's, made
    // afresh each time: the skin keeps its own for the next switch.
    HRGN shape = nullptr;
    if (skin != nullptr && skin->Region() != nullptr) {
        // CombineRgn needs an existing region as its destination; the copy replaces this
        // rectangle.
        shape = CreateRectRgn(0, 0, 1, 1);
        if (shape != nullptr && CombineRgn(shape, skin->Region(), nullptr, RGN_COPY) == ERROR) {
            DeleteObject(shape);
            shape = nullptr;
        }
    }

    SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    // Only a successful call passes ownership to the window; after a failure the copy is still
    // ours to delete.
    if (shape != nullptr && SetWindowRgn(window, shape, TRUE) == 0) {
        DeleteObject(shape);
    }
}
