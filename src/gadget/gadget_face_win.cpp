#include "gadget/gadget_face_win.h"

void PaintFace(HDC target, BackBuffer& backBuffer, const SkinPicture* skin,
               std::span<XHolderWnd* const> panes) {
    if (skin != nullptr) {
        skin->DrawTo(backBuffer.Dc(), 0, 0);
    }
    for (XHolderWnd* pane : panes) {
        if (pane->IsVisible()) {
            pane->Draw(backBuffer.Dc());
        }
    }
    backBuffer.DrawTo(target, 0, 0);
}
