// The picture of the gadget: the view's skin with the visible panes drawn over it, composed in
// the back buffer and copied to the target in one go so that the skinned window never flickers.
#pragma once

#include <windows.h>

#include <span>

#include "gadget/panes/holder_wnd_win.h"
#include "gadget/skin/skin_image_win.h"
#include "gadget/skin/skin_picture_win.h"
#include "gadget/skin/skin_set_win.h"
#include "model/view_mode.h"

// The skin `view` is drawn on.
SkinFace SkinFaceOf(ViewMode view);

void PaintFace(HDC target, BackBuffer& backBuffer, const SkinPicture* skin,
               std::span<XHolderWnd* const> panes);
