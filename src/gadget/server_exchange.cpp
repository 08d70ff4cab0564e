/*
 * Runs the exchanges with the server as background tasks and applies what they bring. Each starter
 * copies the settings it needs into a job; the job does the slow work and returns a Finish
 * closure, which calls the matching On... method. The state, the clock's offset and the view are
 * changed in those methods and not in the job bodies, so new work on them belongs there too. The
 * jobs capture this, so the object has to outlive them.
 */
#include "gadget/server_exchange.h"

#include <string>
#include <utility>
#include <vector>

#include "calendar/indicator_feed.h"
#include "calendar/ticked_change_text.h"
#include "net/download_job.h"
#include "net/server_resources.h"

namespace {

constexpr std::string_view kClockBalloonTitle = "PCの時計のずれ";
constexpr int kClockBalloonTimeoutMs = 30;
constexpr int kTickedReleaseBalloonTimeoutMs = 30;

std::string DownloadUrl(const Config& config, DownloadKind kind) {
    switch (kind) {
        case DownloadKind::Indicators:
            return feedUrl(config.serverBaseUrl);
        case DownloadKind::News:
            return server::ResourceUrl(config.serverBaseUrl, server::kNewsFeed);
        case DownloadKind::Notices:
            return server::ResourceUrl(config.serverBaseUrl, server::kNoticeFeed);
        case DownloadKind::AccessReport:
            break;
    }
    return server::ResourceUrl(config.serverBaseUrl, server::kAccessReport);
}

}  // namespace

void ServerExchange::StartClockCorrection() {
    if (!d_.state.settings.autoTimeAdjust) {
        return;
    }
    // An offset kept from an earlier measurement corrects the clock at once, while the new
    // measurement is still under way. It is checked again first, because it comes from stored
    // data.
    if (const std::optional<int64_t> kept = d_.state.extras.clockOffsetMs;
        kept && ClockOffsetCanBeApplied(*kept)) {
        d_.clock.SetOffsetMilliseconds(*kept);
    }
    MeasureClock(false);
}

void ServerExchange::StartDownload(DownloadKind kind) {
    const Config& config = d_.state.config;
    d_.tasks.Run([this, kind, url = DownloadUrl(config, kind), timeoutMs = config.timeoutMs,
                  folders = d_.state.Folders()](StopSignal& stop) {
        std::string result = RunDownload(kind, url, HttpClient(timeoutMs, &stop), folders, stop);
        // The closure owns the downloaded text, since OnDownloadFinished takes only a view of it,
        // valid for the length of that call.
        return BackgroundTasks::Finish(
            [this, kind, result = std::move(result)] { OnDownloadFinished(kind, result); });
    });
}

void ServerExchange::MeasureClock(bool fromMenu) {
    const Config& config = d_.state.config;
    // The measurement reads pcClock, not d_.clock, whose offset is set from the result. pcClock is
    // captured by reference and must outlive the job, while the other values are copies.
    d_.tasks.Run([this, fromMenu, timeoutMs = config.timeoutMs, url = config.serverBaseUrl,
                  cachePath = DownloadCachePath(d_.state.Folders(), kClockCheckCache),
                  &pcClock = d_.pcClock](StopSignal& stop) {
        ClockMeasure measure;
        {
            // A measurement asked for from the menu can overlap an automatic one, and both use the
            // same cache file. The lock is held for the whole exchange, and the inner block
            // releases it before the result is handed over.
            const auto cacheLock = LockCacheFile(cachePath);
            measure =
                MeasureClockOffset(HttpClient(timeoutMs, &stop), url, cachePath, pcClock, stop);
        }
        return BackgroundTasks::Finish(
            [this, measure, fromMenu] { OnClockMeasured(measure, fromMenu); });
    });
}

