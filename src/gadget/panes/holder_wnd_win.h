// The base of the gadget's panes. A pane is not a window: the gadget paints it into its back
// buffer and hands it the mouse (positions in screen coordinates). Child windows attached to a
// pane are shown and hidden with it.
#pragma once

#include <windows.h>

#include <vector>

// XHolderWnd: a pane of the gadget (calendar, indicator, news, notices, signals).
class XHolderWnd {
  public:
    virtual ~XHolderWnd() = default;

    // Geometry in the gadget's client coordinates; `gadget` converts them to the screen.
    void Setup(HWND gadget, int x, int y, int width, int height, bool visible);
    // Moves the pane and lays it out again.
    void MoveTo(int x, int y);
    void Show();
    void Hide();
    void Attach(HWND window) { attached_.push_back(window); }

    bool IsVisible() const { return visible_; }
    int Y() const { return y_; }
    const RECT& PaneRect() const { return paneRect_; }

    virtual void Layout() {}
    // After Show and Hide.
    virtual void OnVisibilityChanged() {}
    virtual void Draw(HDC) {}
    virtual bool IsOverActiveArea(POINT) { return false; }
    // True where the pointer shows the hand: over what a click acts on.
    virtual bool WantsHandCursor(POINT) { return false; }
    // Each true when the pane took the event and wants its rectangle redrawn.
    virtual bool OnMouseMove(POINT) { return false; }
    virtual bool OnLButtonDown(POINT) { return false; }
    virtual bool OnLButtonUp(POINT) { return false; }

  protected:
    // A rectangle at an offset from the pane's corner, in the gadget's client coordinates.
    RECT PaneArea(int dx, int dy, int width, int height) const;
    // True when the screen point lies in the client-coordinate rectangle.
    bool HitRect(POINT screen, const RECT& client) const;
    // The screen point relative to the pane's top-left corner.
    POINT PanePoint(POINT screen) const;

    HWND gadget_ = nullptr;
    int x_ = 0;
    int y_ = 0;
    int width_ = 0;
    int height_ = 0;

  private:
    bool visible_ = false;
    RECT paneRect_{};
    std::vector<HWND> attached_;
};
