// "zrnhnd_data.dat", the trade signals, as the update poll applies them (twice: the second poll
// brings the same lines again), then shown: the header of the newest signal, the pane's lines
// and the copy file for the signal-copy expert adviser.
#include <algorithm>
#include <string>
#include <vector>

#include "common/text.h"
#include "fuzz_support.h"
#include "mt4/signal_copy_file.h"
#include "mt4/signal_header.h"
#include "update_polls.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PollFetch fetched;
    fetched.signalLines = FeedLines(fuzz::Text(data, size));
    const FeedState feeds = fuzz::FeedsAfterTwoPolls(fetched);

    const SignalHeader header = ParseSignalHeader(LatestSignalText(feeds.signals));
    SignalMarkColour(header.markKind);
    const size_t shown = std::min(feeds.signals.size(), kSignalsInPane);
    FUZZ_CHECK(RecentSignalLines(feeds.signals).size() == 2 * shown);
    const std::string copy = mt4::SignalCopyText(feeds.signals);
    FUZZ_CHECK(static_cast<size_t>(text::Count(copy, "\n")) <= mt4::kSignalsCopied);
    return 0;
}
