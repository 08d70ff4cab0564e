/*
 * Sends mouse messages to a window and waits until each is handled before going on; Click moves,
 * presses and releases at one point.
 */
#include "win/gadget_driver.h"

bool Shown(HWND gadget, int id) {
    return IsWindowVisible(GetDlgItem(gadget, id)) != FALSE;
}

void SendMouse(HWND window, UINT message, int x, int y) {
    SendMessageW(window, message, message == WM_MOUSEMOVE ? 0 : MK_LBUTTON,
                 MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
}

void Click(HWND window, int x, int y) {
    SendMouse(window, WM_MOUSEMOVE, x, y);
    SendMouse(window, WM_LBUTTONDOWN, x, y);
    SendMouse(window, WM_LBUTTONUP, x, y);
}