void ServerExchange::CheckForUpdate(bool reportWhenCurrent) {
    const Config& config = d_.state.config;
    d_.tasks.Run(
        [this, reportWhenCurrent, timeoutMs = config.timeoutMs, url = config.serverBaseUrl,
         cachePath = DownloadCachePath(d_.state.Folders(), kVersionCheckCache)](StopSignal& stop) {
            ServerVersion server = ServerVersion::Unknown;
            {
                const auto cacheLock = LockCacheFile(cachePath);
                server = CheckServerVersion(HttpClient(timeoutMs, &stop), url, cachePath);
            }
            return BackgroundTasks::Finish(
                [this, server, reportWhenCurrent] { OnVersionChecked(server, reportWhenCurrent); });
        });
}

void ServerExchange::OnVersionChecked(ServerVersion server, bool reportWhenCurrent) {
    if (server == ServerVersion::Newer) {
        // Everything is saved before OfferUpdate runs, so the state is on disk before an update
        // can start.
        d_.state.SaveAll();
    }
    OfferUpdate(server, reportWhenCurrent, d_.state.settings.lastUpdaterStart, d_.updateShell);
}

void ServerExchange::OnDownloadFinished(DownloadKind kind, std::string_view result) {
    switch (kind) {
        case DownloadKind::Indicators:
            if (!result.empty()) {  // a failed fetch brings nothing and changes nothing
                ImportIndicators(result);
            }
            break;
        case DownloadKind::News:
            // Unlike the indicators, news and notices are passed on even when the result is empty,
            // so their handlers have to deal with a failed fetch.
            d_.newsFeeds.HandleNewsResult(result);
            break;
        case DownloadKind::Notices:
            d_.newsFeeds.HandleNoticeResult(result);
            break;
        case DownloadKind::AccessReport:
            break;
    }
}

void ServerExchange::ImportIndicators(std::string_view feed) {
    std::vector<TickedReleaseChange> changes;
    d_.state.ImportIndicatorFeed(feed, d_.view, &changes);
    d_.view.IndicatorsChanged();
    for (const TickedReleaseChange& change : changes) {
        // The view is told of the import before any balloon appears. Each change is then looked up
        // in the store as it stands after the import, and a release no longer there gets no
        // balloon.
        if (const IndicatorRecord* release = d_.state.indicatorStore.findById(change.id)) {
            d_.view.ShowBalloon(BalloonKind::TickedRelease,
                                std::string(TickedChangeTitle(change.kind)),
                                TickedChangeText(change, *release), kTickedReleaseBalloonTimeoutMs);
        }
    }
}

void ServerExchange::OnClockMeasured(const ClockMeasure& measure, bool fromMenu) {
    const bool applied = measure.verdict == ClockVerdict::Offset;
    if (applied) {
        d_.clock.SetOffsetMilliseconds(measure.offsetMs);
        // Kept so that the next StartClockCorrection can apply it before its own measurement is
        // done.
        d_.state.extras.clockOffsetMs = measure.offsetMs;
        d_.view.IndicatorsChanged();
    }
    const std::string text = ClockMeasureText(measure);
    // A request from the menu is answered every time, and returns before the once-only flags
    // below, so it does not use up a later balloon.
    if (fromMenu) {
        if (applied) {
            d_.view.ShowInformation(text);
        } else {
            d_.view.ShowError(text);
        }
        return;
    }
    // A server that could not be asked or whose answers disagreed is tried again later, unsaid.
    bool& toldOnce = applied ? largeOffsetTold_ : tooFarOffTold_;
    const bool worthTelling = applied ? ClockOffsetCallsForBalloon(measure.offsetMs)
                                      : measure.verdict == ClockVerdict::TooFarOff;
    // The two cases have separate flags, and toldOnce refers to the member itself, so setting it
    // lasts. After one TooFarOff balloon a second such verdict stays silent, but a large offset
    // that is applied later still gets its own balloon.
    if (worthTelling && !toldOnce) {
        toldOnce = true;
        d_.view.ShowBalloon(BalloonKind::ClockOffset, std::string(kClockBalloonTitle), text,
                            kClockBalloonTimeoutMs);
    }
}
