#include "mt4/update_poll.h"

#include "alerts/sound_slots.h"
#include "common/record_format.h"
#include "mt4/signal_record.h"
#include "net/download_job.h"
#include "net/feed_body.h"
#include "net/server_resources.h"

int32_t ReadChangeNumber(std::string_view fetchResult) {
    return record::ParseDecimal(ResponseBody(fetchResult));
}

PollFetch FetchForPoll(const FeedSource& source, int32_t lastChangeNumber) {
    PollFetch fetched;
    std::string result;
    if (!source.fetcher.FetchUrl(server::ResourceUrl(source.serverBaseUrl, server::kChangeCounter),
                                 source.cachePath, result, HttpVersion::Http10, "") ||
        IsWebPage(ResponseBody(result))) {
        return fetched;  // a portal's page in place of the counter would read as a change
    }
    fetched.changeNumber = ReadChangeNumber(result);
    if (*fetched.changeNumber == lastChangeNumber) {
        return fetched;
    }
    // Each feed is read whatever became of the one before.
    fetched.fannedOut = true;
    fetched.senderLines = FetchFeedLines(source, server::kSenderFeed);
    fetched.messageLines = FetchFeedLines(source, server::kMessageFeed);
    fetched.signalLines = FetchFeedLines(source, server::kSignalFeed);
    return fetched;
}

bool FeedState::ApplyPoll(const PollFetch& fetched, const PollEffects& effects) {
    if (!fetched.fannedOut) {
        return false;
    }
    if (fetched.senderLines) {
        UpdateSenderNames(*fetched.senderLines, senderNames, effects.settings.signalId);
    }
    if (fetched.messageLines) {
        messages.AddFeedLines(*fetched.messageLines);
    }
    if (fetched.signalLines) {
        signals.AddFeedLines(*fetched.signalLines);
    }
    // A failed feed waits for the next change of the counter.
    lastChangeNumber = *fetched.changeNumber;

    // The signal alert is meant to be heard whenever a fresh signal is there: it ignores the
    // slot's switch, and any change within its 180 seconds sounds it again.
    if (!signals.empty()) {
        const std::optional<SignalTime> time = ReadSignalTime(signals.records().rbegin()->second);
        if (time && effects.clock.Now() - time->utc < kFreshSignalSeconds) {
            effects.sounds.playSound(effects.settings.soundFile[kSlotSignal], 0);
        }
    }

    if (effects.signalCopy != nullptr) {
        effects.signalCopy->WriteSignalCopyFile(signals);
    }
    return true;
}

UpdatePoller::UpdatePoller(FeedState& feeds, BackgroundTasks& tasks, FetcherFactory makeFetcher,
                           std::string serverBaseUrl, std::string cachePath)
    : feeds_(feeds),
      tasks_(tasks),
      makeFetcher_(std::move(makeFetcher)),
      serverBaseUrl_(std::move(serverBaseUrl)),
      cachePath_(std::move(cachePath)) {}

bool UpdatePoller::Start(PollEffects effects, std::function<void(bool changed)> applied) {
    if (running_) {
        return false;
    }
    // The number the worker compares with cannot change meanwhile: only the apply below sets it,
    // and no other poll runs.
    running_ = tasks_.Run([this, effects, applied = std::move(applied), makeFetcher = makeFetcher_,
                           baseUrl = serverBaseUrl_, cachePath = cachePath_,
                           last = feeds_.lastChangeNumber](StopSignal& stop) {
        const std::unique_ptr<UrlFetcher> fetcher = makeFetcher(stop);
        PollFetch fetched;
        {
            const auto cacheLock = LockCacheFile(cachePath);
            fetched = FetchForPoll({*fetcher, baseUrl, cachePath}, last);
        }
        return BackgroundTasks::Finish([this, effects, applied, fetched = std::move(fetched)] {
            running_ = false;
            applied(feeds_.ApplyPoll(fetched, effects));
        });
    });
    return running_;
}
