/*
 * A bounded first-in, first-out queue that releases one balloon per turn.
 */
#include "gadget/balloon_queue.h"

#include <utility>

void BalloonQueue::Add(Balloon balloon) {
    waiting_.push_back(std::move(balloon));
    if (waiting_.size() > kMostWaitingBalloons) {
        waiting_.pop_front();
    }
}

std::optional<Balloon> BalloonQueue::Next(int64_t nowMs) {
    // Until a balloon has been shown lastShownMs_ is empty, and no turn is waited for.
    if (waiting_.empty() || (lastShownMs_ && nowMs - *lastShownMs_ < kBalloonTurnMs)) {
        return std::nullopt;
    }
    Balloon next = std::move(waiting_.front());
    waiting_.pop_front();
    lastShownMs_ = nowMs;
    return next;
}
