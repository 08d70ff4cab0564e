#include "net/update_poll.h"

#include <optional>

#include "alerts/sound_slots.h"
#include "common/record_format.h"
#include "mt4/signal_record.h"
#include "net/server_resources.h"

int32_t ReadChangeNumber(std::string_view fetchResult) {
    return record::ParseDecimal(ResponseBody(fetchResult));
}

bool FeedState::PollForUpdates(const UpdatePollContext& context) {
    const FeedSource& source = context.source;
    std::string result;
    if (!source.fetcher.FetchUrl(server::ResourceUrl(source.serverBaseUrl, server::kChangeCounter),
                                 source.cachePath, result, HttpVersion::Http10, "")) {
        return false;
    }
    const int32_t number = ReadChangeNumber(result);
    if (number == lastChangeNumber) {
        return false;
    }

    // Each feed is read whatever became of the one before; a failed one waits for the next
    // change of the counter.
    UpdateSenderNames(source, senderNames, context.settings.signalId);
    ReadMessageFeed(source);
    UpdateSignals(source, signals);
    lastChangeNumber = number;

    // The signal alert is meant to be heard whenever a fresh signal is there: it ignores the
    // slot's switch, and any change within its 180 seconds sounds it again.
    if (!signals.empty()) {
        const std::optional<SignalTime> time = ReadSignalTime(signals.records().rbegin()->second);
        if (time && context.clock.Now() - time->utc < kFreshSignalSeconds) {
            context.sounds.playSound(context.settings.soundFile[kSlotSignal], 0);
        }
    }

    if (context.signalCopy != nullptr) {
        context.signalCopy->WriteSignalCopyFile(signals);
    }
    return true;
}
