// The gadget's fetches from the data server: each runs on the background tasks, and its answer is
// applied back on the window's thread. A finished download goes to its store (the indicator data
// with a balloon for each ticked release it moved or brought a result for; news and notices
// through NewsFeeds), a clock measure corrects the alerts' clock and is told as the user asked or
// needs, and the version check offers the update.
#pragma once

#include <string>
#include <string_view>

#include "app/app_state.h"
#include "common/background_tasks.h"
#include "common/clock.h"
#include "common/message_sink.h"
#include "net/clock_offset.h"
#include "net/version_check.h"
#include "news/news_feeds.h"
#include "ui/app_messages.h"

// What the answers ask of the gadget window. ShowError (MessageSink) tells of a feed line that
// could not be read and of a clock result asked for that brought no correction.
class ServerExchangeView : public MessageSink {
  public:
    // The indicator data, or the clock that says what day it is, changed: the list, the day
    // marks and the arrival mark follow.
    virtual void IndicatorsChanged() = 0;
    virtual void ShowBalloon(BalloonKind kind, const std::string& title, const std::string& text,
                             int timeoutMs) = 0;
    // A clock result the user asked for from the menu.
    virtual void ShowInformation(std::string_view text) = 0;
};

class ServerExchange {
  public:
    struct Dependencies {
        BackgroundTasks& tasks;
        AppState& state;        // the server and time-outs, the stores, the kept clock offset
        CorrectedClock& clock;  // the one `state` reads
        const MillisecondClock& pcClock;  // what the server's clock is measured against
        NewsFeeds& newsFeeds;
        UpdateShell& updateShell;
        ServerExchangeView& view;
    };

    explicit ServerExchange(Dependencies dependencies) : d_(dependencies) {}

    // Window's thread; each returns at once.
    // At start, with the automatic correction on: the offset kept from the last run holds until
    // the server is asked again, which this starts. With it off, the PC's own clock rules.
    void StartClockCorrection();
    void StartDownload(DownloadKind kind);
    void MeasureClock(bool fromMenu);
    // Silent at start, reporting from the menu.
    void CheckForUpdate(bool reportWhenCurrent);

    // The answers, on the window's thread.
    // `result` is empty when the fetch failed. The access report's answer is not used.
    void OnDownloadFinished(DownloadKind kind, std::string_view result);

    // Applies an offset found; otherwise the last good offset stays. From the menu the user is
    // told the result; unasked, a large offset and a clock too far off to correct are told once
    // a run each, as a balloon.
    void OnClockMeasured(const ClockMeasure& measure, bool fromMenu);
    // Everything is saved before the offer: agreeing ends the process at once.
    void OnVersionChecked(ServerVersion server, bool reportWhenCurrent);

  private:
    void ImportIndicators(std::string_view feed);

    Dependencies d_;
    bool largeOffsetTold_ = false;
    bool tooFarOffTold_ = false;
};
