// Our own child windows (the skinned buttons): a window class registered once per kind, whose
// procedure finds the object given at creation and hands every message to HandleMessage.
#pragma once

#include <windows.h>

namespace ui {

class Window {
  public:
    Window() = default;
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    HWND Handle() const { return hwnd_; }

  protected:
    // Creates the window with the class `className` (registered on first use, with the arrow
    // cursor and no background brush). False when it could not be made.
    bool CreateChild(const wchar_t* className, HWND parent, int id, const wchar_t* text, int x,
                     int y, int width, int height, DWORD style);
    // A borderless top-level window of `className` (registered as above) owned by `owner`, so it
    // stays above it and has no taskbar button; hidden until shown.
    bool CreatePopup(const wchar_t* className, HWND owner, const wchar_t* text, const RECT& place,
                     DWORD extendedStyle);

    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  private:
    static bool RegisterOnce(const wchar_t* className);
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND hwnd_ = nullptr;
};

// A control of a dialog whose messages pass through HandleMessage first (subclassing).
class Subclass {
  public:
    Subclass() = default;
    virtual ~Subclass();
    Subclass(const Subclass&) = delete;
    Subclass& operator=(const Subclass&) = delete;

    bool Attach(HWND control);
    HWND Handle() const { return hwnd_; }

  protected:
    // Pass what is not handled here on to DefaultHandling.
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
        return DefaultHandling(message, wParam, lParam);
    }
    LRESULT DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam) const;

  private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR id, DWORD_PTR self);
    void Detach();

    HWND hwnd_ = nullptr;
};

}  // namespace ui
