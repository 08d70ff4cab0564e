// What the data server's answers do once they are back on the window's thread: a finished
// download goes to its store (the indicator data with a balloon for each ticked release it moved
// or brought a result for; news and notices through NewsFeeds), and a clock measure corrects the
// alerts' clock and is told as the user asked or needs.
#pragma once

#include <string>
#include <string_view>

#include "app/app_state.h"
#include "common/clock.h"
#include "common/message_sink.h"
#include "net/clock_offset.h"
#include "news/news_feeds.h"
#include "ui/app_messages.h"

// What the answers ask of the gadget window. ShowError (MessageSink) tells of a feed line that
// could not be read and of a clock result asked for that brought no correction.
class ServerResultsView : public MessageSink {
  public:
    // The indicator data, or the clock that says what day it is, changed: the list, the day
    // marks and the arrival mark follow.
    virtual void IndicatorsChanged() = 0;
    virtual void ShowBalloon(BalloonKind kind, const std::string& title, const std::string& text,
                             int timeoutMs) = 0;
    // A clock result the user asked for from the menu.
    virtual void ShowInformation(std::string_view text) = 0;
};

class ServerResults {
  public:
    struct Dependencies {
        AppState& state;        // the indicator import, its store and the kept clock offset
        CorrectedClock& clock;  // the one `state` reads
        NewsFeeds& newsFeeds;
        ServerResultsView& view;
    };

    explicit ServerResults(Dependencies dependencies) : d_(dependencies) {}

    // `result` is empty when the fetch failed. The access report's answer is not used.
    void OnDownloadFinished(DownloadKind kind, std::string_view result);

    // Applies an offset found; otherwise the last good offset stays. From the menu the user is
    // told the result; unasked, a large offset and a clock too far off to correct are told once
    // a run each, as a balloon.
    void OnClockMeasured(const ClockMeasure& measure, bool fromMenu);

  private:
    void ImportIndicators(std::string_view feed);

    Dependencies d_;
    bool largeOffsetTold_ = false;
    bool tooFarOffTold_ = false;
};
