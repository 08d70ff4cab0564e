// A skinned push button's reaction to the mouse: hovered, pressed with the pointer on or off
// it, the frame of its bitmap to show, and whether a release is a click.
#pragma once

class PushButtonState {
  public:
    enum State { kNormal = 0, kHovered = 1, kPressedOutside = 2, kPressedInside = 3 };

    // `inside`: the pointer is on the button.
    void MouseMove(bool inside);
    void LeftDown(bool inside);
    // True when the release is a click (the pointer is on the button).
    bool LeftUp(bool inside);

    // The button keeps the mouse captured in every state but normal, so it sees the pointer
    // leave and the release off it.
    bool WantsCapture() const { return state_ != kNormal; }
    State Current() const { return state_; }

    // The picture of a bitmap of `frames` stacked pictures: the selected tab's, or by state.
    int Frame(int frames, bool selected) const;

  private:
    State state_ = kNormal;
};
