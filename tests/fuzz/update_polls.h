// The update poll as the message and signal targets drive it: polls whose change counter moved,
// applied beside a gadget that stands still and plays nothing.
#pragma once

#include <cstdint>

#include "fuzz_support.h"
#include "model/settings.h"
#include "mt4/update_poll.h"
#include "quiet_surroundings.h"

namespace fuzz {

// The feeds after two polls (change numbers 1 and 2) that both fetched the feeds in `fetched`:
// the second brings the same lines again. Each poll must take the change, and every store must
// stay within its bound.
inline FeedState FeedsAfterTwoPolls(PollFetch fetched) {
    Settings settings;
    SilentPlayer player;
    const FixedClock clock;
    FeedState feeds;
    fetched.fannedOut = true;
    for (int32_t poll = 1; poll <= 2; ++poll) {
        fetched.changeNumber = poll;
        FUZZ_CHECK(feeds.ApplyPoll(fetched, {settings, player, clock}));
        FUZZ_CHECK(feeds.messages.size() <= kMaxMessages);
        FUZZ_CHECK(feeds.signals.size() <= kMaxSignals);
    }
    return feeds;
}

}  // namespace fuzz
