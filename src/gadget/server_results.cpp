/*
 * Turns each answer into a state change first and a message second. Indicator data and clock
 * offsets end up in `d_.state`, and the view hears of them through IndicatorsChanged before any
 * balloon or message appears. The two told-once flags are kept between clock measures, so they
 * last as long as the object does.
 */
#include "gadget/server_results.h"

#include <vector>

#include "calendar/ticked_change_text.h"

namespace {

constexpr std::string_view kClockBalloonTitle = "PCの時計のずれ";
constexpr int kClockBalloonTimeoutMs = 30;
constexpr int kTickedReleaseBalloonTimeoutMs = 30;

}  // namespace

void ServerResults::OnDownloadFinished(DownloadKind kind, std::string_view result) {
    switch (kind) {
        case DownloadKind::Indicators:
            if (!result.empty()) {  // a failed fetch brings nothing and changes nothing
                ImportIndicators(result);
            }
            break;
        case DownloadKind::News:
            d_.newsFeeds.HandleNewsResult(result);
            break;
        case DownloadKind::Notices:
            d_.newsFeeds.HandleNoticeResult(result);
            break;
        case DownloadKind::AccessReport:
            break;
    }
}

void ServerResults::ImportIndicators(std::string_view feed) {
    std::vector<TickedReleaseChange> changes;
    d_.state.ImportIndicatorFeed(feed, d_.view, &changes);
    d_.view.IndicatorsChanged();
    for (const TickedReleaseChange& change : changes) {
        // Looked up only after the import, so the text is built from the record as it now stands
        // in the store. A change whose id is not found there gets no balloon.
        if (const IndicatorRecord* release = d_.state.indicatorStore.findById(change.id)) {
            d_.view.ShowBalloon(BalloonKind::TickedRelease,
                                std::string(TickedChangeTitle(change.kind)),
                                TickedChangeText(change, *release), kTickedReleaseBalloonTimeoutMs);
        }
    }
}

void ServerResults::OnClockMeasured(const ClockMeasure& measure, bool fromMenu) {
    const bool applied = measure.verdict == ClockVerdict::Offset;
    if (applied) {
        // The running clock and the kept offset change together, and before IndicatorsChanged, so
        // a view that reads the time while refreshing sees the corrected one.
        d_.clock.SetOffsetMilliseconds(measure.offsetMs);
        d_.state.extras.clockOffsetMs = measure.offsetMs;
        d_.view.IndicatorsChanged();
    }
    const std::string text = ClockMeasureText(measure);
    // A result asked for returns before the flags are touched, so it does not use up the balloon
    // of a later unasked measure.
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
    if (worthTelling && !toldOnce) {
        toldOnce = true;
        d_.view.ShowBalloon(BalloonKind::ClockOffset, std::string(kClockBalloonTitle), text,
                            kClockBalloonTimeoutMs);
    }
}
