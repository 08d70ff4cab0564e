// A skinned push button of the gadget: a child window showing one frame of a bitmap with its
// pictures stacked vertically (normal, hovered, pressed, selected). The three view tabs form a
// radio group: the clicked one stays selected.
#pragma once

#include <windows.h>

#include <functional>
#include <set>

#include "gadget/push_button_state.h"
#include "gadget/skin/skin_image_win.h"
#include "ui/window.h"

class CButtonWnd;
using ButtonGroup = std::set<CButtonWnd*>;

class CButtonWnd final : public ui::Window {
  public:
    struct Look {
        int frames = 1;
        ButtonGroup* group = nullptr;  // the tabs' group; none for a plain button
        HCURSOR handCursor = nullptr;
    };
    // Called with the button's id when it is clicked.
    using ClickHandler = std::function<void(int id)>;

    // The bitmap `id` gives the size: its width and its height divided by the frames. A bitmap
    // that cannot be loaded makes a button of size 0, which cannot be clicked.
    bool Create(HWND parent, int id, int x, int y, const Look& look, ClickHandler onClick);

    // For a tab: this one selected, the others not. Plain buttons ignore it.
    void SetSelected(bool on);

    int Id() const { return id_; }
    bool IsSelected() const { return selected_; }

  protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    bool Inside(LPARAM point) const;
    void SyncCapture();
    void Paint();

    int id_ = 0;
    Look look_;
    bool selected_ = false;
    PushButtonState state_;
    SkinImage image_;
    ClickHandler onClick_;
};
