// "zrnhnd_trader.dat" and "zrnhnd_message.dat", the sender names and the messages, as the update
// poll applies them (the input serves as both feeds, twice), then the signal view's message page.
#include <algorithm>
#include <string>
#include <vector>

#include "common/text.h"
#include "fuzz_support.h"
#include "update_polls.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PollFetch fetched;
    fetched.senderLines = FeedLines(fuzz::Text(data, size));
    fetched.messageLines = fetched.senderLines;
    const FeedState feeds = fuzz::FeedsAfterTwoPolls(fetched);

    // Lines hold no line feed, so each shown message ends in exactly one of these.
    const std::string page = feeds.BuildMessagePage();
    const size_t shown = std::min(feeds.messages.size(), kMessagesOnPage);
    FUZZ_CHECK(static_cast<size_t>(text::Count(page, "<br>\n<br>\n")) == shown);
    return 0;
}
