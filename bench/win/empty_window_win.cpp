// The baseline of the start-up benchmark: a Win32 program that only opens a window of the
// gadget's size and paints it. It ends on WM_COMMAND IDCANCEL, as the gadget does.
#include <windows.h>

#include "bench/win/empty_window.h"

namespace {

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        // BeginPaint erases with the class brush and validates the update region. Without it
        // WM_PAINT would keep coming and the benchmark's wait on GetUpdateRect would run into its
        // deadline.
        case WM_PAINT: {
            PAINTSTRUCT paint;
            BeginPaint(window, &paint);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == IDCANCEL) {
                // Destroying the window sends WM_DESTROY, whose quit message ends the loop in
                // wWinMain with exit code 0, which the benchmark takes as a clean end.
                DestroyWindow(window);
            }
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A system colour index used as a class brush must be passed plus 1.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = kEmptyWindowClass;
    RegisterClassExW(&windowClass);
    HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, kEmptyWindowClass, kEmptyWindowTitle,
                                  WS_POPUP | WS_VISIBLE, 100, 100, 300, 600, nullptr, nullptr,
                                  instance, nullptr);
    // A failed class registration also ends up here, since the window cannot be created without
    // its class.
    if (window == nullptr) {
        return 1;
    }
    UpdateWindow(window);
    MSG message;
    // GetMessageW returns 0 for WM_QUIT and -1 on an error, so both end the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
