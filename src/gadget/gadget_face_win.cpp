/*
 * Chooses the skin for a view and composes the gadget's picture from back to front. Visible panes
 * are drawn in the order of the span, so a later one covers an earlier one where they overlap.
 */
#include "gadget/gadget_face_win.h"

SkinFace SkinFaceOf(ViewMode view) {
    switch (view) {
        case ViewMode::Calendar:
            break;
        case ViewMode::IndexOnly:
            return SkinFace::ListOnly;
        case ViewMode::News:
            return SkinFace::News;
        case ViewMode::Notices:
            return SkinFace::Notices;
        case ViewMode::Signals:
            return SkinFace::Signals;
    }
    return SkinFace::Calendar;
}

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
