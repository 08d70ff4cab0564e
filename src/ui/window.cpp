/*
 * Connects window messages to C++ objects in two ways. Window creates a window of its own and
 * keeps the object's address in the window's user data from WM_NCCREATE on. Subclass puts itself
 * before an existing control's procedure and receives its address with every message. Both clear
 * hwnd_ at WM_NCDESTROY, so their destructors touch only a window that still exists.
 */
#include "ui/window.h"

#include <commctrl.h>

namespace ui {

Window::~Window() {
    if (hwnd_ != nullptr) {
        // The derived part of the object is already gone here. Without the address, the messages
        // DestroyWindow sends go to DefWindowProcW instead of HandleMessage.
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
}

bool Window::RegisterOnce(const wchar_t* className) {
    HINSTANCE module = GetModuleHandleW(nullptr);
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    // Registering a name twice fails, so a class left by an earlier window is reused. All classes
    // share Procedure; what a window does depends on its object.
    if (GetClassInfoExW(module, className, &existing)) {
        return true;
    }
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &Window::Procedure;
    windowClass.hInstance = module;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = className;
    return RegisterClassExW(&windowClass) != 0;
}

bool Window::CreateChild(const wchar_t* className, HWND parent, int id, const wchar_t* text, int x,
                         int y, int width, int height, DWORD style) {
    if (!RegisterOnce(className)) {
        return false;
    }
    // For a child window the menu argument carries the control id. `this` comes back in
    // WM_NCCREATE as lpCreateParams.
    hwnd_ = CreateWindowExW(0, className, text, WS_CHILD | style, x, y, width, height, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                            GetModuleHandleW(nullptr), this);
    return hwnd_ != nullptr;
}

bool Window::CreatePopup(const wchar_t* className, HWND owner, const wchar_t* text,
                         const RECT& place, DWORD extendedStyle) {
    if (!RegisterOnce(className)) {
        return false;
    }
    // The rectangle's edges become a size: left 100 and right 300 give a width of 200.
    hwnd_ = CreateWindowExW(extendedStyle, className, text, WS_POPUP, place.left, place.top,
                            place.right - place.left, place.bottom - place.top, owner, nullptr,
                            GetModuleHandleW(nullptr), this);
    return hwnd_ != nullptr;
}

LRESULT Window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK Window::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* created = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* self = static_cast<Window*>(created->lpCreateParams);
        // Set now because HandleMessage needs the handle for messages that arrive before
        // CreateWindowExW returns.
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // A top-level window gets WM_GETMINMAXINFO before WM_NCCREATE, and ~Window clears the address
    // before destroying.
    if (self == nullptr) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    const LRESULT result = self->HandleMessage(message, wParam, lParam);
    // The object is still written to after its handler, so HandleMessage must not delete it on
    // this message.
    if (message == WM_NCDESTROY) {
        self->hwnd_ = nullptr;
    }
    return result;
}

Subclass::~Subclass() {
    Detach();
}

// Leaves the former control first, so after a failure the object is attached to none. Procedure
// and id 0 together identify the subclass: a second Subclass object on the same control would take
// the first one's place.
bool Subclass::Attach(HWND control) {
    Detach();
    if (control == nullptr ||
        !SetWindowSubclass(control, &Subclass::Procedure, 0, reinterpret_cast<DWORD_PTR>(this))) {
        return false;
    }
    hwnd_ = control;
    return true;
}

void Subclass::Detach() {
    if (hwnd_ != nullptr) {
        RemoveWindowSubclass(hwnd_, &Subclass::Procedure, 0);
        hwnd_ = nullptr;
    }
}

LRESULT Subclass::DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam) const {
    return DefSubclassProc(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK Subclass::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR, DWORD_PTR self) {
    auto* subclass = reinterpret_cast<Subclass*>(self);
    // The subclass has to be removed before the control is gone. This message goes straight to the
    // default handling, so HandleMessage never sees it.
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(hwnd, &Subclass::Procedure, 0);
        subclass->hwnd_ = nullptr;
        return DefSubclassProc(hwnd, message, wParam, lParam);
    }
    return subclass->HandleMessage(message, wParam, lParam);
}

}  // namespace ui
