/*
 * Turns mouse messages into the state of a button that paints one frame of its bitmap. Each mouse
 * message updates state_, then SyncCapture brings the mouse capture in line with it and repaints.
 * A click reported by LeftUp first selects the button within its group, if it has one, and then
 * calls the handler.
 */
#include "gadget/button_wnd_win.h"

#include <windowsx.h>

namespace {
constexpr wchar_t kButtonClass[] = L"TicklarkButton";
constexpr wchar_t kButtonText[] = L"exbutton";
}  // namespace

bool CButtonWnd::Create(HWND parent, int id, int x, int y, const Look& look, ClickHandler onClick) {
    id_ = id;
    look_ = look;
    // At least one frame, because Create and Paint divide the bitmap's height by this number.
    look_.frames = look.frames < 1 ? 1 : look.frames;
    onClick_ = std::move(onClick);
    selected_ = false;
    image_.Load(id);
    if (!CreateChild(kButtonClass, parent, id, kButtonText, x, y, image_.Width(),
                     image_.Height() / look_.frames, WS_VISIBLE)) {
        return false;
    }
    if (look_.group != nullptr) {
        // The group holds plain pointers, so a button must stay alive as long as its group is
        // used.
        look_.group->insert(this);
    }
    return true;
}

void CButtonWnd::SetSelected(bool on) {
    if (look_.group == nullptr) {
        return;
    }
    // This button is cleared along with the others, so SetSelected(false) leaves the whole group
    // unselected.
    for (CButtonWnd* member : *look_.group) {
        member->selected_ = false;
        InvalidateRect(member->Handle(), nullptr, FALSE);
    }
    selected_ = on;
    InvalidateRect(Handle(), nullptr, FALSE);
}

bool CButtonWnd::Inside(LPARAM point) const {
    RECT client;
    GetClientRect(Handle(), &client);
    // The macros read signed coordinates, which go negative when a captured mouse is left of or
    // above the button.
    const POINT at = {GET_X_LPARAM(point), GET_Y_LPARAM(point)};
    return PtInRect(&client, at) != FALSE;
}

void CButtonWnd::SyncCapture() {
    const bool captured = GetCapture() == Handle();
    if (state_.WantsCapture() && !captured) {
        SetCapture(Handle());
    } else if (!state_.WantsCapture() && captured) {
        // Releasing sends WM_CAPTURECHANGED to this window at once. WantsCapture is already false
        // by then, so that handler leaves the state alone.
        ReleaseCapture();
    }
    InvalidateRect(Handle(), nullptr, FALSE);
}

void CButtonWnd::Paint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(Handle(), &paint);
    const int frameHeight = image_.Height() / look_.frames;
    // The frame number picks the source row: frame 2 of pictures 25 pixels high starts at row 50.
    image_.DrawTo(dc, 0, 0, 0, state_.Frame(look_.frames, selected_) * frameHeight, 0, frameHeight);
    EndPaint(Handle(), &paint);
}

LRESULT CButtonWnd::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            Paint();
            return 0;
        case WM_ERASEBKGND:
            return TRUE;  // the frame covers the whole button
        case WM_SETCURSOR:
            if (look_.handCursor != nullptr) {
                SetCursor(look_.handCursor);
                return TRUE;
            }
            break;
        case WM_MOUSEMOVE:
            state_.MouseMove(Inside(lParam));
            SyncCapture();
            return 0;
        case WM_LBUTTONDOWN:
            state_.LeftDown(Inside(lParam));
            SyncCapture();
            return 0;
        case WM_LBUTTONUP: {
            const bool clicked = state_.LeftUp(Inside(lParam));
            SyncCapture();
            if (clicked) {
                SetSelected(true);
                onClick_(id_);
            }
            return 0;
        }
        case WM_SHOWWINDOW:
            if (wParam == FALSE) {
                state_ = PushButtonState();  // a hidden button lets go of the mouse
                SyncCapture();
            }
            break;
        case WM_CAPTURECHANGED:
            // lParam is the window gaining the capture; a loss this button asked for itself must
            // not reset its state.
            if (reinterpret_cast<HWND>(lParam) != Handle() && state_.WantsCapture()) {
                state_ = PushButtonState();  // another window took the mouse
                InvalidateRect(Handle(), nullptr, FALSE);
            }
            return 0;
        default:
            break;
    }
    return ui::Window::HandleMessage(message, wParam, lParam);
}
