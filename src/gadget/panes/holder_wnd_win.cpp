/*
 * Places a pane in the gadget, shows and hides it with its attached windows, and converts between
 * pane, client and screen coordinates.
 */
#include "gadget/panes/holder_wnd_win.h"

#include "gadget/panes/gadget_drawing_win.h"

void XHolderWnd::Setup(HWND gadget, int x, int y, int width, int height, bool visible) {
    gadget_ = gadget;
    width_ = width;
    height_ = height;
    // Comes after the window and size are stored, because it builds the pane rectangle from them
    // and calls Layout. On a first setup Layout still sees the pane hidden.
    MoveTo(x, y);
    if (visible) {
        Show();
    }
}

void XHolderWnd::MoveTo(int x, int y) {
    x_ = x;
    y_ = y;
    paneRect_ = RectOf(x_, y_, width_, height_);
    Layout();
}

void XHolderWnd::Show() {
    // Set first, so OnVisibilityChanged sees the new state.
    visible_ = true;
    for (HWND window : attached_) {
        ShowWindow(window, SW_SHOW);
    }
    OnVisibilityChanged();
}

void XHolderWnd::Hide() {
    visible_ = false;
    for (HWND window : attached_) {
        ShowWindow(window, SW_HIDE);
    }
    OnVisibilityChanged();
}

RECT XHolderWnd::PaneArea(int dx, int dy, int width, int height) const {
    return RectOf(x_ + dx, y_ + dy, width, height);
}

bool XHolderWnd::HitRect(POINT screen, const RECT& client) const {
    POINT corners[2] = {{client.left, client.top}, {client.right, client.bottom}};
    MapWindowPoints(gadget_, nullptr, corners, 2);
    const RECT onScreen = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    // PtInRect leaves out the right and bottom edges.
    return PtInRect(&onScreen, screen) != FALSE;
}

POINT XHolderWnd::PanePoint(POINT screen) const {
    POINT client = screen;
    ScreenToClient(gadget_, &client);
    return {client.x - x_, client.y - y_};
}
