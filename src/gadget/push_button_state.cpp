/*
 * Keeps a button's mouse state in state_; LeftDown and LeftUp each set a starting state and pass
 * it through MouseMove.
 */
#include "gadget/push_button_state.h"

#include <algorithm>

void PushButtonState::MouseMove(bool inside) {
    if (state_ == kNormal) {
        state_ = kHovered;
    } else if (inside) {
        if (state_ == kPressedOutside) {
            state_ = kPressedInside;
        }
    } else if (state_ == kHovered) {
        state_ = kNormal;
    } else {
        state_ = kPressedOutside;
    }
}

void PushButtonState::LeftDown(bool inside) {
    state_ = kPressedOutside;
    MouseMove(inside);
}

bool PushButtonState::LeftUp(bool inside) {
    state_ = kNormal;
    MouseMove(inside);
    return inside;
}

int PushButtonState::Frame(int frames, bool selected) const {
    static constexpr int kFrameOfState[] = {0, 1, 1, 2};
    if (frames <= 1) {
        return 0;
    }
    const int frame = selected ? 3 : kFrameOfState[state_];
    // A bitmap with fewer pictures falls back to its last one: with two, a button pressed inside
    // wants frame 2 and gets 1.
    return std::min(frame, frames - 1);
}
