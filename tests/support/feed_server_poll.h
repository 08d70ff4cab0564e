// The update poll against the stand-in data server, both halves on the test's thread: the fetch a
// worker runs, then what the window's thread applies.
#pragma once

#include "mt4/update_poll.h"
#include "support/feed_server.h"

// One poll of `feeds` from `server`; true when the change counter had moved.
inline bool PollFeedServer(FeedState& feeds, const FeedServer& server, const PollEffects& effects) {
    return feeds.ApplyPoll(FetchForPoll({server, kFeedBase, "iaweb0.dat"}, feeds.lastChangeNumber),
                           effects);
}
