#include "gadget/skin/skin_set_win.h"

#include "gadget/skin/skin_packed.h"

namespace {

// A bitmap resource's bytes, which stay mapped with the module; empty when it has none.
std::span<const std::byte> BitmapResource(HINSTANCE module, int resourceId) {
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(resourceId), RT_BITMAP);
    HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr) {
        return {};
    }
    return {static_cast<const std::byte*>(bytes), SizeofResource(module, found)};
}

}  // namespace

bool SkinSet::Load() {
    return Load(GetModuleHandleW(nullptr));
}

bool SkinSet::Load(HINSTANCE module) {
    return Load([module](int resourceId) { return BitmapResource(module, resourceId); });
}

bool SkinSet::Load(const PictureSource& source) {
    bool all = true;
    for (size_t i = 0; i < skins_.size(); ++i) {
        skins_[i].Release();
        assigned_[i] = false;
        sources_[i] = source(kSkinResourceIds[i]);
        // The header alone: the pixels are read when the view is first shown.
        all = ReadPackedBitmap(sources_[i]).has_value() && all;
    }
    return all;
}

const SkinPicture* SkinSet::Skin(SkinFace face) const {
    const int index = static_cast<int>(face);
    if (index < 0 || index >= static_cast<int>(skins_.size())) {
        return nullptr;
    }
    const auto at = static_cast<size_t>(index);
    if (!assigned_[at]) {
        assigned_[at] = true;
        skins_[at].Assign(sources_[at], kSkinKeyColour);
    }
    return &skins_[at];
}

void SkinSet::ApplyShape(HWND window, SkinFace face) const {
    SetWindowRgn(window, nullptr, FALSE);

    const SkinPicture* skin = Skin(face);
    const int width = skin != nullptr ? skin->Width() : 0;
    const int height = skin != nullptr ? skin->Height() : 0;

    // The window owns and deletes the region it is given, so it gets a copy of the skin's, made
    // afresh each time: the skin keeps its own for the next switch.
    HRGN shape = nullptr;
    if (skin != nullptr && skin->Region() != nullptr) {
        shape = CreateRectRgn(0, 0, 1, 1);
        if (shape != nullptr && CombineRgn(shape, skin->Region(), nullptr, RGN_COPY) == ERROR) {
            DeleteObject(shape);
            shape = nullptr;
        }
    }

    SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    if (shape != nullptr && SetWindowRgn(window, shape, TRUE) == 0) {
        DeleteObject(shape);
    }
}
