// "zrnhnd_trader.dat" and "zrnhnd_message.dat", the sender names and the messages, as the update
// poll applies them (the input serves as both feeds, twice), then the signal view's message page.
#include <algorithm>
#include <string>
#include <vector>

#include "common/text.h"
#include "fuzz_support.h"
#include "mt4/update_poll.h"
#include "quiet_surroundings.h"

namespace {

using fuzz::FixedClock;
using fuzz::kNow;
using fuzz::SilentPlayer;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Settings settings;
    SilentPlayer player;
    const FixedClock clock;
    FeedState feeds;
    PollFetch fetched;
    fetched.fannedOut = true;
    fetched.senderLines = FeedLines(fuzz::Text(data, size));
    fetched.messageLines = fetched.senderLines;
    for (int32_t poll = 1; poll <= 2; ++poll) {
        fetched.changeNumber = poll;
        FUZZ_CHECK(feeds.ApplyPoll(fetched, {settings, player, clock}));
        FUZZ_CHECK(feeds.messages.size() <= kMaxMessages);
    }

    // Lines hold no line feed, so each shown message ends in exactly one of these.
    const std::string page = feeds.BuildMessagePage();
    const size_t shown = std::min(feeds.messages.size(), kMessagesOnPage);
    FUZZ_CHECK(static_cast<size_t>(text::Count(page, "<br>\n<br>\n")) == shown);
    return 0;
}
